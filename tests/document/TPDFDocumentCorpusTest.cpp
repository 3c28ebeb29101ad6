#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "support/OutsideTools.h"
#include "support/TestFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

// Every real file opens or fails cleanly; where an outside tool finds a file
// sound, the cross-reference entries and the trailer agree with it. The tool
// is only a reference here.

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
  EXPECT_GT(Opened, 250);
}

TEST(TPDFDocumentCorpus, TablesAndTrailersAgreeWithAnOutsideReference) {
  if (!ToolWorks("qpdf --version")) GTEST_SKIP() << "qpdf is not installed";
  const auto Passwords = CorpusPasswords();
  const std::regex Uncompressed(R"(^(\d+)/(\d+): uncompressed; offset = (\d+)$)");
  const std::regex Compressed(R"(^(\d+)/(\d+): compressed; stream = (\d+), index = (\d+)$)");
  int32_t Compared = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    SCOPED_TRACE(Entry.Name);
    const auto Known = Passwords.find(Entry.Name);
    const std::string Password = Known != Passwords.end() ? Known->second.User : "";
    const std::string Args = (Password.empty() ? "" : "--password=" + ShellQuoted(Password) + " ") + ShellQuoted(CorpusPath(Entry.Name));
    if (RunTool("qpdf --check " + Args).Status != 0) continue;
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
    std::istringstream Lines(RunTool("qpdf --show-xref " + Args).Output);
    std::string Line;
    while (std::getline(Lines, Line)) {
      std::smatch M;
      const bool IsOffset = std::regex_match(Line, M, Uncompressed);
      if (!IsOffset && !std::regex_match(Line, M, Compressed)) continue;
      const int32_t ObjNum = std::stoi(M[1]);
      const auto It = Ours.find(ObjNum);
      if (It == Ours.end()) {
        ADD_FAILURE() << "missing entry: " << Line;
        continue;
      }
      const TPDFXRefEntry& E = *It->second;
      if (IsOffset) {
        EXPECT_FALSE(E.Compact) << Line;
        EXPECT_EQ(E.GenNum, std::stoi(M[2])) << Line;
        EXPECT_EQ(E.ObjPos, std::stoll(M[3])) << Line;
      } else {
        EXPECT_TRUE(E.Compact) << Line;
        EXPECT_EQ(E.ObjStrNum, std::stoi(M[3])) << Line;
        EXPECT_EQ(E.ObjStrIndex, std::stoi(M[4])) << Line;
      }
    }
    TPDFStructure Arena;
    TPDFDictionary* Theirs = As<TPDFDictionary>(Arena.Decode(RunTool("qpdf --show-object=trailer " + Args).Output));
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
  EXPECT_GT(Compared, 150);
}
