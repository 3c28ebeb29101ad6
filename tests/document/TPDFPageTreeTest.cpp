#include "document/TPDFPageTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/TPDFPainter.h"
#include "interactive/TPDFAnnots.h"
#include "support/StandInDocument.h"
#include "syntax/filters/Flate.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// Writes the object text of a stream. /Length is the byte count of Data, so compressed bytes can
// be passed as they are, and Extra goes into the dictionary, for a filter or the layer marker.
std::string StreamText(const std::string& Data, const std::string& Extra = "") {
  return "<< /Length " + std::to_string(Data.size()) + " " + Extra + " >>\nstream\n" + Data + "\nendstream";
}

// A document of numbered objects with its page tree over object 1; the page
// tree asks the tree walk for page numbers, as the document binds it.
class PageTreeDoc {
public:
  explicit PageTreeDoc(const std::vector<std::pair<int32_t, std::string>>& Objects) {
    for (const auto& [Num, Text] : Objects) Doc.SetObjectText(Num, Text);
  }
  TPDFPageTree& Open(int32_t Root = 1) {
    Tree = std::make_unique<TPDFPageTree>(As<TPDFDictionary>(Doc.Lookup(Root)));
    // The callback captures this, so a PageTreeDoc must stay where it is once Open has run.
    // FlatTree and NestedTree return theirs before that.
    Tree->OnFindPage = [this](TPDFIndRef* Ref) { return Tree->FindPageInTree(Ref); };
    // The constructor has already selected page 1, but before OnFindPage was set; this selects it
    // again with the callback in place.
    Tree->SetPage(1);
    return *Tree;
  }
  TPDFDictionary* Dict(int32_t Num) { return As<TPDFDictionary>(Doc.Lookup(Num)); }
  TPDFStream* Stream(int32_t Num) { return As<TPDFStream>(Doc.Lookup(Num)); }
  TPDFIndRef* Ref(int32_t Num) { return Doc.Structure().NewIndirectRef(Num, 0); }
  // Prints an entry as it is written in the dictionary: passing false leaves a reference
  // unresolved, so the text is "3 0 R" and not the object behind it. A missing key gives "-".
  std::string Out(int32_t Num, const std::string& Key) {
    const TPDFObject* Value = Dict(Num)->FindValueByKeyName(Key, false);
    return Value != nullptr ? Value->Output() : "-";
  }

  // Doc is declared before Tree so that it is destroyed after it; the tree points into the objects
  // Doc holds.
  StandInDocument Doc;
  std::unique_ptr<TPDFPageTree> Tree;
};

// Three pages in one /Kids array, each with one content stream.
PageTreeDoc FlatTree() {
  // Page N is object N + 1 and its content is object N + 11, which the tests use to compute what
  // they expect.
  return PageTreeDoc({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R 4 0 R] /Count 3 /MediaBox [0 0 595 842] >>"},
                      {2, "<< /Type /Page /Parent 1 0 R /Contents 12 0 R >>"},
                      {3, "<< /Type /Page /Parent 1 0 R /Contents 13 0 R >>"},
                      {4, "<< /Type /Page /Parent 1 0 R /Contents 14 0 R >>"},
                      {12, StreamText("c1")},
                      {13, StreamText("c2")},
                      {14, StreamText("c3")}});
}

// Two inner nodes of two pages each.
PageTreeDoc NestedTree() {
  // Page N is object N + 3. Object 4 alone has a /MediaBox, and the root has none to inherit.
  return PageTreeDoc({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 4 >>"},
                      {2, "<< /Type /Pages /Parent 1 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"},
                      {3, "<< /Type /Pages /Parent 1 0 R /Kids [6 0 R 7 0 R] /Count 2 >>"},
                      {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] >>"},
                      {5, "<< /Type /Page /Parent 2 0 R >>"},
                      {6, "<< /Type /Page /Parent 3 0 R >>"},
                      {7, "<< /Type /Page /Parent 3 0 R >>"}});
}

TEST(PageTreeLookup, FlatAndNestedTreesFindEachPage) {
  PageTreeDoc Flat = FlatTree();
  TPDFPageTree& F = Flat.Open();
  EXPECT_EQ(F.PageCount(), 3);
  for (int32_t N = 1; N <= 3; ++N) EXPECT_EQ(F.GetPage(N), Flat.Dict(N + 1)) << N;
  EXPECT_EQ(F.GetPage(0), nullptr);
  EXPECT_EQ(F.GetPage(4), nullptr);
  // Page numbers start at 1, so 0 is free to mean that the reference is no page of this tree. An
  // inner node, such as object 2 of the nested tree below, also answers 0.
  EXPECT_EQ(F.FindPage(Flat.Ref(3)), 2);
  EXPECT_EQ(F.FindPage(Flat.Ref(9)), 0);

  PageTreeDoc Nested = NestedTree();
  TPDFPageTree& T = Nested.Open();
  EXPECT_EQ(T.PageCount(), 4);
  for (int32_t N = 1; N <= 4; ++N) {
    EXPECT_EQ(T.GetPage(N), Nested.Dict(N + 3)) << N;
    EXPECT_EQ(T.GetPageRef(N)->ObjNum, N + 3) << N;
    EXPECT_EQ(T.FindPage(Nested.Ref(N + 3)), N) << N;
  }
  // GetPage moves ParentNode to the parent of the page it looked up, here node 3, although page 1
  // stays selected. Code that needs the parent of the selected page cannot rely on ParentNode
  // after such a call.
  EXPECT_EQ(T.GetPage(3), Nested.Dict(6));
  EXPECT_EQ(T.ParentNode(), Nested.Dict(3));
  EXPECT_EQ(T.FindPage(Nested.Ref(2)), 0);
  // The selected page's lookup state comes back after GetPageRef.
  EXPECT_EQ(T.Page(), 1);
  EXPECT_EQ(T.ParentNode(), Nested.Dict(3));
  // Page 3 hangs below node 3, yet ParentNode is node 2 afterwards, the parent of selected page 1.
  T.GetPageRef(3);
  EXPECT_EQ(T.ParentNode(), Nested.Dict(2));
}

