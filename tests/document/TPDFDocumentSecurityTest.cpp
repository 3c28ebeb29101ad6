#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "support/QpdfReference.h"
#include "support/ReferenceTable.h"
#include "support/SecurityTestFiles.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/text/UTFConverters.h"

namespace {

// qpdf's strings of one object (see QpdfStringsOf); Found false when there is
// no answer for it.
using TQpdfAnswer = std::function<std::map<std::string, std::string>(int32_t ObjNum, bool& Found)>;

// Every record of Doc reads as qpdf shows the object in the file. Digested
// compares the stream data by its SHA-256, as the recorded answers keep it.
void ExpectRecordsAs(TPDFDocument& Doc, const TQpdfAnswer& Theirs, bool Digested, int32_t Limit) {
  const int32_t EncryptNum = Doc.Security().Encryption().DictionaryObjNum;
  int32_t Compared = 0;
  for (int32_t I = 0; I < Doc.ObjCount() && Compared < Limit; ++I) {
    TPDFIndObj* Rec = Doc.IndObj(I);
    if (Rec->ObjNum() == EncryptNum) continue;
    // Objects made in memory (a page's new content stream) are not in the file.
    if (Rec->Position() == 0 && !Rec->Compact()) continue;
    const TPDFObject* Obj = Rec->GetObj();
    ASSERT_NE(Obj, nullptr);
    // Cross-reference streams are read by their own reader, not shown.
    if (const TPDFStream* S = As<TPDFStream>(Obj))
      if (S->Dictionary()->GetNameFor("Type", "") == "XRef") continue;
    bool Found = true;
    const auto Answer = Theirs(Rec->ObjNum(), Found);
    EXPECT_TRUE(Found) << "no recorded answer for object " << Rec->ObjNum();
    EXPECT_EQ(Digested ? WithDataDigest(StringsOf(Obj)) : StringsOf(Obj), Answer) << "object " << Rec->ObjNum();
    ++Compared;
  }
  EXPECT_GT(Compared, 0);
}

// Of a file this test made: qpdf is asked now.
void ExpectRecordsAsQpdf(TPDFDocument& Doc, const std::string& Path, const std::string& Password, int32_t Limit) {
  ExpectRecordsAs(
      Doc, [&](int32_t ObjNum, bool&) { return QpdfStringsOf(Path, Password, ObjNum); }, false, Limit);
}

class DocumentEncryptedTest : public ::testing::TestWithParam<std::tuple<size_t, bool>> {
protected:
  const TQpdfStrength& Strength() const { return QpdfStrengths()[std::get<0>(GetParam())]; }
  bool ObjectStreams() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    if (!QpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
    const std::string Plain = Folder.Write("plain.pdf", PlainTestPDF());
    Path = Folder.PathOf("encrypted.pdf");
    ASSERT_TRUE(QpdfEncrypt(Plain, Path, "user", "owner", Strength().KeyBits, Strength().Options, ObjectStreams()));
    OwnerOnly = Folder.PathOf("owner-only.pdf");
    ASSERT_TRUE(QpdfEncrypt(Plain, OwnerOnly, "", "owner", Strength().KeyBits, Strength().Options, ObjectStreams()));
  }

