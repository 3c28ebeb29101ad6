/*
 * Checks the file stream that sits on the locked file handles. Failed opens surface as
 * EFCreateError, and a stream holds its lock until it is destroyed, so the scopes and the reset
 * call decide when another open can succeed. The tests read the file back by a separate route to
 * compare what is on disk with what the stream reports.
 */
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"
#include "platform/EFCreateError.h"
#include "platform/TTrelliqWideFileStream.h"
#include "platform/WideFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class WideFileStreamTest : public testing::Test {
protected:
  void SetUp() override {
    Folder.Write("f.bin", "0123456789");
    fs::create_directory(Folder.PathOf("dir"));
  }
  std::u16string Wide(const std::string& Name) const { return Folder.Wide(Name); }
  std::string Content(const std::string& Name) const { return ReadFileBytes(Folder.PathOf(Name)); }
  // GoogleTest builds a new fixture object for each test, so changes to f.bin do not carry over.
  TempFolder Folder{"widestream"};
};

TEST_F(WideFileStreamTest, FailedOpensRaiseEFCreateErrorWithMessageError) {
  // An unpaired surrogate cannot become a UTF-8 path, so opening and creating must both fail, not
  // fall back to another name.
  const std::u16string Lone = Wide("f.bin") + char16_t(0xDC00);
  struct Case {
    std::u16string Path;
    uint16_t Mode;
  };
  for (const Case& C : {Case{Wide("missing.pdf"), 32}, Case{Wide("f.bin"), 3}, Case{Wide("f.bin"), 0x60},
                        Case{Wide("dir"), 32}, Case{Wide("dir"), fmCreate}, Case{Wide("nodir/x.bin"), fmCreate},
                        Case{Lone, 32}, Case{Lone, fmCreate}}) {
    try {
      TTrelliqWideFileStream S(C.Path, C.Mode);
      ADD_FAILURE() << "opened with mode " << C.Mode;
    } catch (const EFCreateError& E) {
      // The message is the same whatever the cause, so callers cannot tell a missing file from a
      // bad mode by it.
      EXPECT_STREQ(E.what(), "Error");
    }
  }
  // The factory lets the constructor's exception through; it does not return null.
  EXPECT_THROW(CreateWideFileStream(Wide("missing.pdf"), 32), EFCreateError);
}

TEST_F(WideFileStreamTest, ReadingLocksOutWritersUntilTheStreamIsFreed) {
  auto Reader = CreateWideFileStream(Wide("f.bin"), fmOpenRead | fmShareDenyWrite);
  EXPECT_NE(Reader->Handle(), -1);
  // The unnamed stream is destroyed at the end of its statement, so it holds no lock when the next
  // line runs.
  EXPECT_NO_THROW(TTrelliqWideFileStream(Wide("f.bin"), 32));
  EXPECT_THROW(TTrelliqWideFileStream(Wide("f.bin"), fmOpenReadWrite | fmShareDenyNone), EFCreateError);
  EXPECT_THROW(TTrelliqWideFileStream(Wide("f.bin"), fmCreate, 0644), EFCreateError);
  // The refused create must not have emptied the file.
  EXPECT_EQ(Content("f.bin"), "0123456789");
  Reader.reset();
  EXPECT_NO_THROW(TTrelliqWideFileStream(Wide("f.bin"), fmOpenReadWrite | fmShareDenyNone));
}

TEST_F(WideFileStreamTest, ReadWriteAndSeek) {
  TTrelliqWideFileStream S(Wide("f.bin"), fmOpenReadWrite | fmShareExclusive);
  EXPECT_EQ(S.GetSize(), 10);
  char Buf[8] = {};
  // 10 - 3 is 7, so the next read gets three of the eight bytes asked for.
  EXPECT_EQ(S.Seek(-3, soEnd), 7);
  EXPECT_EQ(S.Read(Buf, 8), 3);
  EXPECT_EQ(std::string(Buf, 3), "789");
  EXPECT_EQ(S.Read(Buf, 8), 0);
  // From 10, twenty back would be negative and is refused.
  EXPECT_EQ(S.Seek(-20, soCurrent), -1);
  S.SetPosition(2);
  S.WriteBuffer("ab", 2);
  EXPECT_EQ(S.GetPosition(), 4);
  S.Seek(0, soEnd);
  S.WriteBuffer("!", 1);
  // S is still open, so its writes must reach the file without waiting for the stream to close.
  EXPECT_EQ(Content("f.bin"), "01ab456789!");

  // A stream opened for reading cannot write.
  TTrelliqWideFileStream R(Wide("dir/../f.bin"), fmOpenRead | fmShareDenyNone);
  // Plain Write reports the failure as 0 bytes and does not throw.
  EXPECT_EQ(R.Write("x", 1), 0);
}

