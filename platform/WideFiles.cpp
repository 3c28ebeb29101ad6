/*
 * Serves files and paths named in UTF-16. Opening and creating go to the LockedFile functions or a
 * stream over them, while existence checks and deletion convert the path to UTF-8 for the
 * FileSystem functions. The path helpers work on the text and do not ask whether a path exists.
 * InsertIntoStream needs a stream that can read, write and seek.
 */
#include "platform/WideFiles.h"

#include "platform/FileSystem.h"
#include "platform/LockedFile.h"

#include <algorithm>
#include <vector>

std::unique_ptr<TTrelliqWideFileStream> CreateWideFileStream(const std::u16string& FileName, uint16_t Mode) {
  return std::make_unique<TTrelliqWideFileStream>(FileName, Mode);
}

std::unique_ptr<TStream> OpenWideFileSource(const std::u16string& FileName) {
  return CreateWideFileStream(FileName, fmOpenRead | fmShareDenyWrite);
}

intptr_t WideFileOpen(const std::u16string& FileName, uint16_t Mode) {
  return LockedFileOpen(FileName, Mode);
}

intptr_t WideFileCreate(const std::u16string& FileName) {
  return LockedFileCreate(FileName);
}

void WideFileClose(intptr_t Handle) {
  LockedFileClose(Handle);
}

bool WideFileExists(const std::u16string& FileName) {
  std::string Utf8;
  // A path that fails to convert counts as a file that does not exist.
  return WidePathToUTF8(FileName, Utf8) && RegularFileExists(Utf8);
}

bool WideDirectoryExists(const std::u16string& Path) {
  std::string Utf8;
  return WidePathToUTF8(Path, Utf8) && DirectoryExists(Utf8);
}

bool WideDeleteFile(const std::u16string& FileName) {
  std::string Utf8;
  return WidePathToUTF8(FileName, Utf8) && DeleteFilePath(Utf8);
}

bool WideFileCanBeOpened(const std::u16string& FileName, uint16_t Mode) {
  // Tries the real operation and gives the handle back, so the answer holds for that moment only.
  const intptr_t Handle = Mode >= fmCreate ? LockedFileCreate(FileName) : LockedFileOpen(FileName, Mode);
  if (Handle == InvalidFileHandle)
    return false;
  LockedFileClose(Handle);
  return true;
}

std::u16string WideExtractFileName(const std::u16string& Path) {
  const size_t Slash = Path.rfind(PathDelimiter);
  return Slash == std::u16string::npos ? Path : Path.substr(Slash + 1);
}

std::u16string WideExtractFilePath(const std::u16string& Path) {
  const size_t Slash = Path.rfind(PathDelimiter);
  return Slash == std::u16string::npos ? std::u16string() : Path.substr(0, Slash + 1);
}

std::u16string WideExtractFileExt(const std::u16string& Path) {
  // Searching the name alone keeps a dot in a folder out of it: "a.d/file" has no extension, while
  // ".profile" is all extension.
  const std::u16string Name = WideExtractFileName(Path);
  const size_t Dot = Name.rfind(u'.');
  return Dot == std::u16string::npos ? std::u16string() : Name.substr(Dot);
}

std::u16string WideChangeFileExt(const std::u16string& Path, const std::u16string& Ext) {
  // "a/b.txt" loses its last 4 characters and gives "a/b"; Ext must bring its own dot.
  return Path.substr(0, Path.size() - WideExtractFileExt(Path).size()) + Ext;
}

std::u16string WideExpandFileName(const std::u16string& FileName) {
  if (FileName.empty())
    return std::u16string();
  std::u16string Full = FileName;
  if (Full.front() != PathDelimiter)
    Full = UTF8PathToWide(CurrentDirectoryPath()) + PathDelimiter + Full;
  std::vector<std::u16string> Parts;
  size_t Start = 0;
  while (Start <= Full.size()) {
    size_t End = Full.find(PathDelimiter, Start);
    if (End == std::u16string::npos)
      End = Full.size();
    const std::u16string Part = Full.substr(Start, End - Start);
    if (Part == u"..") {
      // A ".." at the root is dropped. "/a/./b/../c/" leaves the parts a and c and gives "/a/c/".
      if (!Parts.empty())
        Parts.pop_back();
    } else if (!Part.empty() && Part != u".") {
      Parts.push_back(Part);
    }
    Start = End + 1;
  }
  std::u16string Result;
  for (const std::u16string& Part : Parts)
    Result += PathDelimiter + Part;
  // No parts left means the root, "/"; otherwise a closing delimiter is kept if the input had one.
  if (Result.empty() || Full.back() == PathDelimiter)
    Result += PathDelimiter;
  return Result;
}

std::u16string GetTempDirectory() {
  return UTF8PathToWide(TempDirectoryPath());
}

void InsertIntoStream(TStream& Stream, const std::string& Data, int64_t Position) {
  if (Data.empty())
    return;
  const int64_t Length = static_cast<int64_t>(Data.size());
  const int64_t Saved = Stream.GetPosition();
  const int64_t OldEnd = Stream.GetSize();
  Position = std::clamp<int64_t>(Position, 0, OldEnd);
  // Writing Data at the end first makes the stream Length bytes longer, so a failure to grow shows
  // before existing bytes are moved.
  Stream.Seek(0, soEnd);
  Stream.WriteBuffer(Data.data(), Length);
  constexpr int64_t BlockSize = 65536;
  std::vector<uint8_t> Block(static_cast<size_t>(std::min(BlockSize, std::max<int64_t>(OldEnd - Position, 1))));
  int64_t End = OldEnd;
  // Blocks move from the end backwards, so none is overwritten before it is read. Inserting 3
  // bytes at 4 into 10 copies bytes 4 to 9 to 7 to 12.
  while (End > Position) {
    const int64_t N = std::min(End - Position, BlockSize);
    const int64_t From = End - N;
    Stream.Seek(From, soBeginning);
    Stream.ReadBuffer(Block.data(), N);
    Stream.Seek(From + Length, soBeginning);
    Stream.WriteBuffer(Block.data(), N);
    End = From;
  }
  Stream.Seek(Position, soBeginning);
  Stream.WriteBuffer(Data.data(), Length);
  // With 3 bytes inserted at 4, a saved position of 4 becomes 7 and one of 3 stays.
  Stream.Seek(Saved >= Position ? Saved + Length : Saved, soBeginning);
}
