#include "syntax/trees/TWskTreeBalancer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StandInDocument.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

struct TFixture {
  StandInDocument Doc;
  TWskTreeBalancer Balancer;
  TFixture() {
    Balancer.Structure = &Doc.Structure();
    Balancer.OnNewIndObj = Doc.Structure().OnNewIndObj;
    Balancer.OnIndObjLookup = Doc.Structure().OnIndObjLookup;
  }
  // Pages 1 .. Count as objects 1 .. Count, under an old node 1000.
  std::vector<TPDFIndRef*> Pages(int32_t Count, const std::string& PageBody = "") {
    std::vector<TPDFIndRef*> Refs;
    for (int32_t I = 1; I <= Count; ++I) {
      Doc.SetObjectText(I, "<< /Type /Page /Parent 1000 0 R " + PageBody + " >>");
      Refs.push_back(Doc.Structure().NewIndirectRef(I, 0));
    }
    // The highest number is now 1000, so nodes added through the document start at 1001, clear of
    // the pages.
    Doc.SetObjectText(1000, "<< /Type /Pages /Count " + std::to_string(Count) + " >>");
    return Refs;
  }
  TPDFDictionary* Node(const TPDFIndRef* Ref) { return As<TPDFDictionary>(Doc.Lookup(Ref->ObjNum)); }
  TPDFDictionary* Node(int32_t Num) { return As<TPDFDictionary>(Doc.Lookup(Num)); }
};

// Joins the keys in their stored order, so a comparison checks that order as well as which entries
// exist.
std::string Keys(const TPDFDictionary* Dict) {
  std::string Out;
  for (const auto& Entry : Dict->Entries()) Out += Entry.Key->Output();
  return Out;
}

TEST(TWskTreeBalancerTest, OnePage) {
  TFixture F;
  TPDFIndRef* Root = F.Balancer.Balance(F.Pages(1), 10);
  ASSERT_NE(Root, nullptr);
  TPDFDictionary* Node = F.Node(Root);
  ASSERT_NE(Node, nullptr);
  EXPECT_EQ(Keys(Node), "/Kids/Count/Type");
  EXPECT_EQ(Node->FindValueByKeyName("Kids", false)->Output(), "[ 1 0 R ]");
  EXPECT_EQ(Node->IntValue("Count", -1), 1);
  EXPECT_EQ(Node->DictType(), "Pages");
  EXPECT_EQ(F.Node(1)->FindValueByKeyName("Parent", false)->Output(), Root->Output());
  EXPECT_EQ(Keys(F.Node(1)), "/Type/Parent");  // replaced in place
}

// At ten per node, 25 pages give leaves of 10, 10 and 5, and those three fit under one root.
TEST(TWskTreeBalancerTest, TwentyFivePages) {
  TFixture F;
  TPDFIndRef* Root = F.Balancer.Balance(F.Pages(25), 10);
  ASSERT_NE(Root, nullptr);
  TPDFDictionary* RootNode = F.Node(Root);
  EXPECT_EQ(RootNode->IntValue("Count", -1), 25);
  EXPECT_EQ(RootNode->FindIndexByKeyName("Parent"), -1);
  const auto* Kids = As<TPDFArray>(RootNode->FindValueByKeyName("Kids", false));
  ASSERT_NE(Kids, nullptr);
  ASSERT_EQ(Kids->Count(), 3);
  const int32_t Sizes[] = {10, 10, 5};
  // Page is not reset for each kid: the second leaf must start at 11 and the third at 21, which
  // shows that page order survives.
  int32_t Page = 1;
  for (int32_t K = 0; K < 3; ++K) {
    SCOPED_TRACE(K);
    const auto* KidRef = As<TPDFIndRef>(Kids->GetItem(K));
    ASSERT_NE(KidRef, nullptr);
    TPDFDictionary* Kid = F.Node(KidRef);
    EXPECT_EQ(Keys(Kid), "/Kids/Count/Type/Parent");
    EXPECT_EQ(Kid->IntValue("Count", -1), Sizes[K]);
    EXPECT_EQ(Kid->FindValueByKeyName("Parent", false)->Output(), Root->Output());
    const auto* PageRefs = As<TPDFArray>(Kid->FindValueByKeyName("Kids", false));
    ASSERT_EQ(PageRefs->Count(), Sizes[K]);
    for (int32_t I = 0; I < Sizes[K]; ++I, ++Page) {
      EXPECT_EQ(PageRefs->GetItem(I)->Output(), std::to_string(Page) + " 0 R");
      EXPECT_EQ(F.Node(Page)->FindValueByKeyName("Parent", false)->Output(), KidRef->Output());
    }
  }
}