TEST(PageTreeLookup, CountSkipsWholeSubtrees) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 4 >>"},
                 {2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>"},
                 {3, "<< /Type /Pages /Kids [6 0 R 7 0 R] /Count 2 >>"},
                 {4, "<< /Type /Page >>"},
                 {5, "<< /Type /Page >>"},
                 {6, "<< /Type /Page >>"},
                 {7, "<< /Type /Page >>"}});
  TPDFPageTree Tree(D.Dict(1));
  // The constructor looks objects up as well, since it selects page 1, so the calls are counted
  // from here.
  const int32_t Before = D.Doc.LookupCalls();
  const TPDFDictionary* Page = Tree.GetPage(3);
  // Nodes 2 and 3, and node 3's kids 6 and 7, whose claims are checked
  // against its /Count: the first subtree's kids are not looked at.
  EXPECT_EQ(D.Doc.LookupCalls() - Before, 5);
  // Dict goes through Lookup too, which is why this comparison waits until the calls have been
  // counted.
  EXPECT_EQ(Page, D.Dict(6));
}

TEST(PageTreeLookup, MissingKidBecomesAPlaceholderPage) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 3 >>"},
                 {2, "<< /Type /Pages /Parent 1 0 R /Kids [4 0 R 40 0 R 5 0 R] /Count 3 >>"},
                 {4, "<< /Type /Page >>"},
                 {5, "<< /Type /Page >>"}});
  TPDFPageTree& T = D.Open();
  // Page 2 is the existing page behind the missing kid.
  EXPECT_EQ(T.GetPage(2), D.Dict(5));
  // The lookup has changed the tree: entry 1 of /Kids now refers to a new page object instead of
  // 40 0 R. The first answer for page 2 was still object 5; from the next call on, object 5 is
  // page 3.
  const std::string Kids = D.Out(2, "Kids");
  EXPECT_EQ(Kids.find("40 0 R"), std::string::npos) << Kids;
  const TPDFIndRef* Placeholder = As<TPDFIndRef>(D.Dict(2)->GetArrayFor("Kids")->GetItem(1));
  ASSERT_NE(Placeholder, nullptr);
  const TPDFDictionary* Page = As<TPDFDictionary>(Placeholder->Obj());
  ASSERT_NE(Page, nullptr);
  EXPECT_EQ(Page->DictType(), "Page");
  EXPECT_EQ(Page->GetArrayFor("MediaBox")->Output(), "[ 0 0 612 792 ]");
  EXPECT_EQ(As<TPDFIndRef>(Page->FindValueByKeyName("Parent", false))->ObjNum, 2);
  // From now on the placeholder counts as page 2, and the page map knows it.
  EXPECT_EQ(T.GetPage(2), Page);
  EXPECT_EQ(T.GetPage(3), D.Dict(5));
  EXPECT_EQ(T.FindPage(D.Ref(5)), 3);
  EXPECT_EQ(T.FindPage(D.Ref(Placeholder->ObjNum)), 2);
}

// Object 6 is a /Template and not a page, so unlike in the test above no real page follows the
// missing kid that could answer for page 2.
TEST(PageTreeLookup, PlaceholderAnswerIsNamedByItsOwnEntry) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 2 >>"},
                 {2, "<< /Type /Pages /Parent 1 0 R /Kids [4 0 R 40 0 R 6 0 R] /Count 2 >>"},
                 {4, "<< /Type /Page >>"},
                 {6, "<< /Type /Template >>"}});
  TPDFPageTree& T = D.Open();
  // Page 2 does not exist: the placeholder made for it is the answer, and
  // its entry (not the last one visited) is the page's reference.
  const TPDFIndRef* Ref = T.GetPageRef(2);
  ASSERT_NE(Ref, nullptr);
  EXPECT_NE(Ref->ObjNum, 40);
  EXPECT_NE(Ref->ObjNum, 6);
  ASSERT_NE(Ref->Obj(), nullptr);
  EXPECT_EQ(Ref->Obj(), T.GetPage(2));
  // The reference is built afresh from the object number, so FindPage has to match by number and
  // not by pointer.
  EXPECT_EQ(T.FindPage(D.Doc.Structure().NewIndirectRef(Ref->ObjNum, 0)), 2);
}

// The root claims 6 pages, but object 4 is the one page that can be reached. A node met again on
// the way down adds nothing, so pages 2 to 6 are null although they lie within PageCount; callers
// have to expect that.
TEST(PageTreeLookup, CyclicTreesEnd) {
  // An inner node lists the root, and one lists itself.
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 6 >>"},
                 {2, "<< /Type /Pages /Kids [1 0 R 2 0 R 4 0 R] /Count 5 >>"},
                 {3, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                 {4, "<< /Type /Page /Parent 5 0 R >>"},
                 {5, "<< /Type /Pages /Parent 4 0 R >>"}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.PageCount(), 6);
  EXPECT_EQ(T.GetPage(1), D.Dict(4));
  for (int32_t N = 2; N <= 6; ++N) EXPECT_EQ(T.GetPage(N), nullptr) << N;
  EXPECT_EQ(T.FindPage(D.Ref(4)), 1);
  // The /Parent chain 4 -> 5 -> 4 has no box: the default size.
  EXPECT_EQ(T.PageWidth(), 612.0);
}

