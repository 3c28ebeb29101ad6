#include "facade/TTrelliq.h"
#include "support/PDFFileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

// Security codes of files encrypted by an outside tool (qpdf, used only to
// make the test files) at each strength and with each kind of permission.

namespace {

std::string PlainFile(const std::string& TrailerExtra = "") {
  return MakePagesFileText({"/MediaBox [0 0 612 792]"},
                           "/ID [<0123456789ABCDEF0123456789ABCDEF><0123456789ABCDEF0123456789ABCDEF>] " + TrailerExtra);
}

class TTrelliqSecurity : public ::testing::Test {
protected:
  // The plain file encrypted with qpdf's --encrypt arguments; empty when qpdf
  // could not make it.
  std::u16string Encrypted(const std::string& Arguments) {
    const std::string in = Folder.Write("in.pdf", PlainFile());
    const std::string out = Folder.PathOf("out" + std::to_string(Count++) + ".pdf");
    const std::string command = "qpdf --allow-weak-crypto --encrypt " + Arguments + " -- '" + in + "' '" + out +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      return std::u16string();
    }
    return std::u16string(out.begin(), out.end());
  }

  TempFolder Folder{"facade-security"};
  int Count = 0;
};

// Items 0 to 13 with the empty password.
using TCodes = std::array<int32_t, 14>;

TEST_F(TTrelliqSecurity, EveryItemAgainstEachEncryptionState) {
  const struct {
    const char* Arguments;
    TCodes Codes;
  } cases[] = {
      // RC4 40-bit, revision 2: form filling, accessibility and assembly follow
      // the bits that grant them there.
      {"'' owner 40", {1, 2, 3, 4, 6, 6, 6, 6, 6, 6, 7, 3, 2, 0}},
      {"'' owner 40 --print=n --modify=n --extract=n --annotate=n", {1, 2, 3, 5, 5, 5, 5, 5, 5, 5, 7, 3, 2, 0}},
      {"'' owner 40 --annotate=n", {1, 2, 3, 4, 6, 6, 5, 5, 6, 6, 7, 3, 2, 0}},
      {"'' owner 40 --extract=n", {1, 2, 3, 4, 6, 5, 6, 6, 5, 6, 7, 3, 2, 0}},
      {"'' owner 40 --modify=n", {1, 2, 3, 4, 5, 6, 6, 6, 6, 5, 7, 3, 2, 0}},
      // RC4 128-bit, revision 3.
      {"'' owner 128 --use-aes=n", {1, 2, 3, 4, 6, 6, 6, 6, 6, 6, 8, 3, 2, 0}},
      {"'' owner 128 --use-aes=n --print=low", {1, 2, 3, 10, 6, 6, 6, 6, 6, 6, 8, 3, 2, 0}},
      {"'' owner 128 --use-aes=n --print=none --form=n --accessibility=n --assemble=n",
       {1, 2, 3, 5, 6, 6, 6, 5, 5, 5, 8, 3, 2, 0}},
      // AES.
      {"'' owner 128 --use-aes=y", {1, 2, 3, 4, 6, 6, 6, 6, 6, 6, 12, 3, 2, 0}},
      {"'' owner 256 --force-R5", {1, 2, 3, 4, 6, 6, 6, 6, 6, 6, 13, 3, 2, 0}},
      {"'' owner 256", {1, 2, 3, 4, 6, 6, 6, 6, 6, 6, 15, 3, 2, 0}},
      {"'' owner 256 --print=low --extract=n", {1, 2, 3, 10, 6, 5, 6, 6, 6, 6, 15, 3, 2, 0}},
      // The empty password is user and owner password.
      {"'' '' 128 --use-aes=y", {1, 2, 2, 4, 6, 6, 6, 6, 6, 6, 12, 3, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const std::u16string file = Encrypted(c.Arguments);
    ASSERT_FALSE(file.empty());
    TTrelliq facade;
    ASSERT_EQ(facade.LoadFromFile(file, u""), 1);
    for (int32_t item = 0; item < 14; ++item) {
      EXPECT_EQ(facade.SecurityInfo(item), c.Codes[static_cast<std::size_t>(item)]) << "item " << item;
    }
    EXPECT_EQ(facade.SecurityInfo(14), 11);
    EXPECT_EQ(facade.SecurityInfo(-1), 11);
  }
}

TEST_F(TTrelliqSecurity, PasswordsThatOpenTheFile) {
  const std::u16string file = Encrypted("user owner 256");
  ASSERT_FALSE(file.empty());
  {
    TTrelliq facade;
    EXPECT_EQ(facade.LoadFromFile(file, u""), 0);
    EXPECT_EQ(facade.LastErrorCode(), 404);
    EXPECT_EQ(facade.LoadFromFile(file, u"wrong"), 0);
    EXPECT_EQ(facade.LastErrorCode(), 404);
  }
  {
    TTrelliq facade;
    ASSERT_EQ(facade.LoadFromFile(file, u"user"), 1);
    EXPECT_EQ(facade.SecurityInfo(1), 3);
    EXPECT_EQ(facade.SecurityInfo(2), 3);
    EXPECT_EQ(facade.SecurityInfo(11), 3);
    EXPECT_EQ(facade.SecurityInfo(12), 2);
  }
  {
    TTrelliq facade;
    ASSERT_EQ(facade.LoadFromFile(file, u"owner"), 1);
    EXPECT_EQ(facade.SecurityInfo(11), 2);
    EXPECT_EQ(facade.SecurityInfo(12), 3);
  }
}

TEST_F(TTrelliqSecurity, UnsupportedHandlers) {
  // A real /Encrypt dictionary of another handler fails the password phase.
  TTrelliq facade;
  const std::string other = Folder.Write("other.pdf", PlainFile("/Encrypt << /Filter /Other /V 1 /R 2 >>"));
  EXPECT_EQ(facade.LoadFromFile(std::u16string(other.begin(), other.end()), u""), 0);
  EXPECT_EQ(facade.LastErrorCode(), 404);
  // /Encrypt that is neither a dictionary nor a reference: loaded, answered 9.
  const std::string odd = Folder.Write("odd.pdf", PlainFile("/Encrypt 5"));
  ASSERT_EQ(facade.LoadFromFile(std::u16string(odd.begin(), odd.end()), u""), 1);
  for (int32_t item = -1; item <= 14; ++item) {
    EXPECT_EQ(facade.SecurityInfo(item), 9) << item;
  }
}

}  // namespace