TEST(TWskTreeBalancerTest, InheritedAttributesAreCopiedOntoPages) {
  TFixture F;
  F.Doc.SetObjectText(5, "<< /Font << >> >>");
  F.Doc.SetObjectText(1, "<< /Type /Page /Parent 1000 0 R /Rotate 90 >>");
  // The chain runs from page 1 to node 1000 to node 1001. The page's own /Rotate 90 beats 180, the
  // nearer /MediaBox beats [0 0 1 1], and /Resources comes from 1001. /CropBox refers to object 6,
  // which was never set, and the page is expected to get no such key.
  F.Doc.SetObjectText(1000, "<< /Type /Pages /Parent 1001 0 R /MediaBox [0 0 595 842] /Rotate 180 >>");
  F.Doc.SetObjectText(1001, "<< /Type /Pages /Resources 5 0 R /MediaBox [0 0 1 1] /CropBox 6 0 R >>");
  TPDFObject* Resources = F.Doc.Lookup(5);
  F.Balancer.Balance({F.Doc.Structure().NewIndirectRef(1, 0)}, 10);
  TPDFDictionary* Page = F.Node(1);
  EXPECT_EQ(Keys(Page), "/Type/Parent/Rotate/Resources/MediaBox");
  EXPECT_EQ(Page->FindValueByKeyName("Resources", false), Resources);  // the object itself, not 5 0 R
  EXPECT_EQ(Page->FindValueByKeyName("MediaBox", false)->Output(), "[ 0 0 595 842 ]");
  EXPECT_EQ(Page->IntValue("Rotate", 0), 90);
}

TEST(TWskTreeBalancerTest, OddInputsEnd) {
  TFixture F;
  EXPECT_EQ(F.Balancer.Balance({}, 10), nullptr);
  // A cyclic old /Parent chain, a kid that is no dictionary and a node size
  // too small to shrink a level.
  F.Doc.SetObjectText(1, "<< /Type /Page /Parent 2 0 R >>");
  F.Doc.SetObjectText(2, "<< /Type /Pages /Parent 3 0 R >>");
  // Objects 2 and 3 name each other as parent, so a climb that only stopped at a missing /Parent
  // would not end.
  F.Doc.SetObjectText(3, "<< /Type /Pages /Parent 2 0 R >>");
  F.Doc.SetObjectText(4, "[ 1 2 3 ]");
  TPDFStructure& A = F.Doc.Structure();
  // Object 4 is an array and object 9 was given no text, yet both references still count, which
  // makes /Count 3.
  TPDFIndRef* Root = F.Balancer.Balance({A.NewIndirectRef(1, 0), A.NewIndirectRef(4, 0), A.NewIndirectRef(9, 0)}, 1);
  ASSERT_NE(Root, nullptr);
  EXPECT_EQ(F.Node(Root)->IntValue("Count", -1), 3);
  EXPECT_EQ(F.Doc.Lookup(4)->Output(), "[ 1 2 3 ]");
  EXPECT_EQ(F.Node(1)->FindIndexByKeyName("MediaBox"), -1);
}

}  // namespace