// A page listed twice has two numbers but one object. Going from number to page, both numbers
// work; going from reference to number, the first one is the answer. In the second tree object 4
// is page 2 and page 4, and FindPage says 2.
TEST(PageTreeLookup, RepeatedKidIsEveryPageItStandsFor) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 2 0 R] /Count 2 >>"}, {2, "<< /Type /Page >>"}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.GetPage(1), D.Dict(2));
  EXPECT_EQ(T.GetPage(2), D.Dict(2));
  EXPECT_EQ(T.FindPageInTree(D.Ref(2)), 1);

  PageTreeDoc N({{1, "<< /Type /Pages /Kids [2 0 R 2 0 R] /Count 4 >>"},
                 {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                 {3, "<< /Type /Page >>"},
                 {4, "<< /Type /Page >>"}});
  TPDFPageTree& U = N.Open();
  EXPECT_EQ(U.GetPage(4), N.Dict(4));
  EXPECT_EQ(U.FindPage(N.Ref(4)), 2);
}

TEST(PageTreeLookup, NegativeInnerCountNumbersPagesAsTheTreeHoldsThem) {
  // Node 2 claims -2 pages: no count to trust, so the pages are numbered in
  // the order the tree holds them, as qpdf lists them.
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [5 0 R 6 0 R 2 0 R 8 0 R] /Count 5 >>"},
                 {2, "<< /Type /Pages /Kids [7 0 R] /Count -2 >>"},
                 {5, "<< /Type /Page >>"},
                 {6, "<< /Type /Page >>"},
                 {7, "<< /Type /Page >>"},
                 {8, "<< /Type /Page >>"}});
  TPDFPageTree& T = D.Open();
  // Taken at its word, -2 would bring the running number from 2 back to 0 after object 6, and
  // object 8 would become page 1 instead of 4.
  const std::vector<std::pair<int32_t, int32_t>> Expected = {{5, 1}, {6, 2}, {7, 3}, {8, 4}};
  for (const auto& [Num, Number] : Expected) EXPECT_EQ(T.FindPageInTree(D.Ref(Num)), Number) << Num;
}

// The claimed count fits 32 bits and is reported as it stands, though the tree holds two pages. It
// must not set the size of a table or the length of a loop, or these calls would take gigabytes or
// minutes.
TEST(PageTreeLookup, HugeCountSizesNothing) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 2000000000 >>"},
                 {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2000000000 >>"},
                 {3, "<< /Type /Page >>"},
                 {4, "<< /Type /Page >>"}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.PageCount(), 2000000000);
  EXPECT_EQ(T.ThisPage(), D.Dict(3));
  EXPECT_EQ(T.GetPage(2000000000), nullptr);
  EXPECT_EQ(T.GetPageRef(1999999999), nullptr);
  EXPECT_EQ(T.GetPageRef(2)->ObjNum, 4);
  EXPECT_EQ(T.FindPage(D.Ref(4)), 2);
  EXPECT_EQ(T.FindPage(D.Ref(7)), 0);
  T.SetPage(2000000000);  // not found: the selection stays
  // The failed selection keeps the number but not the page, so a Page above 0 is no proof that
  // ThisPage can be used.
  EXPECT_EQ(T.ThisPage(), nullptr);
  EXPECT_EQ(T.Page(), 1);
}

TEST(PageTreeLookup, BrokenRootsAnswerNothing) {
  const std::vector<std::string> Roots = {
      "<< /Type /Pages /Kids [2 0 R] /Count -5 >>",  // negative count
      "<< /Type /Pages /Kids [2 0 R] /Count (1) >>",  // not a number
      "<< /Type /Pages /Kids 2 0 R /Count 1 >>",      // /Kids not an array
      "<< /Type /Pages /Count 1 >>",                  // no /Kids
  };
  // With none of these roots can a page be found, so even the selection of page 1 in Open fails
  // and Page is 0, the number that stands for no page.
  for (const std::string& Root : Roots) {
    PageTreeDoc D({{1, Root}, {2, "<< /Type /Page >>"}});
    TPDFPageTree& T = D.Open();
    EXPECT_EQ(T.GetPage(1), nullptr) << Root;
    EXPECT_EQ(T.ThisPage(), nullptr) << Root;
    EXPECT_EQ(T.Page(), 0) << Root;
    EXPECT_EQ(T.FindPage(D.Ref(2)), 0) << Root;
  }
  TPDFPageTree NoRoot(nullptr);
  EXPECT_EQ(NoRoot.PageCount(), 0);
  EXPECT_EQ(NoRoot.KidsArray(), nullptr);
  EXPECT_EQ(NoRoot.ThisPage(), nullptr);
  // A tree without a root still has a painter, with a precision of 4. Over a document the painter
  // has the PDFPrecNum of its structure, as a later test checks.
  EXPECT_EQ(NoRoot.Painter()->PDFPrecNum, 4);
}

TEST(PageTreeSelection, OutOfRangeSelectsTheCurrentPageAgain) {
  PageTreeDoc D = FlatTree();
  TPDFPageTree Unselected(D.Dict(1));  // selects page 1 at creation
  EXPECT_EQ(Unselected.Page(), 1);

  PageTreeDoc E({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}, {2, "<< /Type /Page >>"}});
  E.Open();
  // The tree has one page, so 0 and 2 both lie outside it, and page 1 is selected in their place.
  E.Tree->SetPage(0);
  EXPECT_EQ(E.Tree->Page(), 1);
  E.Tree->SetPage(2);
  EXPECT_EQ(E.Tree->ThisPage(), E.Dict(2));

  int32_t Accesses = 0;
  PageTreeDoc F({{1, "<< /Type /Pages /Kids [] /Count 1 >>"}});
  F.Open();
  // The callback is set after Open, so it counts the two calls below and not the earlier
  // selections. It runs even when no page is found, and a handler must accept null.
  F.Tree->OnPageAccess = [&](TPDFDictionary* Page) {
    ++Accesses;
    EXPECT_EQ(Page, nullptr);
  };
  F.Tree->SetPage(0);
  F.Tree->SetPage(2);
  EXPECT_EQ(Accesses, 2);
  EXPECT_EQ(F.Tree->Page(), 0);
}