struct SizeCase {
  int64_t Position;
  int64_t NewSize;
  std::string Expected;
  int64_t ExpectedPosition;
};

// Joins the f.bin fixture with a parameter, so SetUp gives each size case its own ten-byte file.
class WideFileStreamSetSize : public WideFileStreamTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(WideFileStreamSetSize, SetsTheRequestedLength) {
  const SizeCase& C = GetParam();
  {
    TTrelliqWideFileStream S(Wide("f.bin"), fmOpenReadWrite | fmShareExclusive);
    S.SetPosition(C.Position);
    S.SetSize(C.NewSize);
    EXPECT_EQ(S.GetSize(), C.NewSize);
    EXPECT_EQ(S.GetPosition(), C.ExpectedPosition);
  }
  // Read after the inner scope has closed the stream, which shows that the new length lasts.
  EXPECT_EQ(Content("f.bin"), C.Expected);
}

// Cutting to 6 leaves position 4 alone, cutting to 2 pulls it back to 2, and growing to 12 adds
// two zero bytes without moving it.
INSTANTIATE_TEST_SUITE_P(Cases, WideFileStreamSetSize,
                         testing::Values(SizeCase{4, 6, "012345", 4}, SizeCase{4, 2, "01", 2},
                                         SizeCase{0, 12, std::string("0123456789\0\0", 12), 0},
                                         SizeCase{10, 0, "", 0}));

TEST_F(WideFileStreamTest, CreateModeTruncatesOrCreatesForReadingAndWriting) {
  {
    TTrelliqWideFileStream S(Wide("f.bin"), fmCreate);
    EXPECT_EQ(S.GetSize(), 0);
    S.WriteBuffer("new", 3);
    // Reading back through the same stream shows that create mode opens for reading as well as
    // writing.
    S.SetPosition(0);
    char Buf[3];
    S.ReadBuffer(Buf, 3);
    EXPECT_EQ(std::string(Buf, 3), "new");
    // The creating stream is still open and locks out even a reader.
    EXPECT_THROW(TTrelliqWideFileStream(Wide("f.bin"), 32), EFCreateError);
  }
  EXPECT_EQ(Content("f.bin"), "new");
  { TTrelliqWideFileStream S(Wide("n\xc3\xa9w.bin"), 0xFFFF); }
  EXPECT_TRUE(fs::exists(fs::path(Folder.PathOf("n\xc3\xa9w.bin"))));
}

TEST(TTrelliqWideFileStream, ReadsAWholeReadOnlyCorpusFileAsTheFacadeOpensIt) {
  const std::string Path = CorpusPath("mustang-zugferd_invoice.pdf");
  // The corpus may be absent on a machine, in which case the test is skipped, not failed.
  if (!fs::exists(Path))
    GTEST_SKIP() << "corpus not present";
  auto S = CreateWideFileStream(UTF8PathToWide(Path), fmOpenRead | fmShareDenyWrite);
  const int64_t Size = S->GetSize();
  EXPECT_EQ(Size, static_cast<int64_t>(fs::file_size(Path)));
  std::string Bytes(static_cast<size_t>(Size), '\0');
  S->ReadBuffer(Bytes.data(), Size);
  EXPECT_EQ(Bytes.substr(0, 5), "%PDF-");
  // S stays open here: a second reader that denies writing can share the file with it, while the
  // read-write open below must be refused.
  EXPECT_NO_THROW(TTrelliqWideFileStream(UTF8PathToWide(Path), fmOpenRead | fmShareDenyWrite));
  EXPECT_FALSE(WideFileCanBeOpened(UTF8PathToWide(Path), fmOpenReadWrite | fmShareDenyNone));
}

} // namespace
