/*
 * Checks how TWskTreeBalancer builds a new page tree from a flat list of page references and a
 * node size. Balance groups the pages under new nodes, points their /Parent at those nodes and
 * returns a reference to the root. Attributes that pages inherited from their old parents have to
 * be copied onto them, as the new nodes do not carry them. The tests therefore set up the old
 * parents first, balance, and then read the pages and nodes back through the document.
 */
#include "syntax/trees/TWskTreeBalancer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StandInDocument.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

struct TFixture {
  StandInDocument Doc;
  TWskTreeBalancer Balancer;
  TFixture() {
    // The balancer works in the document's structure and through the same hooks, so the nodes it
    // creates can be looked up in Doc by number.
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
    Doc.SetObjectText(1000, "<< /Type /Pages /Count " + std::to_string(Count) + " >>");
    return Refs;
  }
  TPDFDictionary* Node(const TPDFIndRef* Ref) { return As<TPDFDictionary>(Doc.Lookup(Ref->ObjNum)); }
  TPDFDictionary* Node(int32_t Num) { return As<TPDFDictionary>(Doc.Lookup(Num)); }
};

// The keys are joined in their stored order, so a comparison catches a wrong order, an extra key
// or a doubled one.
std::string Keys(const TPDFDictionary* Dict) {
  std::string Out;
  for (const auto& Entry : Dict->Entries()) Out += Entry.Key->Output();
  return Out;
}