TEST(PageTreeSelection, SelectionAppendsAMarkedLayerOnce) {
  PageTreeDoc D = FlatTree();
  TPDFPageTree& T = D.Open();
  // The single reference 13 0 R becomes an array with a new marked stream behind it. That last
  // layer is made current, so drawing goes there and leaves the page's own content alone.
  T.SetPage(2);
  EXPECT_EQ(T.LayerCount(), 2);
  EXPECT_EQ(T.Layer(), 2);
  EXPECT_TRUE(T.TrelliqLayer());
  EXPECT_TRUE(T.CanDraw());
  EXPECT_EQ(D.Out(3, "Contents").rfind("[ 13 0 R ", 0), 0u);
  T.SetPage(2);
  EXPECT_EQ(T.LayerCount(), 2);
  // After the tree has dropped what it knew of its pages, the marker in the document alone must
  // show that page 2 already has its layer; otherwise each new look at the page would add another.
  T.ForgetPages();
  T.SetPage(2);
  EXPECT_EQ(T.LayerCount(), 2);
  T.SetLayer(1);
  EXPECT_FALSE(T.TrelliqLayer());
  EXPECT_EQ(T.Painter()->Source(), "c2");
}

TEST(PageTreeSelection, ContentsShapesGiveTheirLayerCounts) {
  struct TCase {
    std::string Page;
    int32_t Layers;
    bool Unsafe;
  };
  // This /LC entry is what marks a stream as a layer to draw on. The marker counts up to a stream
  // size of 500000 bytes; at 500001 the layer is treated as unmarked and another one is appended.
  const std::string Marked = StreamText("m", "/LC /wGnB");
  const std::string Big(500001, ' ');
  // Selection adds one layer unless the last one is marked: one stream gives 2, an array of two
  // gives 3, and two with the second marked stay 2. In the case of missing object 99, a new empty
  // stream takes its place and the marked layer follows, which gives 3. A /Contents that is
  // neither stream nor array is left alone and gives 0.
  const std::vector<TCase> Cases = {
      {"<< /Type /Page >>", 1, false},                          // absent: one marked layer
      {"<< /Type /Page /Contents 10 0 R >>", 2, false},          // a reference to one stream
      {"<< /Type /Page /Contents 11 0 R >>", 3, false},          // a reference to an array
      {"<< /Type /Page /Contents [10 0 R 12 0 R] >>", 2, false},  // last stream marked
      {"<< /Type /Page /Contents [12 0 R 13 0 R] >>", 3, false},  // marked but too large
      {"<< /Type /Page /Contents [10 0 R 14 0 R] >>", 2, false},  // exactly at the limit
      {"<< /Type /Page /Contents [10 0 R 10 0 R] >>", 2, true},   // unsafe: no marker needed
      {"<< /Type /Page /Contents [10 0 R 99 0 R] >>", 3, false},  // missing stream: a new empty one
      {"<< /Type /Page /Contents [] >>", 1, false},
      {"<< /Type /Page /Contents << /Length 0 >> >>", 0, false},  // neither: no layers
      {"<< /Type /Page /Contents 5 >>", 0, false},
  };
  for (const TCase& Case : Cases) {
    // Page 1 is selected as the tree is made; the case is page 2.
    PageTreeDoc D({{1, "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>"},
                   {2, Case.Page},
                   {3, "<< /Type /Page >>"},
                   {10, StreamText("q")},
                   {11, "[10 0 R 10 0 R]"},
                   {12, Marked},
                   {13, StreamText(Big, "/LC /wGnB")},
                   {14, StreamText(std::string(500000, ' '), "/LC /wGnB")}});
    D.Tree = std::make_unique<TPDFPageTree>(D.Dict(1));
    // This has to come before SetPage, since the setting decides whether that selection appends a
    // layer. Open is not used for that reason.
    D.Tree->SetUseUnsafeLayers(Case.Unsafe);
    D.Tree->SetPage(2);
    EXPECT_EQ(D.Tree->LayerCount(), Case.Layers) << Case.Page;
    if (Case.Layers > 0) {
      EXPECT_EQ(D.Tree->Layer(), Case.Layers) << Case.Page;
    }
    EXPECT_EQ(D.Tree->CanDraw(), Case.Layers > 0) << Case.Page;
    // Passing true follows a reference, so the array is found whether it stands in the page or in
    // an object of its own.
    const auto* Contents = As<TPDFArray>(D.Dict(2)->FindValueByKeyName("Contents", true));
    if (Case.Layers > 0) {
      ASSERT_NE(Contents, nullptr) << Case.Page;
      EXPECT_EQ(Contents->Count(), Case.Layers) << Case.Page;
    }
  }
}

TEST(PageTreeSelection, AnnotationsAreAttachedOrCleared) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>"},
                 {2, "<< /Type /Page /Annots 4 0 R >>"},
                 {3, "<< /Type /Page /Annots 5 >>"},
                 {4, "[<< /Subtype /Link >> << /Subtype /Text >>]"}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.Annots()->Count(), 2);
  // The /Annots of page 2 is a number. The two annotations of page 1 must not remain in the list.
  T.SetPage(2);
  EXPECT_EQ(T.Annots()->Count(), 0);
}

TEST(PageTreeSelection, DrawingChangesWriteTheCurrentLayer) {
  PageTreeDoc D = FlatTree();
  TPDFPageTree& T = D.Open();
  T.SetLayer(1);
  T.Painter()->SetSource("0 0 m");
  // SetSource alone changes just the painter. Changed is the step that writes the source to the
  // stream of the current layer, here object 12.
  T.Painter()->Changed();
  EXPECT_EQ(D.Stream(12)->Stream(), "0 0 m");
  EXPECT_EQ(D.Tree->Painter()->PDFPrecNum, D.Doc.Structure().PDFPrecNum);
}

