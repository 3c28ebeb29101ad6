// The fonts FindFonts finds in the corpus against an outside reference: the
// rows of pdffonts (poppler-utils) for every corpus file it reads, kept in
// fixtures/pdffonts.tsv. Each simple font pdffonts lists must be in the font
// list under its object number with the same name and embedded flag; each
// Type 0 font must be there as its descendant, with the descendant's
// /BaseFont and pdffonts' embedded flag. Where the font model's own rules
// differ from pdffonts, the difference is named below and counted, not failed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "document/TPDFDocument.h"
#include "document/TPDFFont.h"
#include "support/TestFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

struct TReferenceRow {
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  bool Embedded = false;
  bool CID = false;
  std::string Name;
};

std::map<std::string, std::vector<TReferenceRow>> ReadReference() {
  std::map<std::string, std::vector<TReferenceRow>> Files;
  std::ifstream In(std::string(ENGINE_FIXTURE_DIR) + "/pdffonts.tsv", std::ios::binary);
  std::string Line;
  while (std::getline(In, Line)) {
    if (Line.empty() || Line[0] == '#') continue;
    std::vector<std::string> Fields;
    std::stringstream S(Line);
    std::string Field;
    while (std::getline(S, Field, '\t')) Fields.push_back(Field);
    if (Fields.size() < 5) continue;
    TReferenceRow Row;
    // A direct font dictionary has no object number ("-").
    Row.ObjNum = Fields[1] == "-" ? -1 : std::stoi(Fields[1]);
    Row.GenNum = Fields[2] == "-" ? -1 : std::stoi(Fields[2]);
    Row.Embedded = Fields[3] == "yes";
    Row.CID = Fields[4] == "1";
    Row.Name = Fields.size() > 5 ? Fields[5] : std::string();
    if (Row.Name == "[none]") Row.Name.clear();
    Files[Fields[0]].push_back(Row);
  }
  return Files;
}

const TPDFFont* FontOf(const TPDFDocument& Doc, int32_t ObjNum) {
  for (int32_t I = 0; I < Doc.GetFontCount(); ++I) {
    const TPDFFont* Font = Doc.GetFont(I);
    if (Font->IndRef() != nullptr && Font->IndRef()->ObjNum == ObjNum) return Font;
  }
  return nullptr;
}

TEST(DocumentFontsCorpus, FontsAgreeWithTheOutsideReference) {
  const auto Files = ReadReference();
  ASSERT_GT(Files.size(), 100u);
  std::map<std::string, int32_t> Differences;
  int32_t Compared = 0;
  for (const auto& [File, Rows] : Files) {
    if (!InCorpusSample(File)) continue;
    const std::string Bytes = ReadCorpusFile(File);
    if (Bytes.empty()) continue;
    TPDFDocument Doc;
    if (Doc.LoadFromString(Bytes, u"") != lrOkay) {
      ++Differences["file does not open here (opening, not fonts)"];
      std::cout << "  not opened: " << File << "\n";
      continue;
    }
    Doc.FindFonts();
    for (const TReferenceRow& Row : Rows) {
      if (Row.ObjNum < 0) {
        // Only indirect objects are scanned for fonts.
        ++Differences["direct font dictionary"];
        continue;
      }
      auto* Dict = As<TPDFDictionary>(Doc.Structure()->NewIndirectRef(Row.ObjNum, Row.GenNum)->Obj());
      if (Dict == nullptr) {
        ++Differences["listed object is no dictionary here"];
        continue;
      }
      // Only dictionaries whose /Type is /Font are font dictionaries.
      if (Dict->GetNameFor("Type", "") != "Font") {
        ++Differences["dictionary without /Type /Font"];
        continue;
      }
      int32_t ObjNum = Row.ObjNum;
      std::string Name = Row.Name;
      if (Row.CID) {
        const TPDFArray* Descendants = Dict->GetArrayFor("DescendantFonts");
        const TPDFIndRef* Ref = Descendants != nullptr ? As<TPDFIndRef>(Descendants->GetItem(0)) : nullptr;
        const TPDFDictionary* Descendant = Ref != nullptr ? As<TPDFDictionary>(Ref->Obj()) : nullptr;
        if (Descendant == nullptr) {
          // Direct descendants are not indirect objects, so the scan cannot meet them.
          ++Differences["descendant is a direct object"];
          continue;
        }
        if (Descendant->GetNameFor("Type", "") != "Font") {
          ++Differences["descendant without /Type /Font"];
          continue;
        }
        ObjNum = Ref->ObjNum;
        Name = Descendant->GetNameFor("BaseFont", "");
      }
      const TPDFFont* Font = FontOf(Doc, ObjNum);
      ++Compared;
      ASSERT_NE(Font, nullptr) << File << " object " << ObjNum;
      EXPECT_EQ(Font->FontName(), Name) << File << " object " << ObjNum;
      if (Font->IsEmbedded() != Row.Embedded) {
        // A Type 3 font draws its glyphs itself: pdffonts calls it embedded,
        // the font model only looks for a program in the descriptor.
        if (Font->FontType() == TPDFFontType::ftType3) {
          ++Differences["Type 3 font: embedded for pdffonts, not for the descriptor test"];
          continue;
        }
        ADD_FAILURE() << File << " object " << ObjNum << " embedded " << Font->IsEmbedded();
      }
    }
  }
  EXPECT_GT(Compared, FullCorpus() ? 300 : 0);
  for (const auto& [What, Count] : Differences) std::cout << "  difference: " << What << ": " << Count << "\n";
}

}  // namespace
