#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "support/ReferenceTable.h"
#include "support/TestFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

// Every real file opens or fails cleanly; where an outside tool finds a file
// sound, the cross-reference entries and the trailer agree with it. The tool
// is only a reference here, and its answers are recorded in fixtures/.

namespace {

// Strings by their bytes and dictionaries in key order, whatever notation
// and order wrote them.
std::string Canonical(const TPDFObject* Value) {
  if (const TPDFString* S = As<TPDFString>(Value)) return "<" + S->AsString() + ">";
  if (const TPDFArray* Array = As<TPDFArray>(Value)) {
    std::string Bytes;
    for (int32_t I = 0; I < Array->Count(); ++I) Bytes += Canonical(Array->GetItem(I));
    return Bytes;
  }
  if (const TPDFDictionary* Dict = As<TPDFDictionary>(Value)) {
    std::map<std::string, std::string> Sorted;
    for (const TPDFEntry& E : Dict->Entries()) Sorted[E.Key->Name()] = Canonical(E.Value);
    std::string Bytes = "<<";
    for (const auto& [Key, Item] : Sorted) Bytes += "/" + Key + " " + Item + " ";
    return Bytes + ">>";
  }
  return Value != nullptr ? Value->Output() : "";
}

std::string TrailerValue(TPDFDictionary* Trailer, const char* Key) {
  return Canonical(Trailer != nullptr ? Trailer->FindValueByKeyName(Key, false) : nullptr);
}

}  // namespace

TEST(TPDFDocumentCorpus, EveryFileOpensOrFailsCleanly) {
  const auto Passwords = CorpusPasswords();
  int32_t Opened = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    SCOPED_TRACE(Entry.Name);
    const auto Known = Passwords.find(Entry.Name);
    const std::u16string Password = Known != Passwords.end() ? UTF8ToWide(Known->second.User) : u"";
    TPDFDocument Doc;
    const TYztLoadResult Result = Doc.LoadFromFile(UTF8ToWide(CorpusPath(Entry.Name)), Password);
    ASSERT_TRUE(Result == lrOkay || Result == lrWrongPassword || Result == lrError);
    if (Result != lrOkay) {
      EXPECT_EQ(Doc.ObjCount(), 0);
      continue;
    }
    ++Opened;
    // Every object parses without raising.
    Doc.CheckObjects();
    for (int32_t I = 0; I < Doc.ObjCount(); ++I) EXPECT_NE(Doc.IndObj(I)->GetObj(), nullptr);
  }
  EXPECT_GT(Opened, FullCorpus() ? 250 : 20);
}

// qpdf's answers are recorded by tools/refresh-references: the exit code of
// --check and the trailer in qpdf-check.tsv, the --show-xref entries in
// qpdf-xref.tsv.
TEST(TPDFDocumentCorpus, TablesAndTrailersAgreeWithAnOutsideReference) {
  const TReferenceTable Checks = FixtureTable("qpdf-check.tsv");
  const TReferenceTable XRef = FixtureTable("qpdf-xref.tsv");
  ASSERT_TRUE(Checks.Loaded() && XRef.Loaded());
  const auto Passwords = CorpusPasswords();
  int32_t Compared = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    SCOPED_TRACE(Entry.Name);
    const TReferenceRow* Check = Checks.RowOf(Entry.Name);
    if (Check == nullptr) {
      ADD_FAILURE() << "no recorded qpdf --check";
      continue;
    }
    if ((*Check)["check"] != "0") continue;
    const auto Known = Passwords.find(Entry.Name);
    const std::string Password = Known != Passwords.end() ? Known->second.User : "";
    TPDFDocument Doc;
    if (Doc.LoadFromFile(UTF8ToWide(CorpusPath(Entry.Name)), UTF8ToWide(Password)) != lrOkay) {
      // Encrypted files the security handler does not open (see its tests).
      if (Entry.HasTag("encrypted")) continue;
      ADD_FAILURE() << "a sound file did not open";
      continue;
    }
    ++Compared;
    // object number -> (offset) or (stream, index), as we read them.
    std::map<int32_t, const TPDFXRefEntry*> Ours;
    for (const TPDFXRefEntry& E : Doc.XRefTable()) Ours.emplace(E.ObjNum, &E);
    for (const TReferenceRow& Row : XRef.RowsOf(Entry.Name)) {
      const bool IsOffset = !Row["offset"].empty();
      const std::string Line = Row["object"] + "/" + Row["generation"] +
                               (IsOffset ? ": offset " + Row["offset"]
                                         : ": stream " + Row["stream"] + ", index " + Row["index"]);
      const auto It = Ours.find(std::stoi(Row["object"]));
      if (It == Ours.end()) {
        ADD_FAILURE() << "missing entry: " << Line;
        continue;
      }
      const TPDFXRefEntry& E = *It->second;
      if (IsOffset) {
        EXPECT_FALSE(E.Compact) << Line;
        EXPECT_EQ(E.GenNum, std::stoi(Row["generation"])) << Line;
        EXPECT_EQ(E.ObjPos, std::stoll(Row["offset"])) << Line;
      } else {
        EXPECT_TRUE(E.Compact) << Line;
        EXPECT_EQ(E.ObjStrNum, std::stoi(Row["stream"])) << Line;
        EXPECT_EQ(E.ObjStrIndex, std::stoi(Row["index"])) << Line;
      }
    }
    TPDFStructure Arena;
    TPDFDictionary* Theirs = As<TPDFDictionary>(Arena.Decode((*Check)["trailer"]));
    ASSERT_NE(Theirs, nullptr);
    // An encrypted file without /ID is decrypted whole on opening and gets
    // an /ID of its own.
    const bool Rewritten = Theirs->FindValueByKeyName("Encrypt", false) != nullptr &&
                           Theirs->FindValueByKeyName("ID", false) == nullptr;
    for (const char* Key : {"Root", "Info", "Encrypt", "ID"}) {
      if (Rewritten && (std::string(Key) == "Encrypt" || std::string(Key) == "ID")) continue;
      EXPECT_EQ(TrailerValue(Doc.Trailer(), Key), TrailerValue(Theirs, Key)) << Key;
    }
  }
  EXPECT_GT(Compared, FullCorpus() ? 150 : 10);
}
