/*
 * Checks path conversion, existence tests, deletion and the temporary and current directories
 * against the real file system. Conversion from wide to UTF-8 is strict and reports failure, while
 * the opposite direction replaces bad bytes and carries on.
 */
#include "platform/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PathCase {
  std::u16string Wide;
  bool Converts;
  std::string Utf8;
};

class WidePathConversion : public testing::TestWithParam<PathCase> {};

TEST_P(WidePathConversion, IsStrict) {
  const PathCase& C = GetParam();
  // Starts non-empty so that a refused path is seen to clear the output, not leave the old value.
  std::string Out = "stale";
  EXPECT_EQ(WidePathToUTF8(C.Wide, Out), C.Converts);
  EXPECT_EQ(Out, C.Utf8);
  if (C.Converts) {
    EXPECT_EQ(UTF8PathToWide(Out), C.Wide);
  }
}

// The refused paths are the empty one, one with an embedded NUL (the length 6 keeps it in the
// string), and three with an unpaired surrogate: at the end, before a letter, and a low one alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidePathConversion,
    testing::Values(PathCase{u"/tmp/a.pdf", true, "/tmp/a.pdf"},
                    PathCase{u"/t/\u00e9\u20ac", true, "/t/\xc3\xa9\xe2\x82\xac"},
                    PathCase{u"/t/\U0001F600", true, "/t/\xf0\x9f\x98\x80"},
                    PathCase{u"", false, ""},
                    PathCase{std::u16string(u"/t/a\0b", 6), false, ""},
                    PathCase{std::u16string(u"/t/") + char16_t(0xD800), false, ""},
                    PathCase{std::u16string(u"/t/") + char16_t(0xD800) + u"x", false, ""},
                    PathCase{std::u16string(u"/t/") + char16_t(0xDC00) + u"x", false, ""}));

TEST(FileSystem, UTF8PathToWideReplacesBadBytes) {
  // The literal is split so that the b is not read as part of the hex escape; the cut-off sequence
  // at the end gives one replacement.
  EXPECT_EQ(UTF8PathToWide("a\xff" "b\xc3"), u"a\uFFFDb\uFFFD");
  // These bytes would encode the surrogate U+D800, which UTF-8 forbids, so the three bytes are
  // replaced one by one.
  EXPECT_EQ(UTF8PathToWide("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

TEST(FileSystem, ExistenceTestsTellFilesFromFolders) {
  TempFolder Dir("fs-test");
  std::filesystem::create_directory(Dir.PathOf("sub"));
  const std::string File = Dir.Write("f.bin", "x");

  EXPECT_TRUE(RegularFileExists(File));
  EXPECT_FALSE(DirectoryExists(File));
  EXPECT_FALSE(RegularFileExists(Dir.PathOf("sub")));
  EXPECT_TRUE(DirectoryExists(Dir.PathOf("sub")));
  EXPECT_FALSE(RegularFileExists(Dir.PathOf("missing")));
  EXPECT_FALSE(RegularFileExists(""));
  // Deletion refuses a folder, even an empty one.
  EXPECT_FALSE(DeleteFilePath(Dir.PathOf("sub")));
  EXPECT_TRUE(DeleteFilePath(File));
  EXPECT_FALSE(RegularFileExists(File));
  EXPECT_FALSE(DeleteFilePath(File));
}

TEST(FileSystem, TempDirectoryComesFromTMPDIRAndEndsInSlash) {
  const char* Old = std::getenv("TMPDIR");
  // Copied before the loop changes the variable, which may invalidate the pointer.
  const std::string Saved = Old ? Old : "";
  struct Case {
    const char* Env;
    const char* Expected;
  };
  for (const Case& C : {Case{"/var/tmp", "/var/tmp/"}, Case{"/x/", "/x/"}, Case{"", "/tmp/"}, Case{nullptr, "/tmp/"}}) {
    if (C.Env)
      setenv("TMPDIR", C.Env, 1);
    else
      unsetenv("TMPDIR");
    EXPECT_EQ(TempDirectoryPath(), C.Expected) << (C.Env ? C.Env : "(unset)");
  }
  if (Old)
    setenv("TMPDIR", Saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST(FileSystem, CurrentDirectoryIsAbsolute) {
  const std::string Cwd = CurrentDirectoryPath();
  ASSERT_FALSE(Cwd.empty());
  EXPECT_EQ(Cwd.front(), '/');
}

} // namespace