// ---- Geometry ----

TEST(PageTreeGeometry, WidthAndHeightFromTheFirstMediaBox) {
  struct TCase {
    std::string Page;
    std::string Root;
    double Width, Height;
  };
  // The size is the distance between the corners, so their order does not matter: 0 - 595 still
  // gives 595. /CropBox and /Rotate have no influence. A string where a number belongs makes the
  // width 0 and leaves the height at 842.
  const std::vector<TCase> Cases = {
      {"/MediaBox [0 0 595 842]", "", 595, 842},
      {"/MediaBox [0 0 595 842] /CropBox [10 10 100 100] /Rotate 90", "", 595, 842},
      {"/MediaBox [595 842 0 0]", "", 595, 842},
      {"", "/MediaBox [0 0 400 500]", 400, 500},  // inherited through /Parent
      {"/MediaBox [0 0 (x) 842]", "", 0, 842},
      {"/MediaBox 9 0 R", "", 10, 20},
  };
  for (const TCase& Case : Cases) {
    PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 " + Case.Root + " >>"},
                   {2, "<< /Type /Page /Parent 1 0 R " + Case.Page + " >>"},
                   {9, "[0 0 10 20]"}});
    TPDFPageTree& T = D.Open();
    EXPECT_EQ(T.PageWidth(), Case.Width) << Case.Page << Case.Root;
    EXPECT_EQ(T.PageHeight(), Case.Height) << Case.Page << Case.Root;
  }
}

// Neither page has a /Parent, so nothing can be inherited. The size comes from the root's
// /MediaBox if that is a direct array, and is 612 by 792 if it is a reference. Asking for the size
// also writes it into the page.
TEST(PageTreeGeometry, MissingMediaBoxWritesTheDefaultSize) {
  PageTreeDoc Direct({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox [0 0 595 842] >>"},
                      {2, "<< /Type /Page >>"}});
  TPDFPageTree& T = Direct.Open();
  EXPECT_EQ(T.PageWidth(), 595.0);
  EXPECT_EQ(T.PageHeight(), 842.0);
  EXPECT_EQ(Direct.Out(2, "MediaBox"), "[ 0 0 595 842 ]");

  PageTreeDoc Indirect({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox 3 0 R >>"},
                        {2, "<< /Type /Page >>"},
                        {3, "[0 0 595 842]"}});
  TPDFPageTree& U = Indirect.Open();
  // The height is asked for first here and the width first above, so both calls are seen to supply
  // the missing box.
  EXPECT_EQ(U.PageHeight(), 792.0);
  EXPECT_EQ(U.PageWidth(), 612.0);
  EXPECT_EQ(Indirect.Out(2, "MediaBox"), "[ 0 0 612 792 ]");
}

TEST(PageTreeGeometry, BoxesInheritedRemovedAndSet) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 /CropBox [0 0 300 400] >>"},
                 {2, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 500 600] >>"},
                 {3, "<< /Type /Page /Parent 1 0 R /MediaBox [10 20 610 820] /CropBox 5 /TrimBox [1 2 3 4] >>"}});
  TPDFPageTree& T = D.Open();
  // The answer is 1 for a box of the page itself, 2 for an inherited one and 0 for none.
  EXPECT_EQ(T.HasPageBox("CropBox"), 2);
  EXPECT_EQ(T.HasPageBox("MediaBox"), 1);
  EXPECT_EQ(T.HasPageBox("ArtBox"), 0);
  EXPECT_EQ(T.PageBoxProperties("TrimBox", pdWidth), 300.0);  // falls back to the inherited crop box
  EXPECT_EQ(T.PageBoxProperties("MediaBox", pdHeight), 600.0);
  // An inherited box is not removed: the page has no entry of its own, and taking the parent's
  // away would change the other pages.
  EXPECT_EQ(T.RemovePageBox("CropBox"), 0);
  // The arguments are left, top, width and height, with the top measured upward from the bottom of
  // the page. The array needs corners, so the bottom is 700 - 100 = 600 and the right edge 10 +
  // 200 = 210.
  T.SetCropBox(10, 700, 200, 100);
  EXPECT_EQ(D.Out(2, "CropBox"), "[ 10 600 210 700 ]");
  T.SetPageBoxProperties("BleedBox", 5, 50, 20, 30);
  EXPECT_EQ(D.Out(2, "BleedBox"), "[ 5 20 25 50 ]");

  T.SetPage(2);
  // The page's own /CropBox is the number 5. It is no box, yet it hides the parent's valid one, so
  // the answer is 0 and not 2.
  EXPECT_EQ(T.HasPageBox("CropBox"), 0);
  EXPECT_EQ(T.PageBoxProperties("ArtBox", pdWidth), 0.0);  // the crop box chosen is no array
  EXPECT_EQ(T.PageBoxProperties("TrimBox", pdLeft), 1.0);
  EXPECT_EQ(T.RemovePageBox("TrimBox"), 1);
  EXPECT_EQ(D.Out(3, "TrimBox"), "-");
  // The height of the old box, 820 - 20 = 800, is kept, but its lower left corner moves from 10,
  // 20 to the origin. The crop box is overwritten with the same rectangle.
  T.SetPageWidth(300);
  EXPECT_EQ(D.Out(3, "MediaBox"), "[ 0 0 300 800 ]");
  EXPECT_EQ(D.Out(3, "CropBox"), "[ 0 0 300 800 ]");
  EXPECT_EQ(T.PageWidth(), 300.0);
}