TEST(TWskTreeBalancerTest, OnePage) {
  TFixture F;
  // Even a single page gets a node above it, so the returned reference names a /Pages node and not
  // the page.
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

TEST(TWskTreeBalancerTest, TwentyFivePages) {
  TFixture F;
  TPDFIndRef* Root = F.Balancer.Balance(F.Pages(25), 10);
  ASSERT_NE(Root, nullptr);
  TPDFDictionary* RootNode = F.Node(Root);
  EXPECT_EQ(RootNode->IntValue("Count", -1), 25);
  // An index of -1 means the key is absent, as a root must have no parent.
  EXPECT_EQ(RootNode->FindIndexByKeyName("Parent"), -1);
  const auto* Kids = As<TPDFArray>(RootNode->FindValueByKeyName("Kids", false));
  ASSERT_NE(Kids, nullptr);
  ASSERT_EQ(Kids->Count(), 3);
  // Nodes are filled in order and the last takes the rest: 25 pages in tens give 10, 10 and 5.
  // Three nodes fit under one root, so there is no further level.
  const int32_t Sizes[] = {10, 10, 5};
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
    // Page runs on across the kids, so the second node must start at 11 and the third at 21. That
    // checks the page order of the whole tree, and each page's /Parent must name the node that
    // lists it.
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
  F.Doc.SetObjectText(1000, "<< /Type /Pages /Parent 1001 0 R /MediaBox [0 0 595 842] /Rotate 180 >>");
  F.Doc.SetObjectText(1001, "<< /Type /Pages /Resources 5 0 R /MediaBox [0 0 1 1] /CropBox 6 0 R >>");
  F.Balancer.Balance({F.Doc.Structure().NewIndirectRef(1, 0)}, 10);
  TPDFDictionary* Page = F.Node(1);
  // The nearest value wins. The page's own /Rotate 90 stands against 180, /MediaBox comes from
  // 1000 rather than 1001, and /Resources is found only at 1001. The /CropBox reference names no
  // object, and no such key reaches the page.
  EXPECT_EQ(Keys(Page), "/Type/Parent/Rotate/Resources/MediaBox");
  EXPECT_EQ(Page->FindValueByKeyName("Resources", false)->Output(), "5 0 R");
  EXPECT_EQ(Page->FindValueByKeyName("MediaBox", false)->Output(), "[ 0 0 595 842 ]");
  EXPECT_EQ(Page->IntValue("Rotate", 0), 90);
}

TEST(TWskTreeBalancerTest, PagesShareNoDirectObjectAfterBalancing) {
  TFixture F;
  const std::vector<TPDFIndRef*> Pages = F.Pages(2);
  // Replaces the text of the old parent that Pages has set, this time with attributes to inherit.
  // This has to come before Balance, which reads them.
  F.Doc.SetObjectText(1000, "<< /Type /Pages /Count 2 /MediaBox [0 0 612 792] /Resources 5 0 R >>");
  F.Doc.SetObjectText(5, "<< /Font << >> >>");
  F.Balancer.Balance(Pages, 10);
  TPDFDictionary* One = F.Node(1);
  TPDFDictionary* Two = F.Node(2);
  auto* BoxOne = As<TPDFArray>(One->FindValueByKeyName("MediaBox", false));
  auto* BoxTwo = As<TPDFArray>(Two->FindValueByKeyName("MediaBox", false));
  ASSERT_NE(BoxOne, nullptr);
  ASSERT_NE(BoxTwo, nullptr);
  // Equal content is not enough: a shared array would let a change to one page alter the other, or
  // the old parent.
  EXPECT_NE(BoxOne, BoxTwo);
  EXPECT_NE(BoxOne, As<TPDFArray>(F.Node(1000)->FindValueByKeyName("MediaBox", false)));
  // Item 2 is the 612 of the box. Changing it on the first page must leave the second page's box
  // as it was.
  As<TPDFNumeric>(BoxOne->GetItem(2))->SetTo(100);
  EXPECT_EQ(BoxTwo->Output(), "[ 0 0 612 792 ]");
  // The indirect value is referred to, by a reference of each page's own.
  TPDFObject* ResOne = One->FindValueByKeyName("Resources", false);
  TPDFObject* ResTwo = Two->FindValueByKeyName("Resources", false);
  ASSERT_NE(As<TPDFIndRef>(ResOne), nullptr);
  EXPECT_NE(ResOne, ResTwo);
  EXPECT_EQ(ResTwo->Output(), "5 0 R");
}

TEST(TWskTreeBalancerTest, ParentsPointingAtEachOthersPagesStayWritable) {
  // Old parents whose /Resources are each other's pages: copied as objects,
  // the pages would hold each other directly and writing them would never end.
  TFixture F;
  F.Doc.SetObjectText(1, "<< /Type /Page /Parent 1000 0 R >>");
  F.Doc.SetObjectText(2, "<< /Type /Page /Parent 1001 0 R >>");
  F.Doc.SetObjectText(1000, "<< /Type /Pages /Resources 2 0 R >>");
  F.Doc.SetObjectText(1001, "<< /Type /Pages /Resources 1 0 R >>");
  TPDFStructure& A = F.Doc.Structure();
  F.Balancer.Balance({A.NewIndirectRef(1, 0), A.NewIndirectRef(2, 0)}, 10);
  EXPECT_EQ(F.Node(1)->FindValueByKeyName("Resources", false)->Output(), "2 0 R");
  EXPECT_EQ(F.Node(2)->FindValueByKeyName("Resources", false)->Output(), "1 0 R");
  // A reference is written in a few characters, so the bound leaves ample room for a page that
  // only refers to the other.
  EXPECT_LT(F.Node(1)->Output().size(), 200u);
}

TEST(TWskTreeBalancerTest, OddInputsEnd) {
  TFixture F;
  // An empty list gives null instead of a root without kids, so callers have to check the result.
  EXPECT_EQ(F.Balancer.Balance({}, 10), nullptr);
  // A cyclic old /Parent chain, a kid that is no dictionary and a node size
  // too small to shrink a level.
  F.Doc.SetObjectText(1, "<< /Type /Page /Parent 2 0 R >>");
  F.Doc.SetObjectText(2, "<< /Type /Pages /Parent 3 0 R >>");
  F.Doc.SetObjectText(3, "<< /Type /Pages /Parent 2 0 R >>");
  F.Doc.SetObjectText(4, "[ 1 2 3 ]");
  TPDFStructure& A = F.Doc.Structure();
  // Groups of one would turn three references into three nodes, and those into three more, without
  // reaching a single root. The third reference, 9 0 R, names no object.
  TPDFIndRef* Root = F.Balancer.Balance({A.NewIndirectRef(1, 0), A.NewIndirectRef(4, 0), A.NewIndirectRef(9, 0)}, 1);
  ASSERT_NE(Root, nullptr);
  // The count is taken from the references given, so the array and the missing object are counted
  // as well.
  EXPECT_EQ(F.Node(Root)->IntValue("Count", -1), 3);
  // Something that is no dictionary cannot take a /Parent and has to stay as it was.
  EXPECT_EQ(F.Doc.Lookup(4)->Output(), "[ 1 2 3 ]");
  // Neither 2 nor 3 has a /MediaBox, so the search round their cycle ends with nothing to copy.
  EXPECT_EQ(F.Node(1)->FindIndexByKeyName("MediaBox"), -1);
}

}  // namespace