  TempFolder Folder{"document-security"};
  std::string Path;
  std::string OwnerOnly;
};

TEST_P(DocumentEncryptedTest, OpensWithTheRightPasswordOnly) {
  struct TTry {
    std::string File;
    std::u16string Password;
    TYztLoadResult Result;
  };
  for (const TTry& T : std::vector<TTry>{{Path, u"", lrWrongPassword},
                                         {Path, u"wrong", lrWrongPassword},
                                         {Path, u"user", lrOkay},
                                         {Path, u"owner", lrOkay},
                                         {OwnerOnly, u"", lrOkay},
                                         {OwnerOnly, u"owner", lrOkay},
                                         {OwnerOnly, u"wrong", lrWrongPassword}}) {
    SCOPED_TRACE(T.File + " / " + WideToUTF8(T.Password));
    TPDFDocument Doc;
    EXPECT_EQ(Doc.LoadFromString(ReadFileBytes(T.File), T.Password), T.Result);
    if (T.Result == lrWrongPassword) {
      EXPECT_TRUE(Doc.NoPagesDict());
      EXPECT_EQ(Doc.ObjCount(), 0);
      continue;
    }
    EXPECT_EQ(Doc.GetEncrypted(), peEncrypted);
    EXPECT_EQ(Doc.EncryptionStrength(), Strength().Length);
    EXPECT_EQ(Doc.EncryptionAlgorithm(), Strength().Algorithm);
    EXPECT_EQ(Doc.EncryptionAcroX(), Strength().R == 6);
    EXPECT_EQ(Doc.Security().Encryption().R, Strength().R);
    EXPECT_EQ(Doc.HasUserPassword(), T.File == Path);
    EXPECT_TRUE(Doc.HasOwnerPassword());
    EXPECT_EQ(Doc.IsOwnerPassword(), T.Password == u"owner");
    EXPECT_EQ(Doc.IsUserPassword(), T.Password != u"owner");
    EXPECT_TRUE(Doc.CanDecrypt());
    EXPECT_EQ(Doc.PageCount(), 1);
  }
}

TEST_P(DocumentEncryptedTest, ObjectsReadAsQpdfShowsThem) {
  for (const char* Password : {"user", "owner"}) {
    SCOPED_TRACE(Password);
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(ReadFileBytes(Path), UTF8ToWide(Password)), lrOkay);
    ExpectRecordsAsQpdf(Doc, Path, Password, 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(Strengths, DocumentEncryptedTest,
                         ::testing::Combine(::testing::Range<size_t>(0, QpdfStrengths().size()), ::testing::Bool()));

// ---- A file without /ID -------------------------------------------------------------

// AES-256 keys do not depend on /ID, so a qpdf file with its /ID blanked out
// still opens: it is decrypted whole while it opens.
TEST(DocumentWithoutID, IsDecryptedWholeAndKeepsItsFacts) {
  if (!QpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
  TempFolder Folder("document-security");
  const std::string Plain = Folder.Write("plain.pdf", PlainTestPDF());
  const std::string Path = Folder.PathOf("r6.pdf");
  ASSERT_TRUE(QpdfEncrypt(Plain, Path, "user", "owner", 256, {}));
  std::string Text = ReadFileBytes(Path);
  const size_t ID = Text.rfind("/ID [");
  ASSERT_NE(ID, std::string::npos);
  const size_t End = Text.find(']', ID);
  std::fill(Text.begin() + ptrdiff_t(ID), Text.begin() + ptrdiff_t(End) + 1, ' ');

  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(Text, u"user"), lrOkay);
  EXPECT_EQ(Doc.Trailer()->FindValueByKeyName("Encrypt", false), nullptr);
  ASSERT_NE(Doc.Trailer()->GetArrayFor("ID"), nullptr);
  EXPECT_EQ(Doc.GetDocID(0, 0).size(), 16u);
  // What was read before the decryption is still answered.
  EXPECT_EQ(Doc.GetEncrypted(), peEncrypted);
  EXPECT_EQ(Doc.EncryptionStrength(), 256);
  EXPECT_EQ(Doc.EncryptionAlgorithm(), 3);
  EXPECT_TRUE(Doc.EncryptionAcroX());
  EXPECT_EQ(Doc.Security().Encryption().R, 6);
  EXPECT_TRUE(Doc.HasUserPassword());
  EXPECT_TRUE(Doc.HasOwnerPassword());
  EXPECT_TRUE(Doc.IsUserPassword());
  EXPECT_EQ(Doc.PermissionsKey(), 0xFFFFFFFCu);
  // Nothing is decrypted twice.
  EXPECT_FALSE(Doc.CanDecrypt());
  ExpectRecordsAsQpdf(Doc, Path, "user", 1000);
  TPDFDocument Again;
  ASSERT_EQ(Again.LoadFromString(Text, u"wrong"), lrWrongPassword);
}

// ---- The page tree's decrypt request -----------------------------------------------

TEST(DecryptObjectByNumber, DecryptsWhatAnObjectReachesOnce) {
  if (!QpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
  TempFolder Folder("document-security");
  const std::string Plain = Folder.Write("plain.pdf", PlainTestPDF());
  const std::string Path = Folder.PathOf("r3.pdf");
  ASSERT_TRUE(QpdfEncrypt(Plain, Path, "", "owner", 128, {"--use-aes=n"}));
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(ReadFileBytes(Path), u""), lrOkay);
  // Opening read the catalog and the pages; the rest waits.
  std::vector<int32_t> Waiting;
  for (int32_t I = 0; I < Doc.ObjCount(); ++I)
    if (!Doc.IndObj(I)->Decoded()) Waiting.push_back(Doc.IndObj(I)->ObjNum());
  ASSERT_FALSE(Waiting.empty());
  // The information dictionary and the annotation refer back into the
  // catalog's tree; every number is visited once and the walk ends.
  for (int32_t ObjNum : Waiting) Doc.DecryptObjectByNumber(ObjNum, 0);
  for (int32_t ObjNum : Waiting) EXPECT_TRUE(Doc.FindObj(ObjNum)->Decrypted()) << ObjNum;
  ExpectRecordsAsQpdf(Doc, Path, "", 1000);
}

TEST(DecryptObjectByNumber, DoesNothingWithoutEncryption) {
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(PlainTestPDF(), u""), lrOkay);
  Doc.DecryptObjectByNumber(7, 0);
  EXPECT_FALSE(Doc.FindObj(7)->Decoded());
  EXPECT_EQ(Doc.GetEncrypted(), peDecrypted);
  EXPECT_FALSE(Doc.HasUserPassword());
  EXPECT_FALSE(Doc.HasOwnerPassword());
  EXPECT_EQ(Doc.EncryptionStrength(), 0);
}

// ---- Corpus ------------------------------------------------------------------------

// By the handler's own key-length rules (see its unit tests): the empty
// password matches /U with the 48-bit key its /StdCF /Length names, but its
// object streams do not inflate with that key, so no catalog is found (qpdf
// refuses the password).
const std::map<std::string, TYztLoadResult> kUnlikeQpdf{{"pdfjs-issue19484_2.pdf", lrError}};

TEST(DocumentCorpus, EncryptedFilesOpenAsQpdfOpensThem) {
  const auto Passwords = CorpusPasswords();
  int32_t Opened = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    if (!Entry.HasTag("encrypted")) continue;
    SCOPED_TRACE(Entry.Name);
    const std::string Text = ReadCorpusFile(Entry.Name);
    const auto Known = Passwords.find(Entry.Name);
    std::vector<std::string> Right;
    if (Known != Passwords.end()) Right = {Known->second.User, Known->second.Owner};
    Right.erase(std::remove(Right.begin(), Right.end(), std::string()), Right.end());
    if (HasIdentityCryptFilter(Entry.Name)) {
      TPDFDocument Doc;
      EXPECT_EQ(Doc.LoadFromString(Text, u""), lrWrongPassword);
      for (const std::string& P : Right) EXPECT_EQ(Doc.LoadFromString(Text, UTF8ToWide(P)), lrWrongPassword);
      continue;
    }
    TPDFDocument Doc;
    const auto Unlike = kUnlikeQpdf.find(Entry.Name);
    const TYztLoadResult Empty = Unlike != kUnlikeQpdf.end() ? Unlike->second
                                 : Entry.HasTag("user-password") ? lrWrongPassword
                                                                 : lrOkay;
    EXPECT_EQ(Doc.LoadFromString(Text, u""), Empty);
    if (Empty == lrOkay) {
      EXPECT_TRUE(Doc.UserPasswordBlank());
      EXPECT_FALSE(Doc.HasUserPassword());
      ++Opened;
    }
    for (const std::string& P : Right) {
      TPDFDocument WithPassword;
      EXPECT_EQ(WithPassword.LoadFromString(Text, UTF8ToWide(P)), lrOkay) << P;
      EXPECT_TRUE(WithPassword.IsUserPassword() || WithPassword.IsOwnerPassword());
      EXPECT_GT(WithPassword.PageCount(), 0);
      ++Opened;
    }
    TPDFDocument Wrong;
    EXPECT_EQ(Wrong.LoadFromString(Text, u"not the password"), lrWrongPassword);
  }
  // The sample holds a single encrypted file.
  EXPECT_GE(Opened, FullCorpus() ? 35 : 1);
}

TEST(DocumentCorpus, EncryptedObjectsReadAsQpdfShowsThem) {
  const TReferenceTable Objects = FixtureTable("qpdf-objects.tsv");
  ASSERT_TRUE(Objects.Loaded());
  const auto Passwords = CorpusPasswords();
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    if (!Entry.HasTag("encrypted") || Entry.HasTag("password-unknown")) continue;
    if (HasIdentityCryptFilter(Entry.Name) || kUnlikeQpdf.count(Entry.Name) != 0) continue;
    SCOPED_TRACE(Entry.Name);
    const auto Known = Passwords.find(Entry.Name);
    const std::string Password = Known != Passwords.end() ? Known->second.User : std::string();
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromFile(UTF8ToWide(CorpusPath(Entry.Name)), UTF8ToWide(Password)), lrOkay);
    // Some of these end their lines, and their stream data, with a lone CR.
    ExpectRecordsAs(
        Doc,
        [&](int32_t ObjNum, bool& Found) { return RecordedQpdfStringsOf(Objects, Entry.Name, ObjNum, Found); },
        true, 40);
  }
}

}  // namespace
