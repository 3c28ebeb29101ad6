/*
 * Checks how a document walks, numbers, rotates and rebalances its pages, and how it separates
 * content streams that pages share. Each test writes its objects as PDF text, loads them through a
 * small wrapper and compares the dictionaries returned with those looked up by object number.
 * Several files are deliberately broken, with loops, repeated kids or false counts, because the
 * walks must end and number pages by what the tree really holds. Page numbers start at 1 except in
 * GetPageFromRef.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "support/PDFFileText.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// /Length covers the data alone; the line break before endstream is not part of it.
std::string Stream(const std::string& Data, const std::string& Extra = "") {
  return "<< /Length " + std::to_string(Data.size()) + " " + Extra + " >>\nstream\n" + Data + "\nendstream";
}

// Keeps the load result beside the document, so that a test can assert it before using any page.
class Doc {
public:
  explicit Doc(const std::map<int32_t, std::string>& Objects) {
    Result = D.LoadFromString(MakePDFFileText(Objects), u"");
  }
  // Resolves the number through the structure's own lookup, so the pointer can be compared
  // directly with a page the document returns.
  TPDFDictionary* Obj(int32_t Num) {
    TPDFObject* Value = nullptr;
    D.Structure()->OnIndObjLookup(nullptr, Num, 0, Value);
    return As<TPDFDictionary>(Value);
  }
  // Makes a reference whether or not the object exists, which lets tests ask about missing numbers
  // such as 99.
  TPDFIndRef* Ref(int32_t Num) { return D.Structure()->NewIndirectRef(Num, 0); }

  TPDFDocument D;
  TYztLoadResult Result;
};

// Root 2 over nodes 3 and 4 of two pages each (5, 6 and 7, 8).
std::map<int32_t, std::string> NestedObjects() {
  // Page N is object N + 4. The root's rotation of 90 reaches each page but object 7, which sets
  // its own.
  return {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 /Rotate 90 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Kids [7 0 R 8 0 R] /Count 2 >>"},
          {5, "<< /Type /Page /Parent 3 0 R >>"},
          {6, "<< /Type /Page /Parent 3 0 R >>"},
          {7, "<< /Type /Page /Parent 4 0 R /Rotate 180 >>"},
          {8, "<< /Type /Page /Parent 4 0 R >>"}};
}

TEST(DocumentPages, WalksFlatAndNestedTreesInOrder) {
  Doc Flat({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
            {3, "<< /Type /Page /Parent 2 0 R >>"},
            {4, "<< /Type /Page /Parent 2 0 R >>"},
            {5, "<< /Type /Page /Parent 2 0 R >>"}});
  ASSERT_EQ(Flat.Result, lrOkay);
  EXPECT_EQ(Flat.D.FirstPage(), Flat.Obj(3));
  EXPECT_EQ(Flat.D.NextPage(Flat.Obj(3)), Flat.Obj(4));
  EXPECT_EQ(Flat.D.NextPage(Flat.Obj(4)), Flat.Obj(5));
  EXPECT_EQ(Flat.D.NextPage(Flat.Obj(5)), nullptr);

  Doc Nested(NestedObjects());
  ASSERT_EQ(Nested.Result, lrOkay);
  std::vector<int32_t> Order;
  // Going from 6 to 7 means climbing out of node 3 and down into node 4.
  for (TPDFDictionary* Page = Nested.D.FirstPage(); Page != nullptr; Page = Nested.D.NextPage(Page))
    Order.push_back(Page->IndObjNum());
  EXPECT_EQ(Order, (std::vector<int32_t>{5, 6, 7, 8}));
  for (int32_t N = 1; N <= 4; ++N) {
    EXPECT_EQ(Nested.D.FindPage(Nested.Ref(N + 4)), N);
    // This one counts from 0, and it also answers 0 for a reference that is no page, as the check
    // on 99 shows. FindPage keeps the two apart: 0 is no page, 1 the first.
    EXPECT_EQ(Nested.D.GetPageFromRef(Nested.Ref(N + 4)), N - 1);
    // The page tree asks the document for a tree that is not flat.
    EXPECT_EQ(Nested.D.PageTree()->FindPage(Nested.Ref(N + 4)), N);
  }
  // Object 3 is in the tree but is a node, not a page.
  EXPECT_EQ(Nested.D.FindPage(Nested.Ref(3)), 0);
  EXPECT_EQ(Nested.D.GetPageFromRef(Nested.Ref(99)), 0);
}

TEST(DocumentPages, InheritedRotationAndRotating) {
  Doc D(NestedObjects());
  TPDFPageTree* Tree = D.D.PageTree();
  // Page 1 is selected on opening and takes its 90 from the root, two levels up.
  EXPECT_EQ(D.D.PageRotation(), 90);
  Tree->SetPage(3);
  EXPECT_EQ(D.D.PageRotation(), 180);
  EXPECT_EQ(D.D.GetPageInheritedValue(D.Obj(8), "Rotate")->Output(), "90");
  EXPECT_EQ(D.D.GetPageInheritedValue(D.Obj(8), "Nothing"), nullptr);
  EXPECT_EQ(D.D.GetPageInheritedValue(nullptr, "Rotate"), nullptr);
  // Not a multiple of 90, so it is refused.
  EXPECT_FALSE(D.D.RotatePage(45));
  // The angle replaces the old one: 180 becomes -90, neither added up to 90 nor rewritten as 270.
  // It is stored on the page itself, so sibling pages keep what they inherit.
  EXPECT_TRUE(D.D.RotatePage(-90));
  EXPECT_EQ(D.Obj(7)->FindValueByKeyName("Rotate", false)->Output(), "-90");
  EXPECT_EQ(D.D.PageRotation(), -90);
}

TEST(DocumentPages, CyclesAndRepeatsEndTheWalks) {
  // Node 3 lists itself; page 5's parent chain loops; /Kids [6 6].
  Doc D({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 >>"},
         {3, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] /Count 1 >>"},
         {4, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 6 0 R] /Count 2 /Rotate 5 0 R >>"},
         {5, "<< /Type /Page /Parent 7 0 R >>"},
         {6, "<< /Type /Page /Parent 4 0 R >>"},
         {7, "<< /Type /Pages /Parent 5 0 R /Kids [5 0 R] >>"}});
  ASSERT_EQ(D.Result, lrOkay);
  // Node 3 holds no page, so the first page is node 4's, as qpdf lists it.
  EXPECT_EQ(D.D.FirstPage(), D.Obj(6));
  EXPECT_EQ(D.D.FirstPageFrom(D.Obj(4)), D.Obj(6));
  // The kid after the first 6 is 6 again, so the page is its own successor. A caller looping over
  // NextPage needs its own stop for such a file.
  EXPECT_EQ(D.D.NextPage(D.Obj(6)), D.Obj(6));
  // The climb goes from 5 to 7 and back to 5 without meeting another kid, and must notice the loop
  // to end.
  EXPECT_EQ(D.D.NextPage(D.Obj(5)), nullptr);
  EXPECT_EQ(D.D.GetPageInheritedValue(D.Obj(5), "Rotate"), nullptr);
  EXPECT_EQ(D.D.GetPageFromRef(D.Ref(5)), 0);
  // Neither page has /Contents, so there is nothing to split and the answer is false.
  EXPECT_FALSE(D.D.RemoveSharedLayers());
  // Node 3's /Count of 1 does not hold: pages are numbered as the tree holds them.
  EXPECT_EQ(D.D.FindPage(D.Ref(6)), 1);
}

// A walk that keeps the positions it learns answers as one that scans the
// /Kids arrays each time, repeats and loops included.
TEST(DocumentPages, NextPageWithKeptPositionsAnswersAsWithout) {
  // One nested tree, one flat list that repeats two pages, and one with loops.
  const std::vector<std::map<int32_t, std::string>> Files = {
      NestedObjects(),
      {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
       {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R 5 0 R 4 0 R] /Count 5 >>"},
       {3, "<< /Type /Page /Parent 2 0 R >>"},
       {4, "<< /Type /Page /Parent 2 0 R >>"},
       {5, "<< /Type /Page /Parent 2 0 R >>"}},
      {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
       {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 >>"},
       {3, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] /Count 1 >>"},
       {4, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 6 0 R] /Count 2 >>"},
       {5, "<< /Type /Page /Parent 7 0 R >>"},
       {6, "<< /Type /Page /Parent 4 0 R >>"},
       {7, "<< /Type /Pages /Parent 5 0 R /Kids [5 0 R] >>"}}};
  for (const auto& Objects : Files) {
    Doc D(Objects);
    ASSERT_EQ(D.Result, lrOkay);
    // One set of positions serves all calls on a document, so later calls meet what earlier ones
    // stored. It is made anew for each file, since the object numbers mean different things there.
    TPDFDocument::TKidsPositions Positions;
    // Every object is tried, the catalog and the tree nodes too, so both ways must also agree on
    // arguments that are not pages.
    for (const auto& [Number, Text] : Objects) {
      SCOPED_TRACE(Text);
      EXPECT_EQ(D.D.NextPage(D.Obj(Number), &Positions), D.D.NextPage(D.Obj(Number)));
    }
  }
}

TEST(DocumentPages, HugeCountAnswersAtOnce) {
  Doc D({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2000000000 >>"},
         {3, "<< /Type /Page /Parent 2 0 R >>"},
         {4, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1999999999 >>"},
         {5, "<< /Type /Page /Parent 4 0 R >>"}});
  ASSERT_EQ(D.Result, lrOkay);
  // Until the tree is rebuilt, the declared count is reported as it stands.
  EXPECT_EQ(D.D.PageCount(), 2000000000);
  EXPECT_EQ(D.D.FindPage(D.Ref(5)), 2);
  // The costly case: a search for a missing page must end with the kids that exist, not run up to
  // two thousand million.
  EXPECT_EQ(D.D.FindPage(D.Ref(9)), 0);
  // Rebuilding counts the pages actually reached, objects 3 and 5, and so corrects the total to 2.
  D.D.BalancePageTree();
  EXPECT_EQ(D.D.PageCount(), 2);
  EXPECT_EQ(D.D.PageTree()->GetPage(2), D.Obj(5));
}

// Page N is object 9 + N, and its content stream is object 39 + N.
TEST(DocumentPages, BalancingKeepsOrderAndSelection) {
  std::map<int32_t, std::string> Objects = {{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
  std::string Kids;
  for (int32_t N = 0; N < 25; ++N) {
    Objects[10 + N] = "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(40 + N) + " 0 R >>";
    Objects[40 + N] = Stream("page " + std::to_string(N + 1));
    Kids += std::to_string(10 + N) + " 0 R ";
  }
  Objects[2] = "<< /Type /Pages /Kids [" + Kids + "] /Count 25 /MediaBox [0 0 300 400] >>";
  Doc D(Objects);
  ASSERT_EQ(D.Result, lrOkay);
  D.D.PageTree()->SetPage(7);
  D.D.BalancePageTree();
  // Fetched again after balancing, so the checks run on the tree the document holds now.
  TPDFPageTree* Tree = D.D.PageTree();
  EXPECT_EQ(Tree->Page(), 7);
  // Page 7 is object 16, so the selection still names the same page and not just the same number.
  EXPECT_EQ(Tree->ThisPage(), D.Obj(16));
  ASSERT_EQ(Tree->PageCount(), 25);
  const TPDFArray* Root = Tree->KidsArray();
  ASSERT_NE(Root, nullptr);
  ASSERT_EQ(Root->Count(), 3);
  std::vector<int32_t> Sizes;
  for (int32_t I = 0; I < 3; ++I) Sizes.push_back(As<TPDFDictionary>(Root->GetItemFollowed(I))->IntValue("Count", 0));
  // Twenty-five pages are split into nodes of at most ten, filled from the front.
  EXPECT_EQ(Sizes, (std::vector<int32_t>{10, 10, 5}));
  for (int32_t N = 1; N <= 25; ++N) {
    EXPECT_EQ(Tree->GetPage(N), D.Obj(9 + N)) << N;
    EXPECT_EQ(D.D.FindPage(D.Ref(9 + N)), N) << N;
  }
  // The inherited box went down to the pages.
  Tree->SetPage(25);
  EXPECT_EQ(Tree->PageWidth(), 300.0);
}

// Object 6 serves three pages, as first of two streams, alone in an array, and as a direct
// reference; object 7 belongs to page 3 only.
TEST(DocumentPages, SharedContentStreamsAreSplit) {
  Doc D({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /Contents [6 0 R 7 0 R] >>"},
         {4, "<< /Type /Page /Parent 2 0 R /Contents [6 0 R] >>"},
         {5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>"},
         {6, Stream("shared")},
         {7, Stream("own")}});
  ASSERT_EQ(D.Result, lrOkay);
  EXPECT_TRUE(D.D.RemoveSharedLayers());
  std::vector<int32_t> Numbers;
  for (int32_t Page = 3; Page <= 5; ++Page) {
    TPDFObject* Contents = D.Obj(Page)->FindValueByKeyName("Contents", false);
    const auto* Array = As<TPDFArray>(Contents);
    // /Contents may be an array or a single reference, so both forms are reduced to the reference
    // of the first stream.
    const auto* First = As<TPDFIndRef>(Array != nullptr ? Array->GetItem(0) : Contents);
    ASSERT_NE(First, nullptr) << Page;
    Numbers.push_back(First->ObjNum);
    const auto* Copy = As<TPDFStream>(First->Obj());
    ASSERT_NE(Copy, nullptr) << Page;
    EXPECT_EQ(Copy->GetDecodedStream(), "shared") << Page;
    // The source stream has no /Filter, so finding one shows that the page's stream was written
    // anew, while its decoded data is unchanged.
    EXPECT_EQ(Copy->Dictionary()->FindValueByKeyName("Filter", false)->Output(), "/FlateDecode") << Page;
  }
  EXPECT_NE(Numbers[0], 6);
  EXPECT_NE(Numbers[0], Numbers[1]);
  EXPECT_NE(Numbers[1], Numbers[2]);
  // A second run finds nothing shared any more; true is returned only when something was split.
  EXPECT_FALSE(D.D.RemoveSharedLayers());
}

}  // namespace
