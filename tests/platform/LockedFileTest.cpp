/*
 * Checks opening, locking and raw input and output on files reached through integer handles. The
 * conflict tests open one file twice and compare the outcome with a table of sharing modes; the
 * others cover truncation, refused paths and modes, and positions. Failed opens return
 * InvalidFileHandle, which the closing, reading, writing and seeking calls must tolerate.
 */
#include "platform/LockedFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder with one file "f.bin" holding "0123456789"; removed afterwards.
class LockedFileFolder : public TempFolder {
public:
  LockedFileFolder() : TempFolder("locked") { Write("f.bin", "0123456789"); }
};

constexpr uint16_t ReadDenyWrite = fmOpenRead | fmShareDenyWrite;
constexpr uint16_t ReadDenyNone = fmOpenRead | fmShareDenyNone;
constexpr uint16_t ReadExclusive = fmOpenRead | fmShareExclusive;
constexpr uint16_t ReadCompat = fmOpenRead | fmShareCompat;
constexpr uint16_t ReadWriteDenyWrite = fmOpenReadWrite | fmShareDenyWrite;
constexpr uint16_t WriteDenyNone = fmOpenWrite | fmShareDenyNone;

// Modes are tried in order, First being still open when Second is attempted.
struct ConflictCase {
  uint16_t First;
  uint16_t Second;
  bool SecondOpens;
};

class LockedFileConflict : public testing::TestWithParam<ConflictCase> {};

// Both opens happen in this one process: the locks belong to the open file
// descriptions, so they still conflict.
TEST_P(LockedFileConflict, SecondOpenSucceedsOnlyWhenSharingAllows) {
  const ConflictCase& C = GetParam();
  LockedFileFolder F;
  const std::u16string Path = F.Wide("f.bin");
  // Creation has its own call, so fmCreate in the table selects it in place of an open mode.
  const intptr_t First = C.First >= fmCreate ? LockedFileCreate(Path) : LockedFileOpen(Path, C.First);
  ASSERT_NE(First, InvalidFileHandle);
  const intptr_t Second = C.Second >= fmCreate ? LockedFileCreate(Path) : LockedFileOpen(Path, C.Second);
  EXPECT_EQ(Second != InvalidFileHandle, C.SecondOpens);
  // Second is InvalidFileHandle in the refused cases, so closing must accept it.
  LockedFileClose(Second);
  LockedFileClose(First);
  // With the first closed, the second mode is free to open.
  const intptr_t Again = C.Second >= fmCreate ? LockedFileCreate(Path) : LockedFileOpen(Path, C.Second);
  EXPECT_NE(Again, InvalidFileHandle);
  LockedFileClose(Again);
}

// A pair must agree both ways: a reader that denies writing blocks a later writer, and an earlier
// writer blocks such a reader even though it denies nothing itself. Compat mode conflicts with a
// reader just as exclusive mode does.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockedFileConflict,
    testing::Values(ConflictCase{ReadDenyWrite, ReadDenyWrite, true}, ConflictCase{ReadDenyWrite, ReadDenyNone, true},
                    ConflictCase{ReadDenyWrite, ReadCompat, false}, ConflictCase{ReadDenyWrite, ReadExclusive, false},
                    ConflictCase{ReadDenyWrite, WriteDenyNone, false},
                    ConflictCase{ReadDenyWrite, ReadWriteDenyWrite, false},
                    ConflictCase{ReadDenyWrite, fmCreate, false}, ConflictCase{ReadDenyNone, ReadDenyWrite, true},
                    ConflictCase{ReadDenyNone, WriteDenyNone, true}, ConflictCase{ReadExclusive, ReadDenyWrite, false},
                    ConflictCase{WriteDenyNone, ReadDenyWrite, false}, ConflictCase{fmCreate, ReadDenyWrite, false},
                    ConflictCase{fmCreate, fmCreate, false}));

TEST(LockedFile, CreateDoesNotTruncateALockedFile) {
  LockedFileFolder F;
  const std::u16string Path = F.Wide("f.bin");
  const intptr_t Reader = LockedFileOpen(Path, ReadDenyWrite);
  ASSERT_NE(Reader, InvalidFileHandle);
  // The lock has to be won before the file is emptied; truncating as part of the open would
  // destroy the ten bytes under the reader even though the call then fails.
  EXPECT_EQ(LockedFileCreate(Path), InvalidFileHandle);
  EXPECT_EQ(fs::file_size(F.PathOf("f.bin")), 10u);
  LockedFileClose(Reader);

  const intptr_t Writer = LockedFileCreate(Path);
  ASSERT_NE(Writer, InvalidFileHandle);
  EXPECT_EQ(fs::file_size(F.PathOf("f.bin")), 0u);
  LockedFileClose(Writer);
}

