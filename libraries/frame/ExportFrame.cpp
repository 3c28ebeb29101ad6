#include "libraries/frame/ExportFrame.h"

#include "libraries/frame/RawTextScan.h"
#include "libraries/frame/TAttributesGuard.h"
#include "libraries/frame/TQueryErrorCode.h"
#include "platform/EEngineError.h"
#include "platform/LockedFile.h"
#include "platform/TTrelliqWideFileStream.h"
#include "syntax/text/UTFConverters.h"
#include "platform/WideFiles.h"

#include <cstddef>

std::u16string ExportPath(const char16_t* FileName) {
  return FileName == nullptr ? std::u16string() : std::u16string(FileName);
}

std::u16string TrimExportPath(const std::u16string& FileName) {
  std::size_t first = 0;
  std::size_t last = FileName.size();
  while (first < last && FileName[first] <= u' ') {
    ++first;
  }
  while (last > first && FileName[last - 1] <= u' ') {
    --last;
  }
  return FileName.substr(first, last - first);
}

int32_t CheckExportPath(const std::u16string& FileName) {
  if (!WideFileExists(TrimExportPath(FileName))) {
    return qeFileNotFound;
  }
  std::u16string upper = FileName;
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
  if (upper.find(u".PDF") == std::u16string::npos) {
    return qeNotPDFPath;
  }
  return 0;
}

std::string LoadFileAsText(const std::u16string& FileName) {
  // Read, deny writers.
  const auto stream = OpenWideFileSource(FileName);
  return LoadStreamAsText(*stream);
}

std::string LoadStreamAsText(TStream& Stream) {
  const int64_t size = Stream.GetSize();
  if (size <= 0) {
    return std::string();
  }
  std::string text;
  if (static_cast<uint64_t>(size) > text.max_size()) {
    throw EEngineError("File too large");
  }
  text.resize(static_cast<std::size_t>(size));
  int64_t done = 0;
  while (done < size) {
    const int64_t n = Stream.Read(text.data() + done, size - done);
    if (n <= 0) {
      // Half a file would give answers about bytes that are not all there.
      throw EEngineError("File read failed part-way");
    }
    done += n;
  }
  for (char& c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      c = '?';
    }
  }
  return text;
}

const char16_t* AnswerText(TLibraryState& State, const std::string& Answer) {
  State.ResultText = UTF8ToWide(Answer);
  return State.ResultText.c_str();
}

// Runs the frame; Answer receives the scan's result or the path check's code.
// WindowSize 0 takes the default window. The file is read, not mapped: a
// window stays in the cache between the read and the scan and is reused, where
// a mapping costs a page fault per few pages touched and a large file's worth
// of page tables.
template <typename TAnswer, typename TScan, typename TFromCode>
static TAnswer RunRawText(TLibraryState& State, TFileAttributesInterface& Attributes,
                          const char16_t* FileName, TScan Scan, TFromCode FromCode,
                          std::size_t WindowSize) {
  const std::u16string name = ExportPath(FileName);
  const int32_t code = CheckExportPath(name);
  if (code != 0) {
    return FromCode(code);
  }
  TAttributesGuard attributes(Attributes, TrimExportPath(name), State.SavedAttributes);
  // Read, deny writers.
  TTrelliqWideFileStream stream(name, fmOpenRead | fmShareDenyWrite);
  stream.SetPosition(0);
  return Scan(TRawText(stream, WindowSize == 0 ? TRawText::DefaultWindowSize : WindowSize));
}

int32_t RunRawTextIntegerExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                                const char16_t* FileName, TIntegerScan Scan,
                                std::size_t WindowSize) {
  try {
    return RunRawText<int32_t>(State, Attributes, FileName, Scan,
                               [](int32_t Code) { return Code; }, WindowSize);
  } catch (...) {
    return 0;
  }
}

const char16_t* RunRawTextTextExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                                     const char16_t* FileName, TTextScan Scan,
                                     std::size_t WindowSize) {
  try {
    return AnswerText(State, RunRawText<std::string>(State, Attributes, FileName, Scan,
                                                     [](int32_t Code) { return std::to_string(Code); },
                                                     WindowSize));
  } catch (...) {
    State.ResultText.clear();
    return State.ResultText.c_str();
  }
}
