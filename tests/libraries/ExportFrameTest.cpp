/*
 * Drives the export frame in-process, with an attribute recorder in place of the file system and
 * small scans that answer, raise or run out of memory. A call checks the path, saves the
 * attributes, sets the archive attribute, loads the file, runs the scan and restores what it
 * saved; the recorder's call list shows which of these steps ran and in which order. Later tests
 * go below the frame, to the loading of bytes as text and to the system's own attributes.
 */
#include "libraries/QueryLibraryLoader.h"
#include "libraries/frame/ExportFrame.h"
#include "libraries/frame/TLibraryState.h"
#include "platform/EEngineError.h"
#include "platform/FileAttributes.h"
#include "support/TFailingStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

// The frame's promise: the attributes saved and set to the archive attribute
// are set back on every path out of a call, and no exception leaves it.

class TRecordingAttributes final : public TFileAttributesInterface {
public:
  // The value is 1 + 2 = 3, different from archive's 32, so a restore can't be mistaken for the
  // first set.
  int32_t Attributes = faReadOnly | faHidden;
  bool SetThrows = false;
  std::vector<std::string> Calls;

  int32_t GetAttributes(const std::u16string& FileName) override {
    Calls.push_back("get " + std::string(FileName.begin(), FileName.end()));
    return Attributes;
  }
  bool SetAttributes(const std::u16string& FileName, int32_t Value) override {
    Calls.push_back("set " + std::string(FileName.begin(), FileName.end()) + " " + std::to_string(Value));
    // The call is recorded before the throw, so a refused set still counts in Calls.
    if (SetThrows) {
      throw EEngineError("Access denied");
    }
    return true;
  }
};

// Answers the character count, which makes the expected number the length of the content written:
// "abc" gives 3.
static int32_t ScanLength(const TRawText& Text) {
  return static_cast<int32_t>(Text.Size());
}
static int32_t ScanFails(const TRawText&) {
  throw EEngineError("scan failed");
}
// bad_alloc does not derive from EEngineError, so a frame that caught only the engine's own error
// would let this one out.
static int32_t ScanRunsOutOfMemory(const TRawText&) {
  throw std::bad_alloc();
}
static std::string ScanUpper(const TRawText& Text) {
  return Text.Copy(0, static_cast<std::size_t>(Text.Size()), true);
}
static std::string ScanTextFails(const TRawText&) {
  throw EEngineError("scan failed");
}

