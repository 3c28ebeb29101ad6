/*
 * Checks the UTF-16 path and file functions in three groups: splitting and rewriting of path text,
 * which needs no files, then existence, deletion, opening and creation inside a temporary folder,
 * and last insertion into a stream. Text cases run from tables of input and expected result. The
 * disk tests depend on their order of steps, because a file deleted, locked or created by one step
 * is the subject of the next.
 */
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/TStringStream.h"
#include "support/TempFolder.h"
#include "platform/WideFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// One path with its expected parts. Dir keeps its closing slash and Ext its dot, so Dir followed
// by Name must give Path back with nothing lost.
struct PathPartsCase {
  std::u16string Path;
  std::u16string Name;
  std::u16string Dir;
  std::u16string Ext;
};

class WidePathParts : public testing::TestWithParam<PathPartsCase> {};

TEST_P(WidePathParts, SplitAtTheLastSlashAndDot) {
  const PathPartsCase& C = GetParam();
  EXPECT_EQ(WideExtractFileName(C.Path), C.Name);
  EXPECT_EQ(WideExtractFilePath(C.Path), C.Dir);
  EXPECT_EQ(WideExtractFileExt(C.Path), C.Ext);
  EXPECT_EQ(WideExtractFilePath(C.Path) + WideExtractFileName(C.Path), C.Path);
}

// A dot in a folder name is no extension, and "file.tar.gz" has just ".gz". Backslash and colon do
// not separate, so "c:\x\y.z" is a file name as a whole.
INSTANTIATE_TEST_SUITE_P(Cases, WidePathParts,
                         testing::Values(PathPartsCase{u"/home/dir.x/file", u"file", u"/home/dir.x/", u""},
                                         PathPartsCase{u"/home/dir/file.tar.gz", u"file.tar.gz", u"/home/dir/", u".gz"},
                                         PathPartsCase{u"a.pdf", u"a.pdf", u"", u".pdf"},
                                         PathPartsCase{u"/dir/", u"", u"/dir/", u""},
                                         PathPartsCase{u"/", u"", u"/", u""},
                                         PathPartsCase{u"", u"", u"", u""},
                                         PathPartsCase{u"c:\\x\\y.z", u"c:\\x\\y.z", u"", u".z"},
                                         PathPartsCase{u"/d/\u00e9t\u00e9.PDF", u"\u00e9t\u00e9.PDF", u"/d/", u".PDF"}));

TEST(WideFiles, ChangeFileExtReplacesOnlyTheFileNamesExtension) {
  struct Case {
    std::u16string Path, Ext, Expected;
  };
  // "/d.x/a" has its dot in the folder, so the extension is appended. An empty Ext takes off the
  // last extension alone, and an empty path becomes the extension.
  for (const Case& C : {Case{u"a.pdf", u".txt", u"a.txt"}, Case{u"/d.x/a", u".txt", u"/d.x/a.txt"},
                        Case{u"/d/a.tar.gz", u"", u"/d/a.tar"}, Case{u"", u".x", u".x"}})
    EXPECT_EQ(WideChangeFileExt(C.Path, C.Ext), C.Expected);
}

TEST(WideFiles, ExpandFileNameFoldsDotsAndResolvesAgainstTheCurrentFolder) {
  const std::u16string Cwd = UTF8PathToWide(CurrentDirectoryPath());
  struct Case {
    std::u16string Name, Expected;
  };
  // ".." at the root stays at the root, a doubled slash becomes one and a closing slash is kept.
  // An empty name stays empty instead of turning into the current folder.
  for (const Case& C : {Case{u"/a/b/../c/./d.pdf", u"/a/c/d.pdf"}, Case{u"/a//b/", u"/a/b/"},
                        Case{u"/../..", u"/"}, Case{u"", u""}, Case{u"x.pdf", Cwd + u"/x.pdf"},
                        Case{u"./x/../y", Cwd + u"/y"}})
    EXPECT_EQ(WideExpandFileName(C.Name), C.Expected);
}

TEST(WideFiles, TempDirectoryEndsInSlash) {
  const std::u16string T = GetTempDirectory();
  // This stops the test on failure, because back() on an empty string is undefined.
  ASSERT_FALSE(T.empty());
  EXPECT_EQ(T.back(), u'/');
  EXPECT_TRUE(WideDirectoryExists(T));
}

// Gives each test its own folder with an 8-byte file and a subfolder. The subfolder's name also
// ends in ".pdf", so a name alone cannot tell the two apart.
class WideFilesOnDisk : public testing::Test {
protected:
  void SetUp() override {
    Folder.Write("f.pdf", "%PDF-1.4");
    fs::create_directory(Folder.PathOf("sub.pdf"));
  }
  std::u16string Wide(const std::string& Name) const { return Folder.Wide(Name); }
  TempFolder Folder{"widefiles"};
};