TEST(LockedFile, RefusesWhatIsNoRegularFileOrNoValidMode) {
  LockedFileFolder F;
  fs::create_directory(F.PathOf("dir"));
  // A plain blocking open of a FIFO for reading waits for a writer, so this case would hang the
  // test if the open did not guard against it.
  ASSERT_EQ(mkfifo(F.PathOf("fifo").c_str(), 0600), 0);
  // An unpaired surrogate has no UTF-8 form. The folder holds f.bin, dir and fifo, so a fourth
  // entry would mean that a create call had made a file under a substituted name.
  const std::u16string Lone = F.Wide("f.bin") + char16_t(0xD800);
  struct Case {
    std::u16string Path;
    uint16_t Mode;
  };
  // The cases on plain f.bin name a file that exists, so there the mode alone causes the refusal.
  for (const Case& C : {Case{F.Wide("missing"), ReadDenyWrite}, Case{F.Wide("dir"), ReadDenyWrite},
                        Case{F.Wide("dir"), fmCreate}, Case{F.Wide("fifo"), ReadDenyWrite},
                        Case{F.Wide("fifo"), fmCreate}, Case{Lone, ReadDenyWrite}, Case{Lone, fmCreate},
                        Case{F.Wide("f.bin"), 3}, Case{F.Wide("f.bin"), 0x50}, Case{F.Wide("f.bin"), 0xF2},
                        Case{std::u16string(), ReadDenyWrite}}) {
    const intptr_t H = C.Mode >= fmCreate ? LockedFileCreate(C.Path) : LockedFileOpen(C.Path, C.Mode);
    EXPECT_EQ(H, InvalidFileHandle) << std::string(C.Path.begin(), C.Path.end()) << " mode " << C.Mode;
    LockedFileClose(H);
  }
  // The lone surrogate must not have been turned into some other name.
  EXPECT_EQ(std::distance(fs::directory_iterator(F.Dir()), fs::directory_iterator()), 3);
}

TEST(LockedFile, ReadWriteSeekAndSize) {
  LockedFileFolder F;
  const intptr_t H = LockedFileOpen(F.Wide("f.bin"), fmOpenReadWrite | fmShareExclusive);
  ASSERT_NE(H, InvalidFileHandle);
  char Buf[16] = {};
  // The last argument is the origin: 0 the start, 1 the current position, 2 the end.
  EXPECT_EQ(LockedFileSeek(H, 7, 0), 7);
  // Sixteen bytes are asked for but three remain after position 7, leaving the position at 10.
  EXPECT_EQ(LockedFileRead(H, Buf, 16), 3);
  EXPECT_EQ(std::string(Buf, 3), "789");
  // From 10, two back is 8; the write then replaces the last two bytes and the size stays 10.
  EXPECT_EQ(LockedFileSeek(H, -2, 1), 8);
  EXPECT_EQ(LockedFileWrite(H, "AB", 2), 2);
  EXPECT_EQ(LockedFileSeek(H, 0, 2), 10);
  // 10 - 11 would fall before the start, so the seek is refused.
  EXPECT_EQ(LockedFileSeek(H, -11, 2), -1);
  EXPECT_EQ(LockedFileSeek(H, 0, 7), -1);
  EXPECT_TRUE(LockedFileSetSize(H, 4));
  EXPECT_EQ(LockedFileSeek(H, 0, 2), 4);
  EXPECT_FALSE(LockedFileSetSize(H, -1));
  LockedFileClose(H);
  EXPECT_EQ(LockedFileRead(InvalidFileHandle, Buf, 1), 0);
  EXPECT_EQ(LockedFileWrite(InvalidFileHandle, Buf, 1), 0);
  EXPECT_EQ(LockedFileSeek(InvalidFileHandle, 0, 0), -1);
}

} // namespace

namespace {

// EAGAIN and EACCES are the two errors a lock call may give when someone else holds the lock.
// Errors that mean locking is unavailable form a separate class, so that they are not taken for a
// conflict.
TEST(LockedFile, OnlyALockConflictRefusesTheOpen) {
  const struct {
    int Error;
    TLockFailure Expected;
  } Cases[] = {{EAGAIN, lfConflict}, {EACCES, lfConflict}, {ENOLCK, lfNoLocks},
               {EINVAL, lfNoLocks},  {EOPNOTSUPP, lfNoLocks}, {EBADF, lfError}};
  for (const auto& Case : Cases) EXPECT_EQ(ClassifyLockFailure(Case.Error), Case.Expected) << Case.Error;
}

}  // namespace