TEST(ExportFrame, RestoresTheAttributesOnEveryPath) {
  TempFolder folder("exports");
  const std::string file = folder.Write("file.pdf", "abc");
  const std::u16string path = ToU16(file);
  // One full round: read 3, set 32 for archive, set 3 again. The names are the trimmed path, even
  // in the case that passes blanks and a line break around it.
  const std::vector<std::string> saveAndRestore = {"get " + file, "set " + file + " 32",
                                                   "set " + file + " 3"};
  const struct {
    const char* What;
    std::u16string Path;
    TIntegerScan Scan;
    int32_t Expected;
  } cases[] = {
      {"answered", path, ScanLength, 3},
      {"scan raises", path, ScanFails, 0},
      {"memory runs out", path, ScanRunsOutOfMemory, 0},
      // The trimmed path exists, the path as passed cannot be read.
      {"unreadable path", u"  " + path + u"\n", ScanLength, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // State and recorder are new in each round, so Calls holds the steps of a single export call.
    TLibraryState state(true);
    TRecordingAttributes attributes;
    EXPECT_EQ(RunRawTextIntegerExport(state, attributes, c.Path.c_str(), c.Scan), c.Expected);
    EXPECT_EQ(attributes.Calls, saveAndRestore);
  }

  // The text form has the same duty, but its answer for a failed scan is the empty string where
  // the integer form gives 0.
  TLibraryState state(true);
  TRecordingAttributes attributes;
  EXPECT_EQ(std::u16string(RunRawTextTextExport(state, attributes, path.c_str(), ScanTextFails)), u"");
  EXPECT_EQ(attributes.Calls, saveAndRestore);
}

TEST(ExportFrame, AttributeFailuresDoNotStopTheAnswer) {
  TempFolder folder("exports");
  const std::string file = folder.Write("file.pdf", "abcd");
  const std::u16string path = ToU16(file);
  TLibraryState state(true);

  TRecordingAttributes throwing;
  throwing.SetThrows = true;
  // Both sets throw, yet the scan still answers 4, and the three recorded calls show that the
  // restore is attempted after the first set failed.
  EXPECT_EQ(RunRawTextIntegerExport(state, throwing, path.c_str(), ScanLength), 4);
  EXPECT_EQ(throwing.Calls.size(), 3u);

  // Attributes that could not be read are not written back.
  TRecordingAttributes unreadable;
  // -1 is the answer for attributes that can't be read. Writing it back would set every bit, so
  // the list must end after the archive set.
  unreadable.Attributes = -1;
  EXPECT_EQ(RunRawTextIntegerExport(state, unreadable, path.c_str(), ScanLength), 4);
  EXPECT_EQ(unreadable.Calls, (std::vector<std::string>{"get " + file, "set " + file + " 32"}));
}

TEST(ExportFrame, PathChecksTouchNoAttributes) {
  TempFolder folder("exports");
  const std::u16string txt = ToU16(folder.Write("file.txt", "abc"));
  const std::u16string missing = ToU16(folder.PathOf("none.pdf"));
  TLibraryState state(true);
  TRecordingAttributes attributes;
  EXPECT_EQ(RunRawTextIntegerExport(state, attributes, txt.c_str(), ScanLength), 9002);
  EXPECT_EQ(RunRawTextIntegerExport(state, attributes, missing.c_str(), ScanLength), 9001);
  EXPECT_EQ(std::u16string(RunRawTextTextExport(state, attributes, txt.c_str(), ScanUpper)), u"9002");
  // The recorder served all three calls, so one empty list proves that neither 9001 nor 9002 comes
  // after an attribute access.
  EXPECT_TRUE(attributes.Calls.empty());
}

TEST(ExportFrame, NothingOfTheFileStaysAfterTheCall) {
  TempFolder folder("exports");
  const std::u16string path = ToU16(folder.Write("file.pdf", "Mixed Case \xe9"));
  TRecordingAttributes attributes;
  for (const bool keeps : {true, false}) {
    // The answers must not depend on the window: 0 and 3 are both tried on a text of 12
    // characters, longer than the small window.
    for (const std::size_t window : {std::size_t{0}, std::size_t{3}}) {
      TLibraryState state(keeps);
      EXPECT_EQ(std::u16string(RunRawTextTextExport(state, attributes, path.c_str(), ScanUpper, window)),
                u"MIXED CASE ?");
      EXPECT_EQ(RunRawTextIntegerExport(state, attributes, path.c_str(), ScanLength, window), 12);
      // The failing scan runs last, so the two checks below also prove that the texts are cleared
      // when an exception ends the call.
      EXPECT_EQ(RunRawTextIntegerExport(state, attributes, path.c_str(), ScanFails, window), 0);
      EXPECT_TRUE(state.RawText.empty());
      EXPECT_TRUE(state.UpperText.empty());
    }
  }
}

// Each byte becomes one character: 0x7f stays, 0x80 and above turn into a question mark. A
// two-byte UTF-8 letter therefore gives two marks, and offsets in the text equal offsets in the
// file.
TEST(ExportFrame, LoadFileAsTextReadsEveryByte) {
  TempFolder folder("exports");
  const struct {
    std::string Bytes;
    std::string Text;
  } cases[] = {
      {"", ""},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\x7f\x80\xff%PDF", "\x7f??%PDF"},
      {std::string(300000, 'x') + "\xc3\xa9", std::string(300000, 'x') + "??"},
  };
  int i = 0;
  for (const auto& c : cases) {
    const auto file = folder.Write(std::string("f").append(std::to_string(i++)).append(".pdf"), c.Bytes);
    EXPECT_EQ(LoadFileAsText(ToU16(file)), c.Text);
  }
  // At this level a missing file raises; turning that into an answer is left to the frame.
  EXPECT_ANY_THROW(LoadFileAsText(ToU16(folder.PathOf("missing.pdf"))));
}

TEST(ExportFrame, ReadThatFailsPartWayGivesNoText) {
  const std::string Bytes = "%PDF-1.4 /JavaScript " + std::string(5000, 'x');
  // The stream fails at once, after 10 of the 5021 bytes, or not at all. A part of the text must
  // never come back, since a scan would take it for the whole file.
  for (const int64_t Good : {int64_t{0}, int64_t{10}, static_cast<int64_t>(Bytes.size())}) {
    SCOPED_TRACE(Good);
    TFailingStream Stream(Good);
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    if (Good == static_cast<int64_t>(Bytes.size())) {
      EXPECT_EQ(LoadStreamAsText(Stream), Bytes);
    } else {
      EXPECT_THROW(LoadStreamAsText(Stream), EEngineError);
    }
  }
}

TEST(ExportFrame, SystemAttributesReportTheModeAndChangeNothing) {
  TempFolder folder("exports");
  const std::u16string path = ToU16(folder.Write("file.pdf", "x"));
  TFileAttributesInterface& system = SystemFileAttributes();
  const int32_t before = system.GetAttributes(path);
  EXPECT_EQ(before & (faArchive | faDirectory), faArchive);
  // Hidden and read-only are requested on purpose: the same value read before and after shows that
  // the set left the file alone.
  system.SetAttributes(path, faArchive | faHidden | faReadOnly);
  EXPECT_EQ(system.GetAttributes(path), before);
  EXPECT_EQ(system.GetAttributes(ToU16(folder.Dir())) & faDirectory, faDirectory);
  EXPECT_EQ(system.GetAttributes(ToU16(folder.PathOf("missing"))), -1);
}
