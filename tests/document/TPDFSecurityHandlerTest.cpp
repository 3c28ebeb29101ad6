/*
 * Tests TPDFSecurityHandler from reading /Encrypt, through checking a password and deriving keys,
 * to decrypting objects. Three sources feed it: files that qpdf encrypts on the spot, dictionaries
 * written as text, and corpus files with recorded answers. The handler gets its trailer through
 * OnGetTrailer, and the usual order is to change the dictionary first, then check a password, then
 * ask for an object key and decrypt with it. Fixtures that need qpdf skip their tests when it is
 * not installed. Loops over objects or files count what they compared, so that an empty list
 * cannot pass as success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "crypto/AESStrings.h"
#include "crypto/MD5.h"
#include "crypto/RC4.h"
#include "document/TPDFSecurityHandler.h"
#include "support/QpdfReference.h"
#include "support/ReferenceTable.h"
#include "support/SecurityTestFiles.h"
#include "support/StandInDocument.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

namespace {

// ---- Files encrypted by qpdf -------------------------------------------------

// The qpdf strengths, and R4 and R6 again with the metadata left clear.
const std::vector<TQpdfStrength>& StrengthCases() {
  // The list is built on first use and then kept, so the reference that Strength() hands out stays
  // valid for the whole run.
  static const std::vector<TQpdfStrength> Cases = [] {
    std::vector<TQpdfStrength> Result;
    for (const TQpdfStrength& Strength : QpdfStrengths()) {
      Result.push_back(Strength);
      // The other revisions enter the list once; 4 and 6 enter twice, the second time with the
      // extra qpdf option, so the decryption tests also meet files whose metadata stream is not
      // encrypted.
      if (Strength.R != 4 && Strength.R != 6) continue;
      TQpdfStrength Clear = Strength;
      Clear.Name += " clear metadata";
      Clear.Options.push_back("--cleartext-metadata");
      Result.push_back(Clear);
    }
    return Result;
  }();
  return Cases;
}

struct TPasswordCase {
  const char* Name;
  std::string User;
  std::string Owner;
};

// The cases differ in how the two passwords relate: distinct, no user password, neither, and
// equal. That relation decides whether one password counts as user, owner or both. The
// instantiation below addresses these entries by index.
const std::vector<TPasswordCase>& PasswordCases() {
  static const std::vector<TPasswordCase> Cases{
      {"user and owner", "u-pass", "o-pass"},
      {"owner only", "", "o-pass"},
      {"both empty", "", ""},
      {"same password", "same", "same"},
  };
  return Cases;
}

// The parameter is a pair of indices, first into StrengthCases and then into PasswordCases, so
// each test body runs once for each combination of strength and passwords.
class QpdfEncryptedTest : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
protected:
  const TQpdfStrength& Strength() const { return StrengthCases()[std::get<0>(GetParam())]; }
  const TPasswordCase& Passwords() const { return PasswordCases()[std::get<1>(GetParam())]; }

  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the bodies may take it that Path
    // and Text are filled. A failed assertion below has the same effect.
    if (!QpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
    const std::string Plain = Folder.Write("plain.pdf", PlainTestPDF());
    Path = Folder.PathOf("encrypted.pdf");
    ASSERT_TRUE(QpdfEncrypt(Plain, Path, Passwords().User, Passwords().Owner, Strength().KeyBits, Strength().Options));
    Text = ReadFileBytes(Path);
    ASSERT_FALSE(Text.empty());
  }

  // Every object of the file decrypted with Password reads as qpdf shows it.
  void ExpectObjectsAsQpdf(const std::string& Password) {
    TEncryptedFile File(Text);
    // The check has to come first, because it leaves the key that decryption uses. A fatal
    // assertion returns from this helper only, which is why the tests call it as their last
    // statement.
    ASSERT_TRUE(File.Security.CheckLoadPasswords(UTF8ToWidePassword(Password)));
    const int32_t EncryptNum = File.Security.Encryption().DictionaryObjNum;
    int32_t Compared = 0;
    for (int32_t ObjNum : ObjectNumbers(Text)) {
      // The strings of the /Encrypt dictionary are stored in clear, since the key is derived from
      // them, so this object is not part of the comparison.
      if (ObjNum == EncryptNum) continue;
      const TPDFObject* Obj = File.Decrypted(ObjNum);
      ASSERT_NE(Obj, nullptr);
      EXPECT_EQ(StringsOf(Obj), QpdfStringsOf(Path, Password, ObjNum)) << "object " << ObjNum;
      ++Compared;
    }
    // Guards against a vacuous pass: if ObjectNumbers found nothing in the text, the loop would
    // compare nothing and still succeed.
    EXPECT_GE(Compared, 7);
  }

  // Widens byte by byte, which equals a UTF-8 conversion for ASCII only. The passwords in
  // PasswordCases are ASCII; one with other characters would need a real conversion, as WideOf
  // does for the corpus.
  static std::u16string UTF8ToWidePassword(const std::string& S) { return std::u16string(S.begin(), S.end()); }

  TempFolder Folder{"security-test"};
  std::string Path;
  std::string Text;
};

TEST_P(QpdfEncryptedTest, ReadsTheEncryptDictionary) {
  TEncryptedFile File(Text);
  EXPECT_EQ(File.Security.GetEncrypted(), peEncrypted);
  EXPECT_EQ(File.Security.Encryption().R, Strength().R);
  EXPECT_EQ(File.Security.EncryptionStrength(), Strength().Length);
  EXPECT_EQ(File.Security.EncryptionAlgorithm(), Strength().Algorithm);
  EXPECT_EQ(File.Security.EncryptionAcroX(), Strength().R == 6);
  EXPECT_EQ(File.Security.PermKey(), 0xFFFFFFFCu);  // qpdf grants everything: /P -4
}

TEST_P(QpdfEncryptedTest, ChecksPasswordsAsTheLoadRoadDoes) {
  const TPasswordCase& P = Passwords();
  struct TTry {
    std::string Password;
    bool Opens, IsUser, IsOwner;
  };
  // qpdf makes the owner password the user password when it is empty.
  const std::string Owner = P.Owner.empty() ? P.User : P.Owner;
  // With user "" and owner "o-pass", the empty password opens as user but not as owner, and
  // "o-pass" opens as owner but not as user. With "same" for both, one password sets both flags.
  // With both empty, the first and third tries are the same and agree.
  std::vector<TTry> Tries{
      // The empty owner password counts at every revision (R6 as R2 to R4).
      {"", P.User.empty(), P.User.empty(), Owner.empty()},
      {"wrong", false, false, false},
      {Owner, true, Owner == P.User, true},
  };
  // An empty user password is already covered by the first try, so it is added only when there is
  // one.
  if (!P.User.empty()) Tries.push_back({P.User, true, true, P.User == Owner});
  for (const TTry& T : Tries) {
    SCOPED_TRACE("password \"" + T.Password + "\"");
    // A fresh file for each try keeps the flags and the key of one password from showing up in the
    // results of the next.
    TEncryptedFile File(Text);
    EXPECT_EQ(File.Security.CheckLoadPasswords(UTF8ToWidePassword(T.Password)), T.Opens);
    EXPECT_EQ(File.Security.IsUserPassword(), T.IsUser);
    EXPECT_EQ(File.Security.IsOwnerPassword(), T.IsOwner);
    EXPECT_EQ(File.Security.CanDecrypt(), T.Opens);
    // These two describe the file and not the password tried, so their expected values do not
    // depend on T. Even after "wrong", a file with an empty user password reports a blank one.
    EXPECT_EQ(File.Security.UserPasswordBlank(), P.User.empty());
    EXPECT_EQ(File.Security.HasUserPassword(), !P.User.empty());
    if (T.Opens) {
      EXPECT_EQ(File.Security.Password(), UTF8ToWidePassword(T.Password));
      EXPECT_FALSE(File.Security.IndObjEncKey().empty());
    } else {
      // A failed check must leave neither the password nor a key behind, since later decryption
      // relies on the key being empty to do nothing.
      EXPECT_TRUE(File.Security.Password().empty());
      EXPECT_TRUE(File.Security.IndObjEncKey().empty());
    }
  }
}

TEST_P(QpdfEncryptedTest, DecryptsWithTheUserPasswordAsQpdf) { ExpectObjectsAsQpdf(Passwords().User); }

TEST_P(QpdfEncryptedTest, DecryptsWithTheOwnerPasswordAsQpdf) {
  // When the owner password was left empty, the user password takes its place, as in the password
  // test above.
  ExpectObjectsAsQpdf(Passwords().Owner.empty() ? Passwords().User : Passwords().Owner);
}

TEST_P(QpdfEncryptedTest, WrongPasswordDecryptsNothing) {
  TEncryptedFile File(Text);
  ASSERT_FALSE(File.Security.CheckLoadPasswords(u"wrong"));
  const TPDFObject* Before = File.Doc.Lookup(5);
  // The strings are copied before the call because DecryptObjectTree changes the objects in place;
  // comparing the object with itself afterwards would prove nothing.
  const auto Raw = StringsOf(Before);
  File.Security.DecryptObjectTree(File.Security.ObjectKey(5, 0), File.Doc.Lookup(5));
  EXPECT_EQ(StringsOf(File.Doc.Lookup(5)), Raw);
}

// The 4 is the number of entries in PasswordCases and has to change with that list: a smaller
// number leaves cases out, a larger one indexes past the end.
INSTANTIATE_TEST_SUITE_P(Strengths, QpdfEncryptedTest,
                         ::testing::Combine(::testing::Range<size_t>(0, StrengthCases().size()), ::testing::Range<size_t>(0, 4)));

// ---- The /Encrypt dictionary as written --------------------------------------

// A handler over a trailer whose /Encrypt is the given dictionary text.
struct TWrittenEncrypt {
  // The dictionary becomes object 9 and the trailer refers to it, which is where the
  // DictionaryObjNum of 9 in the tests comes from. TrailerExtra adds further trailer entries, such
  // as /ID.
  explicit TWrittenEncrypt(const std::string& EncryptText, const std::string& TrailerExtra = std::string()) {
    Doc.SetObjectText(9, EncryptText);
    Trailer = As<TPDFDictionary>(Doc.Structure().Decode("<< /Encrypt 9 0 R " + TrailerExtra + " >>"));
    // The lambda holds this, so the struct has to stay where it was built: a copy's handler would
    // still ask the first object for its trailer.
    Security.OnGetTrailer = [this] { return Trailer; };
  }
  StandInDocument Doc;
  TPDFDictionary* Trailer = nullptr;
  TPDFSecurityHandler Security;
};

// Length is in bits. In the table below, Algorithm is 1 for RC4, 2 for AESV2 and 3 for AESV3; a
// dictionary the handler does not know has 0 for Length, Algorithm and R.
struct TDictCase {
  const char* Dict;
  TPDFEncrypted State;
  int32_t Length;
  int32_t Algorithm;
  int32_t R;
};

class EncryptDictionaryTest : public ::testing::TestWithParam<TDictCase> {};

TEST_P(EncryptDictionaryTest, TakesTheValuesOfTheDecisionTable) {
  TWrittenEncrypt W(GetParam().Dict);
  // Object 8 is there for the row with /CF 8 0 R and has to exist before the first question to the
  // handler, which reads the dictionary. Object 7, named by another row, is never set, and that
  // row expects an unknown encryption.
  W.Doc.SetObjectText(8, "<< /StdCF << /CFM /AESV2 >> >>");
  EXPECT_EQ(W.Security.GetEncrypted(), GetParam().State);
  EXPECT_EQ(W.Security.EncryptionStrength(), GetParam().Length);
  EXPECT_EQ(W.Security.EncryptionAlgorithm(), GetParam().Algorithm);
  EXPECT_EQ(W.Security.Encryption().R, GetParam().R);
  // The object number is expected even where the encryption is unknown and the other values are 0.
  EXPECT_EQ(W.Security.Encryption().DictionaryObjNum, 9);
}

// /V 1 is 40 bits even with /Length 128, while /V 2 takes 56 as written and 40 when there is no
// /Length. For a crypt filter, /Length 16 means 16 bytes, so 128 bits, and 5 means 40 bits.
// 300000000 is not usable, so the dictionary's 56 counts; 41 is not a multiple of 8, and with no
// /Length in the dictionary the result is 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncryptDictionaryTest,
    ::testing::Values(
        TDictCase{"<< /Filter /Standard /V 1 /R 2 /Length 128 /P -4 >>", peEncrypted, 40, 1, 2},
        TDictCase{"<< /Filter /Standard /V 2 /R 3 /P -4 >>", peEncrypted, 40, 1, 3},
        TDictCase{"<< /Filter /Standard /V 2 /R 3 /Length 56 /P -4 >>", peEncrypted, 56, 1, 3},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /AESV2 >> >> >>",
                  peEncrypted, 128, 2, 4},
        // The AES key length comes from the method, whatever /Length says.
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /AESV2 /Length 128 "
                  ">> >> >>",
                  peEncrypted, 128, 2, 4},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 /Length 16 >> "
                  ">> >>",
                  peEncrypted, 128, 1, 4},
        // A crypt filter's /Length: 40 to 128 in steps of 8 are bits, 5 to 16
        // bytes; without a usable one the dictionary's /Length counts.
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 /Length 40 >> "
                  ">> >>",
                  peEncrypted, 40, 1, 4},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 /Length 64 >> "
                  ">> >>",
                  peEncrypted, 64, 1, 4},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 /Length 5 >> "
                  ">> >>",
                  peEncrypted, 40, 1, 4},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /Length 128 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 >> "
                  ">> >>",
                  peEncrypted, 128, 1, 4},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /Length 56 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 "
                  "/Length 300000000 >> >> >>",
                  peEncrypted, 56, 1, 4},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /V2 /Length 41 >> "
                  ">> >>",
                  peEncrypted, 40, 1, 4},
        TDictCase{"<< /Filter /Standard /V 5 /R 6 /Length 128 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /AESV3 "
                  ">> >> >>",
                  peEncrypted, 256, 3, 6},
        TDictCase{"<< /Filter /Standard /V 5 /R 5 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /AESV3 /Length 32 "
                  ">> >> >>",
                  peEncrypted, 256, 3, 5},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /Identity /StrF /StdCF /CF << /StdCF << /CFM /AESV2 >> >> >>",
                  peUnknownEncryption, 0, 0, 0},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /None >> >> >>",
                  peUnknownEncryption, 0, 0, 0},
        TDictCase{"<< /Filter /Other /V 2 /R 3 >>", peUnknownEncryption, 0, 0, 0},
        TDictCase{"<< /Filter /Standard /V 3 /R 3 >>", peUnknownEncryption, 0, 0, 0},
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF 7 0 R >>", peUnknownEncryption, 0, 0,
                  0},
        // A /CF written as an indirect object counts.
        TDictCase{"<< /Filter /Standard /V 4 /R 4 /StmF /StdCF /StrF /StdCF /CF 8 0 R >>", peEncrypted, 128, 2, 4}));

TEST(EncryptDictionary, NoEncryptEntryIsNotEncrypted) {
  StandInDocument Doc;
  TPDFDictionary* Trailer = As<TPDFDictionary>(Doc.Structure().Decode("<< /Size 3 >>"));
  TPDFSecurityHandler Security;
  Security.OnGetTrailer = [&] { return Trailer; };
  EXPECT_EQ(Security.GetEncrypted(), peDecrypted);
  EXPECT_EQ(Security.EncryptionStrength(), 0);
  EXPECT_EQ(Security.EncryptionAlgorithm(), 0);
  EXPECT_FALSE(Security.HasUserPassword());
  EXPECT_FALSE(Security.HasOwnerPassword());
  // An unencrypted file accepts the empty password and rejects others, yet CanDecrypt stays false
  // after the accepted one, since there is nothing to decrypt.
  EXPECT_TRUE(Security.CheckUserPassword(u""));
  EXPECT_FALSE(Security.CheckUserPassword(u"x"));
  EXPECT_FALSE(Security.CanDecrypt());
}

TEST(EncryptDictionary, AnEntryOfAnotherKindIsUnknownWithoutPermissions) {
  StandInDocument Doc;
  TPDFDictionary* Trailer = As<TPDFDictionary>(Doc.Structure().Decode("<< /Encrypt 12 >>"));
  TPDFSecurityHandler Security;
  Security.OnGetTrailer = [&] { return Trailer; };
  // 0x44 is a marker set beforehand: if reading the bad entry stored permissions, the value would
  // no longer be there afterwards.
  Security.SetPermKey(0x44);
  EXPECT_EQ(Security.GetEncrypted(), peUnknownEncryption);
  EXPECT_EQ(Security.PermKey(), 0x44u);  // SetPermKey is not called
  EXPECT_FALSE(Security.CheckLoadPasswords(u""));
}

TEST(EncryptDictionary, PermissionBits) {
  // Both texts give the same 32 bits: 4294967296 - 3904 = 4294963392 = 0xFFFFF0C0. /P may be
  // written signed or unsigned, and the handler must reduce both to one value. The bits that grant
  // something are clear in it, so both permission sets are empty.
  TWrittenEncrypt Negative("<< /Filter /Standard /V 2 /R 3 /P -3904 >>");
  TWrittenEncrypt Positive("<< /Filter /Standard /V 2 /R 3 /P 4294963392 >>");
  EXPECT_EQ(Negative.Security.Encryption().P, 0xFFFFF0C0u);
  EXPECT_EQ(Positive.Security.Encryption().P, 0xFFFFF0C0u);
  EXPECT_EQ(Negative.Security.PermKey(), Positive.Security.PermKey());
  EXPECT_FALSE(Negative.Security.MalformedPermKey());
  EXPECT_EQ(Negative.Security.Permissions().Bits(), 0u);
  EXPECT_EQ(Negative.Security.ExtraPermissions().Bits(), 0u);

  TWrittenEncrypt Small("<< /Filter /Standard /V 2 /R 3 /P 1340 >>");
  // Makes the handler read the dictionary before the flag is asked for. 1340 leaves clear the high
  // bits that -3904 sets, and it is reported as malformed, but its permission bits still count.
  Small.Security.GetEncrypted();
  EXPECT_TRUE(Small.Security.MalformedPermKey());
  // 1340 = 0x53C: print, change, copy, add notes, fill fields, assemble.
  const TPDFPermissions P = Small.Security.Permissions();
  EXPECT_TRUE(P.Contains(ppCanPrint) && P.Contains(ppCanChange) && P.Contains(ppCanCopy) && P.Contains(ppCanAddNotes));
  const TPDFExtraPermissions X = Small.Security.ExtraPermissions();
  EXPECT_TRUE(X.Contains(ppCanFillFields));
  // 0x53C has 0x100 (fill fields) and 0x400 (assemble) set, while 0x200 (copy for accessibility)
  // and 0x800 (full-quality print) are clear.
  EXPECT_FALSE(X.Contains(ppCanCopyAccess));
  EXPECT_TRUE(X.Contains(ppCanAssemble));
  EXPECT_FALSE(X.Contains(ppCanPrintFull));
}

// ---- Keys -------------------------------------------------------------------------

TEST(Keys, VariableLengthRC4KeyIsSevenBytes) {
  // /O and /U made with the handler's own computation: the empty user and
  // owner password give a 7-byte key for 56 bits.
  TWrittenEncrypt Make("<< /Filter /Standard /V 2 /R 3 /Length 56 /P -4 /O <> /U <> >>", "/ID [<0102> <0102>]");
  // The result of the check is left alone here; the call matters for the key it leaves in
  // EncryptionKey, 56 / 8 = 7 bytes.
  Make.Security.CheckUserPassword(u"");
  EXPECT_EQ(Make.Security.StrengthKind(), esVariable);
  EXPECT_EQ(Make.Security.EncryptionKey().size(), 7u);
}

TEST(Keys, ObjectKeyOfTheEncryptDictionaryIsEmpty) {
  // Object 9 is the dictionary itself. Its strings must be read as written, so it gets an empty
  // key, which means no decryption.
  TWrittenEncrypt W("<< /Filter /Standard /V 2 /R 3 /Length 128 /P -4 >>");
  EXPECT_TRUE(W.Security.ObjectKey(9, 0).empty());
}

TEST(Keys, Ver6HashCutsThePassword) {
  const std::string Long(200, 'p');
  const std::string Salt(8, 's');
  // The limit cuts the 200-byte password to 127 bytes on the left. On the right the password
  // already has 127 bytes and the limit of 200 lies past its end, so it must be clamped to the
  // real size. Both sides then hash the same bytes.
  EXPECT_EQ(TPDFSecurityHandler::CalculateVer6Hash(Long.substr(0, 127) + Salt, Long, 127, ""),
            TPDFSecurityHandler::CalculateVer6Hash(Long.substr(0, 127) + Salt, Long.substr(0, 127), 200, ""));
  // An empty password with a limit of 0 is valid input and still gives a full 32-byte hash.
  EXPECT_EQ(TPDFSecurityHandler::CalculateVer6Hash("x", "", 0, "").size(), 32u);
}

// ---- Decryption rules ------------------------------------------------------------

// An R6 file made by qpdf, loaded, checked with the user password "u".
class DecryptionRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
    const std::string Plain = Folder.Write("plain.pdf", PlainTestPDF());
    Path = Folder.PathOf("r6.pdf");
    // The tests below depend on these values: "u" opens as user, "o" as owner, and 256 bits
    // selects revision 6 with its /UE, /OE and /Perms entries.
    ASSERT_TRUE(QpdfEncrypt(Plain, Path, "u", "o", 256, {}));
    Text = ReadFileBytes(Path);
  }
  TempFolder Folder{"security-rules"};
  std::string Path;
  std::string Text;
};

TEST_F(DecryptionRulesTest, ShortAESDataDecryptsToNothing) {
  TEncryptedFile File(Text);
  ASSERT_TRUE(File.Security.CheckLoadPasswords(u"u"));
  const std::string Key = File.Security.ObjectKey(5, 0);
  const std::string Good = AESEncryptWithIV(Key, "payload");
  // Proves first that the key works, so that the empty results below come from the data and not
  // from a bad key.
  EXPECT_EQ(File.Security.DecryptBytes(Key, Good), "payload");
  // AES data is a 16-byte initialization vector followed by whole 16-byte blocks, at least one. 0,
  // 1 and 16 bytes hold no block, and 17, 31, 33 and 47 are not multiples of 16.
  for (size_t Size : {0, 1, 16, 17, 31, 33, 47}) EXPECT_EQ(File.Security.DecryptBytes(Key, std::string(Size, 'x')), "");
  // Padding that is not valid gives nothing either.
  const std::string Bad = std::string(16, '\0') + AESEncryptCBC(Key, std::string(16, '\0'), std::string(16, '\x11'));
  EXPECT_EQ(File.Security.DecryptBytes(Key, Bad), "");
}

TEST_F(DecryptionRulesTest, StreamsLeftUnencrypted) {
  TEncryptedFile File(Text);
  ASSERT_TRUE(File.Security.CheckLoadPasswords(u"u"));
  TPDFStructure& Arena = File.Doc.Structure();
  const std::string Key = File.Security.ObjectKey(20, 0);
  const std::string Data = AESEncryptWithIV(Key, "secret data");
  const std::string Str = AESEncryptWithIV(Key, "secret string");
  struct TCase {
    std::string Dict;
    bool DataDecrypted;
    bool StringDecrypted;
  };
  // A cross-reference stream is left alone entirely. /Crypt without a name means Identity, which
  // spares the data but not the strings of the dictionary; naming /StdCF brings the normal
  // decryption back. In the array form the parameters are matched to /Crypt by position. Metadata
  // is decrypted because this file does not exempt it.
  for (const TCase& C : std::vector<TCase>{
           {"<< /Type /XRef /Note <S> >>", false, false},
           {"<< /Filter /Crypt /Note <S> >>", false, true},
           {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> null] /Note <S> >>", false, true},
           {"<< /Filter /Crypt /DecodeParms << /Name /StdCF >> /Note <S> >>", true, true},
           {"<< /Filter /FlateDecode /Note <S> >>", true, true},
           {"<< /Type /Metadata /Note <S> >>", true, true},
       }) {
    SCOPED_TRACE(C.Dict);
    TPDFDictionary* Dict = As<TPDFDictionary>(Arena.Decode(C.Dict));
    ASSERT_NE(Dict, nullptr);
    // <S> only holds the place: the encrypted bytes are binary and are put into the parsed string
    // here instead of into the dictionary text.
    As<TPDFString>(Dict->FindValueByKeyName("Note", false))->SetTo(Str);
    TPDFStream* Stream = Arena.NewStreamWithDict(Data, Dict);
    File.Security.DecryptObjectTree(Key, Stream);
    EXPECT_EQ(Stream->Stream(), C.DataDecrypted ? "secret data" : Data);
    // Decryption shortens the data, so /Length is set to the new size, 11 for "secret data". A
    // stream left alone gets no /Length, and the default of -1 comes back.
    EXPECT_EQ(Dict->GetIntegerFor("Length", -1), C.DataDecrypted ? 11 : -1);
    EXPECT_EQ(Dict->GetStringFor("Note", ""), C.StringDecrypted ? "secret string" : Str);
  }
}

TEST_F(DecryptionRulesTest, SignatureContentsStayClear) {
  TEncryptedFile File(Text);
  ASSERT_TRUE(File.Security.CheckLoadPasswords(u"u"));
  const std::string Key = File.Security.ObjectKey(21, 0);
  const std::string Reason = AESEncryptWithIV(Key, "why");
  for (const char* Type : {"Sig", "DocTimeStamp"}) {
    SCOPED_TRACE(Type);
    TPDFDictionary* Sig = As<TPDFDictionary>(
        File.Doc.Structure().Decode(std::string("<< /Type /") + Type + " /Contents <3082ABCD> /Reason <00> >>"));
    As<TPDFString>(Sig->FindValueByKeyName("Reason", false))->SetTo(Reason);
    File.Security.DecryptObjectTree(Key, Sig);
    // A signature's /Contents is exempt from encryption, while other strings of the same
    // dictionary are not. Had these four bytes been decrypted, the result would be empty, since
    // they are too short to hold even the initialization vector.
    EXPECT_EQ(Sig->GetStringFor("Contents", ""), "\x30\x82\xAB\xCD");
    EXPECT_EQ(Sig->GetStringFor("Reason", ""), "why");
  }
}

TEST_F(DecryptionRulesTest, MetadataStaysClearWhenTheFileSaysSo) {
  TEncryptedFile File(Text);
  File.Security.GetEncrypted();
  // The password is checked while the dictionary is still as qpdf wrote it; the key found here is
  // the one in use after the flag has changed.
  ASSERT_TRUE(File.Security.CheckLoadPasswords(u"u"));
  // The record is read once; flipping the flag in place is what a
  // /EncryptMetadata false file gives.
  TPDFDictionary* Encrypt = As<TPDFDictionary>(File.Trailer->FindValueByKeyName("Encrypt", true));
  ASSERT_NE(Encrypt, nullptr);
  Encrypt->Add("EncryptMetadata", File.Doc.Structure().NewBoolean(false));
  // Reads the record again, because the one read above would otherwise keep the old flag.
  File.Security.ExtractEncryption();
  ASSERT_FALSE(File.Security.Encryption().EncryptMetadata);
  const std::string Key = File.Security.ObjectKey(20, 0);
  TPDFStream* Stream = File.Doc.Structure().NewStreamWithDict(
      "clear xml", As<TPDFDictionary>(File.Doc.Structure().Decode("<< /Type /Metadata /Subtype /XML >>")));
  // The data is plain text of 9 bytes, so a decryption attempt would show at once: it would give
  // an empty stream.
  File.Security.DecryptObjectTree(Key, Stream);
  EXPECT_EQ(Stream->Stream(), "clear xml");
}

TEST_F(DecryptionRulesTest, ShortUEOrOEFailsTheCheck) {
  for (const char* Key : {"UE", "OE"}) {
    SCOPED_TRACE(Key);
    TEncryptedFile File(Text);
    TPDFDictionary* Encrypt = As<TPDFDictionary>(File.Trailer->FindValueByKeyName("Encrypt", true));
    TPDFString* Value = As<TPDFString>(Encrypt->FindValueByKeyName(Key, false));
    ASSERT_NE(Value, nullptr);
    // /UE and /OE each hold the file key in 32 bytes, wrapped for the user and for the owner
    // password. 31 bytes cannot be unwrapped, and only the password that depends on the shortened
    // entry may fail. The change comes before the first check because the record is read once.
    Value->SetTo(Value->AsString().substr(0, 31));
    EXPECT_EQ(File.Security.CheckUserPassword(u"u"), std::string(Key) != "UE");
    EXPECT_EQ(File.Security.CheckOwnerPassword(u"o"), std::string(Key) != "OE");
  }
}

// ISO 32000-2 algorithm 13: the key a password unlocks must decrypt /Perms
// to "adb" and /P; a damaged /UE or /OE gives a key that does not.
TEST_F(DecryptionRulesTest, AKeyThatPermsDisownsIsDamaged) {
  struct TCase {
    const char* Entry;  // a byte of it flipped; /P is replaced instead
    bool UserOpens, OwnerOpens;
  };
  // /UE serves only the user password and /OE only the owner password, so damage to one leaves the
  // other working. /Perms and /P are compared whichever password is used, so damage there fails
  // both.
  for (const TCase& C : std::vector<TCase>{
           {"UE", false, true}, {"OE", true, false}, {"Perms", false, false}, {"P", false, false}}) {
    SCOPED_TRACE(C.Entry);
    for (const char16_t* Password : {u"u", u"o"}) {
      TEncryptedFile File(Text);
      TPDFDictionary* Encrypt = As<TPDFDictionary>(File.Trailer->FindValueByKeyName("Encrypt", true));
      if (std::string(C.Entry) == "P") {
        // qpdf sealed -4 into /Perms, so another /P no longer agrees with it although both keys
        // are intact.
        Encrypt->Add("P", File.Doc.Structure().NewNumeric(-3904));
      } else {
        TPDFString* Value = As<TPDFString>(Encrypt->FindValueByKeyName(C.Entry, false));
        ASSERT_NE(Value, nullptr);
        std::string Bytes = Value->AsString();
        // Flipping one bit keeps the length, so the rule for short entries does not apply and the
        // comparison with /Perms has to find the damage.
        Bytes[0] = char(Bytes[0] ^ 0x01);
        Value->SetTo(Bytes);
      }
      const bool Opens = Password[0] == u'u' ? C.UserOpens : C.OwnerOpens;
      EXPECT_EQ(File.Security.CheckLoadPasswords(Password), Opens);
      // KeyDamaged tells a matching password with an unusable key apart from a wrong password. In
      // both cases no key may remain.
      EXPECT_EQ(File.Security.KeyDamaged(), !Opens);
      EXPECT_EQ(File.Security.IndObjEncKey().empty(), !Opens);
    }
  }
}

TEST_F(DecryptionRulesTest, ShortPermsIsIgnored) {
  TEncryptedFile File(Text);
  TPDFDictionary* Encrypt = As<TPDFDictionary>(File.Trailer->FindValueByKeyName("Encrypt", true));
  Encrypt->Add("P", File.Doc.Structure().NewNumeric(-3904));
  TPDFString* Perms = As<TPDFString>(Encrypt->FindValueByKeyName("Perms", false));
  // With 15 of its 16 bytes /Perms cannot be decrypted, so the comparison is skipped. The replaced
  // /P, which fails the check in the test above, is accepted here and is the value reported.
  Perms->SetTo(Perms->AsString().substr(0, 15));
  ASSERT_TRUE(File.Security.CheckLoadPasswords(u"u"));
  EXPECT_EQ(File.Security.Encryption().P, 0xFFFFF0C0u);
}

// ---- Document identifier -----------------------------------------------------------

TEST(DocumentID, ReadsAndMakesTheID) {
  StandInDocument Doc;
  TPDFDictionary* Trailer = As<TPDFDictionary>(Doc.Structure().Decode("<< /ID [<01AB> <CDEF>] >>"));
  TPDFSecurityHandler Security;
  Security.OnGetTrailer = [&] { return Trailer; };
  // The first argument picks the half of /ID, the second asks for hexadecimal text (1) or the raw
  // bytes (0). An index outside the two halves gives an empty string, not an error.
  EXPECT_EQ(Security.GetDocID(0, 1), "01AB");
  EXPECT_EQ(Security.GetDocID(1, 0), "\xCD\xEF");
  EXPECT_EQ(Security.GetDocID(2, 0), "");
  EXPECT_EQ(Security.GetDocID(-1, 0), "");

  Trailer->PurgeKey("ID");
  // With /ID gone, GetID makes a new one of two equal 16-byte halves and stores it in the trailer,
  // so a later reader finds the same array.
  TPDFArray* Made = Security.GetID();
  ASSERT_NE(Made, nullptr);
  ASSERT_EQ(Made->Count(), 2);
  EXPECT_EQ(As<TPDFString>(Made->GetItem(0))->AsString().size(), 16u);
  EXPECT_EQ(Made->GetItem(0)->Output(), Made->GetItem(1)->Output());
  EXPECT_EQ(Trailer->GetArrayFor("ID"), Made);
}

// ---- Corpus files ------------------------------------------------------------------

// Where this handler and qpdf part, by design: pdfjs-issue19484_2.pdf, /V 4
// with /CFM /V2 and /StdCF /Length 6, is a 48-bit key, and with it the empty
// password is the user password; qpdf takes 128 bits for /V 4 and rejects it.
// (qpdf-bad-encryption-length.pdf, /R 3 with /Length misspelled, fails at 40
// bits and opens at 128, as in qpdf.)
const std::map<std::string, bool> kEmptyPasswordOpensUnlikeQpdf{
    {"pdfjs-issue19484_2.pdf", true},
};

// Corpus passwords go through the real converter, because they need not be ASCII.
std::u16string WideOf(const std::string& UTF8) { return UTF8ToWide(UTF8); }

TEST(Corpus, PasswordsOpenWhatQpdfOpens) {
  const auto Passwords = CorpusPasswords();
  int32_t Checked = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    if (!Entry.HasTag("encrypted")) continue;
    SCOPED_TRACE(Entry.Name);
    TEncryptedFile File(ReadCorpusFile(Entry.Name));
    ASSERT_NE(File.Trailer, nullptr);
    const bool Identity = HasIdentityCryptFilter(Entry.Name);
    EXPECT_EQ(File.Security.GetEncrypted(), Identity ? peUnknownEncryption : peEncrypted);
    const auto Known = Passwords.find(Entry.Name);
    // Files with an Identity crypt filter count as an unknown encryption, so even their correct
    // password must not open them.
    if (Identity) {
      EXPECT_FALSE(File.Security.CheckLoadPasswords(u""));
      if (Known != Passwords.end()) {
        EXPECT_FALSE(File.Security.CheckLoadPasswords(WideOf(Known->second.User)));
      }
      continue;
    }
    const auto Unlike = kEmptyPasswordOpensUnlikeQpdf.find(Entry.Name);
    if (Unlike != kEmptyPasswordOpensUnlikeQpdf.end()) {
      EXPECT_EQ(File.Security.CheckLoadPasswords(u""), Unlike->second);
      continue;
    }
    EXPECT_EQ(File.Security.CheckLoadPasswords(u""), !Entry.HasTag("user-password"));
    EXPECT_EQ(File.Security.HasUserPassword(), Entry.HasTag("user-password"));
    // IsOwnerPassword speaks of the last password checked, here the empty one from above, so this
    // has to stay ahead of the checks with known passwords.
    if (Entry.HasTag("empty-owner-password")) {
      EXPECT_TRUE(File.Security.IsOwnerPassword());
    }
    if (Known != Passwords.end()) {
      if (!Known->second.User.empty()) {
        EXPECT_TRUE(File.Security.CheckLoadPasswords(WideOf(Known->second.User)));
        EXPECT_TRUE(File.Security.IsUserPassword());
      }
      if (!Known->second.Owner.empty()) {
        EXPECT_TRUE(File.Security.CheckLoadPasswords(WideOf(Known->second.Owner)));
        EXPECT_TRUE(File.Security.IsOwnerPassword());
      }
    }
    // Run last on a handler that may already have accepted a password: the earlier success must
    // not carry over to a wrong one.
    EXPECT_FALSE(File.Security.CheckLoadPasswords(u"not the password"));
    ++Checked;
  }
  // The sample holds a single encrypted file.
  EXPECT_GE(Checked, FullCorpus() ? 20 : 1);
}

// Objects that stand in the file's text (object-stream members do not)
// decrypt to what qpdf shows, as tools/refresh-references recorded it.
TEST(Corpus, ObjectsDecryptAsQpdfShowsThem) {
  const TReferenceTable Objects = FixtureTable("qpdf-objects.tsv");
  ASSERT_TRUE(Objects.Loaded());
  const auto Passwords = CorpusPasswords();
  int32_t Compared = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    if (!Entry.HasTag("encrypted") || Entry.HasTag("password-unknown")) continue;
    // qpdf rejects the password for these files, so its output is no yardstick for them.
    if (kEmptyPasswordOpensUnlikeQpdf.count(Entry.Name) != 0) continue;
    if (HasIdentityCryptFilter(Entry.Name)) continue;
    SCOPED_TRACE(Entry.Name);
    const auto Known = Passwords.find(Entry.Name);
    // A file without a listed password is opened with the empty one.
    const std::string Password = Known != Passwords.end() ? Known->second.User : std::string();
    const std::string Text = ReadCorpusFile(Entry.Name);
    TEncryptedFile File(Text);
    ASSERT_TRUE(File.Security.CheckLoadPasswords(WideOf(Password)));
    const int32_t EncryptNum = File.Security.Encryption().DictionaryObjNum;
    // The first objects of each file; the document's tests read more.
    int32_t PerFile = 0;
    for (int32_t ObjNum : ObjectNumbers(Text)) {
      if (ObjNum == EncryptNum) continue;
      // The count goes up before the null check below, so objects that cannot be read use up part
      // of the 15 as well.
      if (++PerFile > 15) break;
      const TPDFObject* Obj = File.Decrypted(ObjNum);
      if (Obj == nullptr) continue;
      bool Found = false;
      const auto Theirs = RecordedQpdfStringsOf(Objects, Entry.Name, ObjNum, Found);
      // Without this check an object absent from the table would show up only as a mismatch of
      // strings, hiding the real cause.
      EXPECT_TRUE(Found) << "no recorded answer for object " << ObjNum;
      // WithDataDigest brings our strings into the form the table records before they are
      // compared.
      EXPECT_EQ(WithDataDigest(StringsOf(Obj)), Theirs) << "object " << ObjNum;
      ++Compared;
    }
  }
  EXPECT_GE(Compared, FullCorpus() ? 100 : 10);
}

}  // namespace
