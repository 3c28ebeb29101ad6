#include "crypto/MD5.h"
#include "crypto/RC4.h"
#include "facade/TTrelliq.h"
#include "support/PDFFileText.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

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

  // A copy of File with From replaced by To, a text of the same length, so
  // every offset still holds; empty when From is not there.
  std::u16string Edited(const std::u16string& File, const std::string& From, const std::string& To) {
    std::string text = ReadFileBytes(std::string(File.begin(), File.end()));
    const std::size_t at = text.find(From);
    if (File.empty() || at == std::string::npos || From.size() != To.size()) {
      return std::u16string();
    }
    text.replace(at, From.size(), To);
    const std::string out = Folder.Write("edited" + std::to_string(Count++) + ".pdf", text);
    return std::u16string(out.begin(), out.end());
  }

  std::u16string Written(const std::string& Text) {
    const std::string out = Folder.Write("written" + std::to_string(Count++) + ".pdf", Text);
    return std::u16string(out.begin(), out.end());
  }

  TempFolder Folder{"facade-security"};
  int Count = 0;
};

// Items 0 to 13 with the empty password.
using TCodes = std::array<int32_t, 14>;

// The plain file under a revision 4 RC4 /Encrypt dictionary whose key has
// KeyBytes bytes (empty user password, owner password "o", ISO 32000-1
// algorithms 2, 3 and 5); CryptFilter is the rest of /StdCF after /CFM /V2.
std::string RC4File(std::size_t KeyBytes, const std::string& CryptFilter) {
  const std::string pad("\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
                        "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
                        32);
  const std::string id("\x01\x23\x45\x67\x89\xAB\xCD\xEF\x01\x23\x45\x67\x89\xAB\xCD\xEF", 16);
  const auto md5 = [](const std::string& Data) { return MD5ToRawString(MD5OfString(Data)); };
  const auto rounds = [](const std::string& Key, std::string Data) {
    for (int i = 1; i <= 19; ++i) {
      std::string k = Key;
      for (char& c : k) c = static_cast<char>(static_cast<uint8_t>(c) ^ i);
      Data = RC4Crypt(k, Data);
    }
    return Data;
  };
  std::string d = md5(("o" + pad).substr(0, 32));
  for (int i = 0; i < 50; ++i) d = md5(d);
  const std::string ownerKey = d.substr(0, KeyBytes);
  const std::string o = rounds(ownerKey, RC4Crypt(ownerKey, pad));
  d = md5(pad + o + std::string("\xFC\xFF\xFF\xFF", 4) + id);
  for (int i = 0; i < 50; ++i) d = md5(d.substr(0, KeyBytes));
  const std::string key = d.substr(0, KeyBytes);
  const std::string u = rounds(key, RC4Crypt(key, md5(pad + id))) + std::string(16, '\0');
  const auto hex = [](const std::string& Bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : Bytes) {
      out += digits[static_cast<uint8_t>(c) >> 4];
      out += digits[static_cast<uint8_t>(c) & 15];
    }
    return out;
  };
  return PlainFile("/Encrypt << /Filter /Standard /V 4 /R 4 /P -4 /O <" + hex(o) + "> /U <" + hex(u) +
                   "> /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 " + CryptFilter + " >> >> >>");
}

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

// Files qpdf opens with the empty password (checked by hand with
// qpdf --show-encryption), some with their /Encrypt bytes edited.
TEST_F(TTrelliqSecurity, TheEmptyPasswordOpensWhatQpdfOpens) {
  const struct {
    const char* Arguments;
    const char* From;
    const char* To;
    int32_t Method, OpenedAsUser, OpenedAsOwner;
  } cases[] = {
      // The empty owner password of AES-256 counts, as it does for RC4 and AES-128.
      {"u '' 256 --allow-insecure", "", "", 15, 2, 3},
      // A crypt filter without /Length takes the dictionary's 128 bits.
      {"'' o 128 --use-aes=n --cleartext-metadata", "/CFM /V2 /Length 16", "/CFM /V2 /Lengtx 16", 8, 3, 2},
      // A misspelled /Length: 40 bits fail, 128 open.
      {"'' o 128 --use-aes=n", "/Standard /Length 128", "/Standard /Wength 128", 8, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    std::u16string file = Encrypted(c.Arguments);
    if (*c.From != '\0') {
      file = Edited(file, c.From, c.To);
    }
    ASSERT_FALSE(file.empty());
    TTrelliq facade;
    ASSERT_EQ(facade.LoadFromFile(file, u""), 1);
    EXPECT_EQ(facade.SecurityInfo(10), c.Method);
    EXPECT_EQ(facade.SecurityInfo(11), c.OpenedAsUser);
    EXPECT_EQ(facade.SecurityInfo(12), c.OpenedAsOwner);
  }
}

// A crypt filter's /Length of 40 to 128 counts bits, of 5 to 16 bytes; a key
// that does not fit its label is tried at 128 bits, as qpdf reads these files.
TEST_F(TTrelliqSecurity, CryptFilterLengthsAsTheSecurityAnswersReadThem) {
  const struct {
    std::size_t KeyBytes;
    const char* CryptFilter;
    int32_t Method, VariableLength;
  } cases[] = {
      {5, "/Length 40", 7, 0},
      {8, "/Length 64", 14, 64},
      {5, "/Length 5", 7, 0},
      {16, "/Length 16", 8, 0},
      {16, "/Length 64", 8, 0},
      {16, "/Length 300000000", 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CryptFilter + std::string(", key bytes ") + std::to_string(c.KeyBytes));
    TTrelliq facade;
    ASSERT_EQ(facade.LoadFromFile(Written(RC4File(c.KeyBytes, c.CryptFilter)), u""), 1);
    EXPECT_EQ(facade.SecurityInfo(10), c.Method);
    EXPECT_EQ(facade.SecurityInfo(13), c.VariableLength);
    EXPECT_EQ(facade.SecurityInfo(11), 3);
  }
}

// ISO 32000-2 algorithm 13: a key from a damaged /UE fails the /Perms check
// (qpdf warns "/Perms field ... doesn't match"), and the file is not read
// with it. A damaged /OE does not matter to the user password.
TEST_F(TTrelliqSecurity, AKeyThatPermsDisownsIsADamagedFile) {
  const struct {
    const char* Arguments;
    const char* Entry;
    int32_t Loaded, Error;
  } cases[] = {
      {"'' o 256", "/UE <", 0, TTrelliq::ecLoadFailed},
      {"'' o 256 --force-R5", "/UE <", 0, TTrelliq::ecLoadFailed},
      {"'' o 256", "/OE <", 1, TTrelliq::ecNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments + std::string(" ") + c.Entry);
    const std::u16string file = Encrypted(c.Arguments);
    ASSERT_FALSE(file.empty());
    // One hex digit of the entry's first byte changed.
    const std::string text = ReadFileBytes(std::string(file.begin(), file.end()));
    const std::size_t at = text.find(c.Entry);
    ASSERT_NE(at, std::string::npos);
    const std::string from = text.substr(at, 6);
    const std::string to = std::string(c.Entry) + (from.back() == '0' ? "1" : "0");
    TTrelliq facade;
    EXPECT_EQ(facade.LoadFromFile(Edited(file, from, to), u""), c.Loaded);
    EXPECT_EQ(facade.LastErrorCode(), c.Error);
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