TEST(PageTreeGeometry, UserUnitAndViewPorts) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
                 {2, "<< /Type /Page /UserUnit 2.5 /VP [<< /Name (a) >> 3 0 R 4] >>"},
                 {3, "<< /Name (b) >>"}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.UserUnit(), 2.5);
  T.SetUserUnit(3);
  EXPECT_EQ(T.UserUnit(), 3.0);
  // The count is that of the array, including the 4 that is no viewport. Indexes start at 0, so
  // index 2 is that entry and index 3 lies past the end; both give null.
  EXPECT_EQ(T.GetViewPortCount(), 3);
  EXPECT_NE(T.GetViewPort(0), nullptr);
  EXPECT_EQ(T.GetViewPort(1), D.Dict(3));
  EXPECT_EQ(T.GetViewPort(2), nullptr);
  EXPECT_EQ(T.GetViewPort(3), nullptr);
}

TEST(PageTreeGeometry, CloneResourcesCopiesInheritedAttributes) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox [0 0 200 300] /Resources << /Font 4 0 R >> >>"},
                 {2, "<< /Type /Page /Parent 1 0 R >>"}});
  TPDFPageTree& T = D.Open();
  T.CloneResources(false);
  TPDFDictionary* Page = D.Dict(2);
  EXPECT_EQ(D.Out(2, "MediaBox"), "[ 0 0 200 300 ]");
  EXPECT_NE(Page->FindValueByKeyName("MediaBox", false), D.Dict(1)->FindValueByKeyName("MediaBox", false));
  // /CropBox is the very same object as the new /MediaBox, not a second copy, so changing the
  // numbers in one array changes both boxes.
  EXPECT_EQ(Page->FindValueByKeyName("CropBox", false), Page->FindValueByKeyName("MediaBox", false));
  EXPECT_EQ(D.Out(2, "Rotate"), "0");
  // The /Font reference is kept as a reference; the fonts themselves are not copied.
  EXPECT_NE(D.Out(2, "Resources").find("4 0 R"), std::string::npos);
  EXPECT_EQ(D.Out(2, "TrimBox"), "-");
}

// ---- Layers ----

TEST(PageTreeLayers, SetLayerClampsAndLoadsOnlyPlainOrFlateData) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
                 {2, "<< /Type /Page /Contents [3 0 R 4 0 R 5 0 R] >>"},
                 {3, StreamText("plain")},
                 {4, StreamText(FlateCompress("inflated"), "/Filter [/FlateDecode]")},
                 {5, StreamText("x", "/Filter [/FlateDecode /ASCII85Decode] /LC /wGnB")}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.LayerCount(), 3);
  T.SetLayer(0);
  EXPECT_EQ(T.Layer(), 1);
  EXPECT_EQ(T.Painter()->Source(), "plain");
  T.SetLayer(2);
  EXPECT_EQ(T.Painter()->Source(), "inflated");
  EXPECT_TRUE(T.CanDraw());
  T.SetLayer(99);
  // The number is clamped to the last layer, whose two filters are not undone for drawing. The
  // painter therefore still holds the text of layer 2 while Layer says 3, and CanDraw is what
  // tells a caller not to draw.
  EXPECT_EQ(T.Layer(), 3);
  EXPECT_FALSE(T.CanDraw());
  EXPECT_EQ(T.Painter()->Source(), "inflated");
  // The data was inflated for the painter alone; the stream keeps its filter and its compressed
  // bytes until something is written.
  EXPECT_EQ(D.Stream(4)->Dictionary()->FindValueByKeyName("Filter", false)->Output(), "[ /FlateDecode ]");
}

TEST(PageTreeLayers, NewMoveAndDeleteLayers) {
  PageTreeDoc D = FlatTree();
  TPDFPageTree& T = D.Open();
  // Call the layer appended by the selection A and this new one B. The order is c1 A B; moving 3
  // to 1 gives B c1 A, and doing it again gives A B c1, whose last layer is unmarked.
  EXPECT_EQ(T.NewLayer(), 3);
  EXPECT_EQ(T.LayerCount(), 3);
  EXPECT_FALSE(T.MoveLayer(0, 1));
  EXPECT_FALSE(T.MoveLayer(1, 4));
  EXPECT_TRUE(T.MoveLayer(3, 1));  // the last layer is still marked
  EXPECT_EQ(T.LayerCount(), 3);
  EXPECT_TRUE(T.MoveLayer(3, 1));  // now c1 is last: a new layer follows
  EXPECT_EQ(T.LayerCount(), 4);
  EXPECT_EQ(T.Layer(), 4);

  PageTreeDoc E({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
                 {2, "<< /Type /Page /Contents [3 0 R 4 0 R 5 0 R 6 0 R] >>"},
                 {3, StreamText("a")},
                 {4, StreamText("b")},
                 {5, StreamText("c")},
                 {6, StreamText("d", "/LC /wGnB")}});
  TPDFPageTree& U = E.Open();
  U.SetLayer(2);
  EXPECT_TRUE(U.DeleteLayer());  // layer 2 of 4: the former layer 3 is current
  EXPECT_EQ(U.Layer(), 2);
  EXPECT_EQ(U.Painter()->Source(), "c");
  // No other page uses object 4, so its data and its dictionary are emptied, besides the entry
  // leaving /Contents.
  EXPECT_EQ(E.Stream(4)->Stream(), "");
  EXPECT_EQ(E.Stream(4)->Dictionary()->Count(), 0);
  U.SetLayer(3);
  EXPECT_TRUE(U.DeleteLayer());  // the last of 3: layer 2 is current
  EXPECT_EQ(U.Layer(), 2);
  // The marked layer d is gone and no new one was appended. Deleting does not restore a marked
  // last layer, as selecting and moving do.
  EXPECT_EQ(E.Out(2, "Contents"), "[ 3 0 R 5 0 R ]");
}