TEST_F(WideFilesOnDisk, ExistenceAndDeletion) {
  // The last unit of the name is replaced by an unpaired surrogate, which has no valid UTF-8 form,
  // so the name cannot be turned into a path.
  const std::u16string Lone = Wide("f.pdf").substr(0, Wide("f.pdf").size() - 1) + char16_t(0xD800);
  EXPECT_TRUE(WideFileExists(Wide("f.pdf")));
  EXPECT_FALSE(WideDirectoryExists(Wide("f.pdf")));
  EXPECT_FALSE(WideFileExists(Wide("sub.pdf")));
  EXPECT_TRUE(WideDirectoryExists(Wide("sub.pdf")));
  // The pattern is taken literally, although f.pdf would match it as a wildcard.
  EXPECT_FALSE(WideFileExists(Wide("*.pdf")));
  EXPECT_FALSE(WideFileExists(Lone));
  // Handed on as a C string, this name would end at its leading NUL. It must count as missing, not
  // be shortened.
  EXPECT_FALSE(WideFileExists(std::u16string(u"\0", 1) + Wide("f.pdf")));
  // Deletion is for files: even an empty folder is refused.
  EXPECT_FALSE(WideDeleteFile(Wide("sub.pdf")));
  EXPECT_FALSE(WideDeleteFile(Lone));
  EXPECT_TRUE(WideDeleteFile(Wide("f.pdf")));
  EXPECT_FALSE(WideFileExists(Wide("f.pdf")));
  EXPECT_FALSE(WideDeleteFile(Wide("f.pdf")));
}

TEST_F(WideFilesOnDisk, CanBeOpenedHonoursLocksAndCreateMode) {
  EXPECT_TRUE(WideFileCanBeOpened(Wide("f.pdf"), 32));
  EXPECT_FALSE(WideFileCanBeOpened(Wide("none.pdf"), 32));
  EXPECT_FALSE(WideFileCanBeOpened(Wide("sub.pdf"), 32));
  // The same file passed with mode 32 above, so it is the mode that is refused here.
  EXPECT_FALSE(WideFileCanBeOpened(Wide("f.pdf"), 3));
  const intptr_t H = WideFileOpen(Wide("f.pdf"), 32);
  ASSERT_NE(H, -1);
  EXPECT_TRUE(WideFileCanBeOpened(Wide("f.pdf"), 32));
  // The open handle H decides: a writer is refused even when it asks to deny nothing itself.
  EXPECT_FALSE(WideFileCanBeOpened(Wide("f.pdf"), fmOpenWrite | fmShareDenyNone));
  EXPECT_FALSE(WideFileCanBeOpened(Wide("f.pdf"), fmCreate));
  WideFileClose(H);
  // The create mode was tried while H was open. Had it truncated the file before meeting the lock,
  // these 8 bytes would be gone.
  EXPECT_EQ(fs::file_size(Folder.PathOf("f.pdf")), 8u);
  // Asking with fmCreate is not a mere question: the file exists afterwards.
  EXPECT_TRUE(WideFileCanBeOpened(Wide("new.pdf"), fmCreate));
  EXPECT_TRUE(WideFileExists(Wide("new.pdf")));
  // With the handle closed, creating over an existing file succeeds and empties it.
  const intptr_t C = WideFileCreate(Wide("f.pdf"));
  ASSERT_NE(C, -1);
  WideFileClose(C);
  EXPECT_EQ(fs::file_size(Folder.PathOf("f.pdf")), 0u);
}

TEST(WideFiles, InsertIntoStreamShiftsTheTailAndFollowsThePosition) {
  // I * 31 alone repeats every 256 bytes. Adding I / 256 makes neighbouring blocks differ, so a
  // tail moved by one whole block too many is noticed.
  std::string Big(100000, '\0');
  for (size_t I = 0; I < Big.size(); ++I)
    Big[I] = static_cast<char>(I * 31 + I / 256);
  struct Case {
    int64_t InsertAt, PositionBefore, PositionAfter;
  };
  // A position at or behind the insertion point moves by 3, one before it stays: for 70000, 69999
  // stays and 70000 becomes 70003. Insertion points outside the stream are clamped, so -5 acts as
  // 0 and 200000 appends.
  for (const Case& C : {Case{0, 0, 3}, Case{0, 500, 503}, Case{70000, 69999, 69999}, Case{70000, 70000, 70003},
                        Case{100000, 100000, 100003}, Case{-5, 10, 13}, Case{200000, 7, 7}}) {
    TStringStream S(Big);
    S.SetPosition(C.PositionBefore);
    InsertIntoStream(S, "abc", C.InsertAt);
    const size_t At = static_cast<size_t>(std::clamp<int64_t>(C.InsertAt, 0, 100000));
    EXPECT_EQ(S.DataString(), Big.substr(0, At) + "abc" + Big.substr(At)) << C.InsertAt;
    EXPECT_EQ(S.GetPosition(), C.PositionAfter) << C.InsertAt;
  }
  TStringStream S("xyz");
  S.SetPosition(1);
  // Inserting nothing shifts by zero, so position 1 stays although it lies behind the insertion
  // point.
  InsertIntoStream(S, "", 0);
  EXPECT_EQ(S.DataString(), "xyz");
  EXPECT_EQ(S.GetPosition(), 1);
}

} // namespace
