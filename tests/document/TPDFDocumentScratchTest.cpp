#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "document/TPDFPageTree.h"
#include "support/PDFFileText.h"
#include "interactive/TPDFAnnots.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFScratchSpan.h"
#include "syntax/objects/TPDFStructure.h"

// Scratch spans over a document's arena: what the span parsed and added is
// forgotten with it, unless something older kept hold of it.

namespace {

std::string Stream(const std::string& Data) {
  return "<< /Length " + std::to_string(Data.size()) + " >>\nstream\n" + Data + "\nendstream";
}

// Three pages; page 2 has an indirect /Contents and an annotation.
std::map<int32_t, std::string> ThreePages() {
  return {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"},
          {4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [7 0 R] /Resources << /Font << >> >> >>"},
          {5, "<< /Type /Page /Parent 2 0 R >>"},
          {6, Stream("0 0 m")},
          {7, "<< /Type /Annot /Subtype /Link /A << /S /URI /URI (u) >> >>"}};
}

class DocumentScratch : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(D.LoadFromString(MakePDFFileText(ThreePages()), u""), lrOkay); }
  TPDFStructure& Arena() { return *D.Structure(); }
  TPDFDictionary* Obj(int32_t Num) {
    TPDFObject* Value = nullptr;
    Arena().OnIndObjLookup(nullptr, Num, 0, Value);
    return As<TPDFDictionary>(Value);
  }
  TPDFDocument D;
};

TEST_F(DocumentScratch, SelectingAPageInASpanIsUndoneWhole) {
  TPDFPageTree& Tree = *D.PageTree();
  const int32_t Objects = Arena().ObjectCount();
  const int32_t Records = D.GetObjCount();
  const int32_t MaxObjNum = D.MaxObjNum();
  const std::string Trailer = D.Trailer()->Output();
  {
    TPDFScratchSpan Span(Arena());
    Tree.SetPage(2);  // parses pages, contents and annotations, adds a layer
    ASSERT_EQ(Tree.Page(), 2);
    ASSERT_GT(D.GetObjCount(), Records);
    EXPECT_TRUE(Span.Release());
  }
  EXPECT_EQ(Arena().ObjectCount(), Objects);
  EXPECT_EQ(D.GetObjCount(), Records);
  EXPECT_EQ(D.MaxObjNum(), MaxObjNum);
  EXPECT_EQ(D.Trailer()->Output(), Trailer);
  for (const int32_t Num : {4, 6, 7}) EXPECT_FALSE(D.FindObj(Num)->Decoded()) << Num;
  // Nothing is left selected; the page reads as it did, and selects again.
  EXPECT_EQ(Tree.ThisPage(), nullptr);
  EXPECT_EQ(Tree.Page(), 2);
  ASSERT_NE(Obj(4), nullptr);
  EXPECT_NE(As<TPDFIndRef>(Obj(4)->FindValueByKeyName("Contents", false)), nullptr);  // no layer array
  Tree.SetPage(2);
  EXPECT_EQ(Tree.ThisPage(), Obj(4));
  EXPECT_EQ(Tree.Annots()->Count(), 1);
}

TEST(DocumentScratchKept, WhatOlderStateTookInIsKept) {
  const struct {
    const char* Name;
    void (*Act)(TPDFDocument&);
  } Cases[] = {
      // Page 1 was selected on opening: its dictionary is older than the span.
      {"OlderPageEdited",
       [](TPDFDocument& Doc) { Doc.PageTree()->GetPage(1)->Add("X", Doc.Structure()->NewNumeric(1)); }},
      {"FontMade", [](TPDFDocument& Doc) { Doc.NewStdFont(sfHelvetica); }},
      {"RecordDeleted", [](TPDFDocument& Doc) { Doc.DeleteIndObj(5, 0); }},
  };
  for (const auto& C : Cases) {
    TPDFDocument D;
    ASSERT_EQ(D.LoadFromString(MakePDFFileText(ThreePages()), u""), lrOkay);
    const int32_t Objects = D.Structure()->ObjectCount();
    TPDFScratchSpan Span(*D.Structure());
    D.PageTree()->SetPage(2);
    C.Act(D);
    EXPECT_FALSE(Span.Release()) << C.Name;
    EXPECT_GT(D.Structure()->ObjectCount(), Objects) << C.Name;
    ASSERT_NE(D.PageTree()->ThisPage(), nullptr) << C.Name;
    EXPECT_TRUE(D.FindObj(4)->Decoded()) << C.Name;
    EXPECT_EQ(D.PageTree()->Annots()->Count(), 1) << C.Name;
  }
}

}  // namespace