TEST(PageTreeLayers, DeletingTheOnlyLayerLeavesNothingToDrawOrCombine) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
                 {2, "<< /Type /Page /Contents [3 0 R] >>"},
                 {3, StreamText("gone", "/LC /wGnB")}});
  TPDFPageTree& T = D.Open();
  ASSERT_EQ(T.LayerCount(), 1);
  EXPECT_EQ(T.Painter()->Source(), "gone");
  EXPECT_TRUE(T.DeleteLayer());
  EXPECT_EQ(T.LayerCount(), 0);
  // The painter is emptied too and does not keep the content of the layer that was deleted.
  EXPECT_EQ(T.Painter()->Source(), "");
  EXPECT_FALSE(T.CanDraw());
  EXPECT_EQ(D.Out(2, "Contents"), "[ ]");
  // Nothing to combine: no content stream is made up.
  EXPECT_FALSE(T.CombineLayers());
  EXPECT_EQ(T.LayerCount(), 0);
  EXPECT_EQ(D.Out(2, "Contents"), "[ ]");
}

TEST(PageTreeLayers, CombineLayersJoinsDecodedContents) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
                 {2, "<< /Type /Page /Contents [3 0 R 4 0 R 5 0 R] >>"},
                 {3, StreamText("c1")},
                 {4, StreamText(FlateCompress("c2"), "/Filter /FlateDecode")},
                 {5, StreamText("c3", "/LC /wGnB")}});
  TPDFPageTree& T = D.Open();
  T.SetLayer(3);
  // Changed is not called, so this text never reaches object 5. CombineLayers reads the streams,
  // and the result has c3 and not this.
  T.Painter()->SetSource("stale");
  EXPECT_TRUE(T.CombineLayers());
  EXPECT_EQ(T.LayerCount(), 1);
  // Each decoded layer is put behind a space, so that the last operator of one and the first of
  // the next do not run together. The q and Q around them restore the graphics state at the end.
  // The result goes into the first layer's stream.
  EXPECT_EQ(D.Stream(3)->Stream(), "q\n c1 c2 c3\nQ\n");
  EXPECT_TRUE(T.TrelliqLayer());
  EXPECT_EQ(D.Stream(4)->Stream(), "");
  EXPECT_EQ(D.Out(2, "Contents"), "[ 3 0 R ]");
  // The drawing state holds the combined content, not the former layer's.
  EXPECT_EQ(T.Painter()->Source(), "q\n c1 c2 c3\nQ\n");
  T.Painter()->Changed();
  EXPECT_EQ(D.Stream(3)->Stream(), "q\n c1 c2 c3\nQ\n");
  // A large marked layer stays the last one once layers were combined.
  T.SetContent(std::string(600000, ' '));
  // 600000 bytes is above the limit of 500000 at which a marked layer otherwise gets another one
  // behind it.
  T.SetPage(1);
  EXPECT_EQ(T.LayerCount(), 1);
}

TEST(PageTreeLayers, SharedStreamsAreLeftToTheOtherPages) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>"},
                 {2, "<< /Type /Page /Contents [4 0 R 5 0 R 6 0 R] >>"},
                 {3, "<< /Type /Page /Contents 4 0 R >>"},
                 {4, StreamText("shared")},
                 {5, StreamText("own")},
                 {6, StreamText("also shared")},
                 {7, "<< /Type /Page /Contents [6 0 R 4 0 R] >>"}});
  // Adds object 7 as a third page before the tree is made. Stream 4 is then used by all three
  // pages and stream 6 by two, while stream 5 belongs to object 2 alone.
  D.Dict(1)->GetArrayFor("Kids")->Add(D.Ref(7));
  D.Dict(1)->Add("Count", D.Doc.Structure().NewNumeric(3));
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.LayerCount(), 4);
  EXPECT_TRUE(T.CombineLayers());
  EXPECT_EQ(D.Stream(4)->Stream(), "shared");
  EXPECT_EQ(D.Stream(6)->Stream(), "also shared");
  EXPECT_EQ(D.Stream(5)->Stream(), "");
  const auto* First = As<TPDFIndRef>(D.Dict(2)->GetArrayFor("Contents")->GetItem(0));
  ASSERT_NE(First, nullptr);
  // The result normally goes into the first stream, but writing to object 4 would change the other
  // pages, so a new stream takes its place. Object 5, which no other page uses, is emptied.
  EXPECT_NE(First->ObjNum, 4);
  // The fourth layer is the empty one appended by the selection. It adds just its leading space,
  // hence the space before the line break.
  EXPECT_EQ(As<TPDFStream>(First->Obj())->Stream(), "q\n shared own also shared \nQ\n");
  EXPECT_TRUE(T.TrelliqLayer());

  T.SetPage(2);  // [4 0 R, marked]
  T.SetLayer(1);
  EXPECT_TRUE(T.DeleteLayer());
  EXPECT_EQ(D.Stream(4)->Stream(), "shared");
  // Deleting takes the entry out of this page's /Contents and leaves the stream itself whole, with
  // its dictionary, for the pages that still refer to it.
  EXPECT_NE(D.Stream(4)->Dictionary()->Count(), 0);
  EXPECT_EQ(T.LayerCount(), 1);
}

TEST(PageTreeLayers, CompressLeavesFlateAlone) {
  const std::string Flate = FlateCompress("f");
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
                 {2, "<< /Type /Page /Contents [3 0 R 4 0 R 5 0 R] >>"},
                 {3, StreamText(Flate, "/Filter /FlateDecode")},
                 {4, StreamText("plain")},
                 {5, StreamText("6869>", "/Filter /ASCIIHexDecode /DecodeParms << /X 1 >> /LC /wGnB")}});
  TPDFPageTree& T = D.Open();
  // Data already under /FlateDecode keeps its exact bytes, and plain data gets that filter. For
  // the third layer, hexadecimal 68 69 is "hi"; its /DecodeParms must go, since they belong to the
  // filter that was there before.
  T.Compress();
  EXPECT_EQ(D.Stream(3)->Stream(), Flate);
  EXPECT_EQ(D.Stream(4)->GetDecodedStream(), "plain");
  EXPECT_EQ(D.Stream(4)->Dictionary()->FindValueByKeyName("Filter", false)->Output(), "/FlateDecode");
  EXPECT_EQ(D.Stream(5)->GetDecodedStream(), "hi");
  EXPECT_EQ(D.Stream(5)->Dictionary()->FindValueByKeyName("DecodeParms", false), nullptr);
}

TEST(PageTreeLayers, NoLayersMeansNothingToDo) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}, {2, "<< /Type /Page /Contents 5 >>"}});
  TPDFPageTree& T = D.Open();
  EXPECT_EQ(T.LayerCount(), 0);
  EXPECT_FALSE(T.TrelliqLayer());
  EXPECT_FALSE(T.DeleteLayer());
  EXPECT_EQ(T.NewLayer(), 0);
  EXPECT_FALSE(T.CombineLayers());
  // With no layer to write to or select, both calls do nothing, and Layer stays 0. NewLayer above
  // likewise answers 0 instead of a layer number.
  T.SetContent("x");
  T.SetLayer(1);
  EXPECT_EQ(T.Layer(), 0);
}

}  // namespace

namespace {

struct TCountCase {
  const char* Name;
  std::vector<std::pair<int32_t, std::string>> Objects;
  int32_t PageCount;
  // Each page has a width of its own, so the width tells which page a number has led to.
  std::vector<double> Widths;  // pages 1, 2, ... as qpdf and pdfinfo list them
};

}  // namespace

TEST(PageTreeLookup, CountsThatDoNotAddUpAreWalked) {
  const std::string P = "<< /Type /Page /MediaBox [0 0 ";
  // If the inner /Count of 1 were used for skipping, page 2 would be object 5 with width 300, and
  // object 4 would never be found. The two root counts do not fit 32 bits: cut off, 9999999999
  // would become 1410065407 and 4294967296 would become 0. The pages are counted by walking the
  // tree instead, which gives 2.
  const std::vector<TCountCase> Cases = {
      {"inner /Count says 1, holds 2",
       {{1, "<< /Type /Pages /Kids [2 0 R 5 0 R] /Count 3 >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1 >>"},
        {3, P + "100 100] >>"},
        {4, P + "200 100] >>"},
        {5, P + "300 100] >>"}},
       3,
       {100, 200, 300}},
      {"root /Count past 32 bits",
       {{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 9999999999 >>"}, {2, P + "100 100] >>"}, {3, P + "200 100] >>"}},
       2,
       {100, 200}},
      {"root /Count of 2^32",
       {{1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 4294967296 >>"}, {2, P + "100 100] >>"}, {3, P + "200 100] >>"}},
       2,
       {100, 200}},
  };
  for (const TCountCase& Case : Cases) {
    PageTreeDoc D(Case.Objects);
    TPDFPageTree& T = D.Open();
    EXPECT_EQ(T.PageCount(), Case.PageCount) << Case.Name;
    for (size_t I = 0; I < Case.Widths.size(); ++I) {
      const int32_t N = static_cast<int32_t>(I + 1);
      T.SetPage(N);
      EXPECT_EQ(T.Page(), N) << Case.Name;
      EXPECT_EQ(T.PageWidth(), Case.Widths[I]) << Case.Name << " page " << N;
      // These pages have no /Contents, so the marked layer made by the selection is their single
      // one.
      EXPECT_EQ(T.LayerCount(), 1) << Case.Name << " page " << N;
      // The number a reference answers is the one that finds it.
      EXPECT_EQ(T.FindPage(T.GetPageRef(N)), N) << Case.Name << " page " << N;
    }
  }
}

TEST(PageTreeGeometry, IndirectNumbersInABoxAreFollowed) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox [0 0 3 0 R 4 0 R] >>"},
                 {2, "<< /Type /Page /MediaBox [0 0 3 0 R 500] >>"},
                 {3, "300"},
                 {4, "400"}});
  TPDFPageTree& T = D.Open();
  // The width is read through 3 0 R and the height is the direct 500 in the page's own box, not
  // the 400 of the root.
  EXPECT_EQ(T.PageWidth(), 300.0);
  EXPECT_EQ(T.PageHeight(), 500.0);
  // Reads the root's box into the two fields below, without regard to the selected page, whose
  // height is 500.
  T.GetDefaultPageSize();
  EXPECT_EQ(T.DefaultPageWidth, 300.0);
  EXPECT_EQ(T.DefaultPageHeight, 400.0);
}

TEST(PageTreeSelection, APlaceholderRenumbersTheKnownPages) {
  PageTreeDoc D({{1, "<< /Type /Pages /Kids [4 0 R 40 0 R 5 0 R 6 0 R] /Count 3 >>"},
                 {4, "<< /Type /Page >>"},
                 {5, "<< /Type /Page >>"},
                 {6, "<< /Type /Page >>"}});
  TPDFPageTree& T = D.Open();
  T.SetPage(3);  // makes the placeholder for 40 0 R on the way
  // Object 5 moves up by one once the placeholder is in /Kids, so a number remembered from before
  // would lead to the wrong page. The loop names no objects; it demands that SetPage, GetPage,
  // GetPageRef and FindPage agree on each number, and it returns to 3 after a lower page.
  for (const int32_t N : {2, 3, 1, 3}) {
    T.SetPage(N);
    TPDFDictionary* Selected = T.ThisPage();
    EXPECT_EQ(Selected, T.GetPage(N)) << N;
    EXPECT_EQ(T.FindPage(T.GetPageRef(N)), N) << N;
  }
}
