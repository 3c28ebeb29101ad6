/*
 * Checks how a document reads and edits its outline, the tree of bookmark items linked by /First,
 * /Last, /Next, /Prev and /Parent. Each test writes a few numbered objects as PDF text, opens them
 * through one fixture, calls the document, and compares either the answers or the raw dictionary
 * entries left behind. Object 1 is the catalog and object 3 the outline root wherever a test
 * supplies one. The edits are judged by two things that must stay in step: the links between
 * neighbours and the /Count of every ancestor checked.
 */
#include "document/TPDFDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/OnePageDocument.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// The default catalog entry points /Outlines at object 3, so a test that numbers its root
// otherwise has to pass its own catalog text.
struct TFixture : OnePageDocument {
  explicit TFixture(std::map<int32_t, std::string> Objects, const std::string& Catalog = "/Outlines 3 0 R")
      : OnePageDocument(std::move(Objects), Catalog) {}
  TPDFDictionary* Dict(int32_t Num) { return As<TPDFDictionary>(Ref(Num)->Obj()); }
  // The value is read without following references, so a link compares as text such as "10 0 R",
  // and an absent key gives "nil". The object itself must exist and be a dictionary, since the
  // result of Dict is used unchecked.
  std::string Entry(int32_t Num, const char* Key) {
    const TPDFObject* Value = Dict(Num)->FindValueByKeyName(Key, false);
    return Value != nullptr ? Value->Output() : "nil";
  }
  std::string Entry(TPDFIndRef* Item, const char* Key) { return Entry(Item->ObjNum, Key); }
};

// Three top-level items (10, 11, 12); 11 has two children (20, 21).
std::map<int32_t, std::string> ThreeTopLevel(const std::string& RootCount = "5") {
  // The root's 5 is the three top-level items plus the two children of 11, whose positive count
  // marks it as open.
  return {{3, "<< /Type /Outlines /First 10 0 R /Last 12 0 R /Count " + RootCount + " >>"},
          {10, "<< /Title (a) /Parent 3 0 R /Next 11 0 R >>"},
          {11, "<< /Title (b) /Parent 3 0 R /Prev 10 0 R /Next 12 0 R /First 20 0 R /Last 21 0 R /Count 2 >>"},
          {12, "<< /Title (c) /Parent 3 0 R /Prev 11 0 R >>"},
          {20, "<< /Title (b1) /Parent 11 0 R /Next 21 0 R >>"},
          {21, "<< /Title (b2) /Parent 11 0 R /Prev 20 0 R >>"}};
}

TEST(TPDFDocumentOutlinesTest, CountAndIndexInWalkOrder) {
  TFixture F(ThreeTopLevel());
  EXPECT_EQ(F.Doc.OutlineCount(), 5);
  // Slot 0 is a filler, because outline indexes start at 1. An item comes before its children and
  // they come before its next sibling, so 20 and 21 stand between 11 and 12.
  const int32_t Expected[] = {0, 10, 11, 20, 21, 12};
  for (int32_t I = 1; I <= 5; ++I) EXPECT_EQ(F.Doc.GetOutlineFromIndex(I)->ObjNum, Expected[I]) << I;
  EXPECT_EQ(F.Doc.GetOutlineFromIndex(6), nullptr);
  EXPECT_EQ(F.Doc.GetOutlineFromIndex(0), nullptr);
  EXPECT_EQ(F.Doc.FirstOutline()->ObjNum, 10);
  EXPECT_EQ(F.Doc.FirstChildOutline(F.Ref(11))->ObjNum, 20);
  EXPECT_EQ(F.Doc.NextOutline(F.Ref(20))->ObjNum, 21);
  EXPECT_EQ(F.Doc.PrevOutline(F.Ref(21))->ObjNum, 20);
  EXPECT_EQ(F.Doc.ParentOutline(F.Ref(21))->ObjNum, 11);
  EXPECT_EQ(F.Doc.ParentOutline(F.Ref(10)), nullptr);  // the root is no item
  // Object 99 is not in the file, so there is no dictionary to read /Next from.
  EXPECT_EQ(F.Doc.NextOutline(F.Ref(99)), nullptr);
}

// One starting state of the catalog and its root, with the item count expected from it.
struct TRootCase {
  const char* Name;
  std::map<int32_t, std::string> Objects;
  std::string Catalog;
  int32_t Count;
  bool NewRoot;  // the catalog's /Outlines points elsewhere afterwards
};

class OutlineRootTest : public ::testing::TestWithParam<TRootCase> {};

TEST_P(OutlineRootTest, FindsOrMakesTheRoot) {
  const TRootCase& C = GetParam();
  TFixture F(C.Objects, C.Catalog);
  EXPECT_EQ(F.Doc.OutlineCount(), C.Count);
  // Read after counting, so that a root made along the way is seen.
  const std::string Now = F.Entry(1, "Outlines");
  EXPECT_EQ(Now != "3 0 R", C.NewRoot) << Now;
  // A catalog left without /Outlines would read "nil" and also differ from "3 0 R"; the ending "
  // R" proves that a reference was really stored.
  EXPECT_EQ(Now.substr(Now.size() - 2), " R");
}

// A missing, direct or wrongly typed root is replaced by a new empty one, so the /First of the old
// one no longer counts. A dangling root reference is kept and counts 0. In Cycle, 10 and 11 point
// at each other, 10 is its own child and 11 has the root as child: each item counts once and the
// root not at all, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Roots, OutlineRootTest,
    ::testing::Values(
        TRootCase{"Missing", {}, "", 0, true},
        TRootCase{"Direct", {}, "/Outlines << /First 10 0 R >>", 0, true},
        TRootCase{"Singular", {{3, "<< /Type /Outline /First 10 0 R >>"}, {10, "<< /Title (x) >>"}}, "/Outlines 3 0 R", 1, false},
        TRootCase{"OtherType", {{3, "<< /Type /Pages /First 10 0 R >>"}, {10, "<< /Title (x) >>"}}, "/Outlines 3 0 R", 0, true},
        TRootCase{"Dangling", {}, "/Outlines 3 0 R", 0, false},
        TRootCase{"DanglingNext", {{3, "<< /First 10 0 R >>"}, {10, "<< /Title (x) /Next 99 0 R >>"}}, "/Outlines 3 0 R", 2, false},
        TRootCase{"Cycle",
                  {{3, "<< /First 10 0 R >>"}, {10, "<< /Next 11 0 R /First 10 0 R >>"}, {11, "<< /Next 10 0 R /First 3 0 R >>"}},
                  "/Outlines 3 0 R", 2, false},
        TRootCase{"LinksMustBeReferences", {{3, "<< /First << /Title (x) >> >>"}}, "/Outlines 3 0 R", 0, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TPDFDocumentOutlinesTest, SingularTypeIsRenamed) {
  TFixture F({{3, "<< /Type /Outline >>"}});
  // Called only for its effect on the root; the count itself does not matter here.
  F.Doc.OutlineCount();
  EXPECT_EQ(F.Entry(3, "Type"), "/Outlines");
}

TEST(TPDFDocumentOutlinesTest, DanglingItemIsAddressable) {
  TFixture F({{3, "<< /First 10 0 R >>"}, {10, "<< /Title (x) /Next 99 0 R >>"}});
  // The second item is a reference to an object the file lacks. It still takes an index, so code
  // that gets an item this way cannot rely on a dictionary behind it.
  EXPECT_EQ(F.Doc.GetOutlineFromIndex(2)->ObjNum, 99);
}

// A walk that called itself for each sibling would go 200000 levels deep here and could exhaust
// the stack.
TEST(TPDFDocumentOutlinesTest, LongSiblingChainCountsWithoutRecursion) {
  constexpr int32_t Items = 200000;
  std::map<int32_t, std::string> Objects{{3, "<< /First 10 0 R >>"}};
  for (int32_t I = 0; I < Items; ++I)
    Objects[10 + I] = I + 1 < Items ? "<< /Next " + std::to_string(11 + I) + " 0 R >>" : "<< >>";
  TFixture F(Objects);
  EXPECT_EQ(F.Doc.OutlineCount(), Items);
  // Items are numbered from 10, so the last of 200000 is object 200009.
  EXPECT_EQ(F.Doc.GetOutlineFromIndex(Items)->ObjNum, 9 + Items);
}

TEST(TPDFDocumentOutlinesTest, NewOutlineUnderANewRoot) {
  TFixture F({}, "");
  // A null parent means the top level, and the root is created on demand since the catalog has
  // none.
  TPDFIndRef* Item = F.Doc.NewOutline(nullptr, u"First", 1, 700);
  ASSERT_NE(Item, nullptr);
  TPDFIndRef* Root = F.Doc.GetOutlinesRef();
  // A lone item is both first and last child.
  EXPECT_EQ(F.Entry(Root, "First"), Item->Output());
  EXPECT_EQ(F.Entry(Root, "Last"), Item->Output());
  EXPECT_EQ(F.Entry(Root, "Count"), "1");
  EXPECT_EQ(F.Entry(Item, "Parent"), Root->Output());
  EXPECT_EQ(F.Entry(Item, "Prev"), "nil");
  if (F.Doc.PageTree() != nullptr) {
    EXPECT_EQ(F.Entry(Item, "Dest"), "[ 4 0 R /XYZ 0 700 0 ]");
  }
  TPDFIndRef* Second = F.Doc.NewOutline(nullptr, u"Second", 9, 0);
  EXPECT_EQ(F.Entry(Second, "Dest"), "[ 8 /XYZ 0 0 0 ]");  // no page 9: its number less one
  EXPECT_EQ(F.Entry(Second, "Prev"), Item->Output());
  EXPECT_EQ(F.Entry(Item, "Next"), Second->Output());
  EXPECT_EQ(F.Doc.OutlineCount(), 2);
  // Object 77 does not exist, so it cannot take a child and no item is returned.
  EXPECT_EQ(F.Doc.NewStaticOutline(F.Ref(77), u"x"), nullptr);
}

// A count grows away from zero in its own sign. Two additions take the closed item 10 from -2 to
// -4, so it stays closed, while the open root above it goes from 3 to 5.
TEST(TPDFDocumentOutlinesTest, NewItemsUnderAClosedParentKeepItsSign) {
  TFixture F({{3, "<< /First 10 0 R /Last 10 0 R /Count 3 >>"},
              {10, "<< /Parent 3 0 R /First 20 0 R /Last 21 0 R /Count -2 >>"},
              {20, "<< /Parent 10 0 R /Next 21 0 R >>"},
              {21, "<< /Parent 10 0 R /Prev 20 0 R >>"}});
  F.Doc.NewStaticOutline(F.Ref(10), u"x");
  F.Doc.NewStaticOutline(F.Ref(10), u"y");
  EXPECT_EQ(F.Entry(10, "Count"), "-4");
  EXPECT_EQ(F.Entry(3, "Count"), "5");
}

// RootCount and ItemCount are whole dictionary entries, or empty to leave /Count out; RootAfter is
// the bare number expected.
struct TRemoveCase {
  const char* Name;
  std::string RootCount;
  std::string ItemCount;
  std::string RootAfter;
};

class RemoveOutlineTest : public ::testing::TestWithParam<TRemoveCase> {};

// Removing the first of two siblings must also hand /First to the second, clear that one's /Prev
// and detach the removed item from its parent.
TEST_P(RemoveOutlineTest, AdjustsTheAncestors) {
  const TRemoveCase& C = GetParam();
  TFixture F({{3, "<< /First 10 0 R /Last 11 0 R " + C.RootCount + " >>"},
              {10, "<< /Parent 3 0 R /Next 11 0 R " + C.ItemCount + " >>"},
              {11, "<< /Parent 3 0 R /Prev 10 0 R >>"}});
  EXPECT_TRUE(F.Doc.RemoveOutline(F.Ref(10)));
  EXPECT_EQ(F.Entry(3, "Count"), C.RootAfter);
  EXPECT_EQ(F.Entry(3, "First"), "11 0 R");
  EXPECT_EQ(F.Entry(11, "Prev"), "nil");
  EXPECT_EQ(F.Entry(10, "Parent"), "nil");
}

// The root loses the item and what it counts: 10 - (1 + 3) = 6, and -10 moves toward zero to -6.
// With 1 - (1 + 3) the result stops at 0 instead of turning negative, which would read as closed.
INSTANTIATE_TEST_SUITE_P(
    Counts, RemoveOutlineTest,
    ::testing::Values(TRemoveCase{"OpenItem", "/Count 10", "/Count 3", "6"},
                      // A closed item takes 1 + |Count| items with it.
                      TRemoveCase{"ClosedItem", "/Count 10", "/Count -3", "6"},
                      TRemoveCase{"ClosedRoot", "/Count -10", "/Count 3", "-6"},
                      TRemoveCase{"NoItemCount", "/Count 2", "", "1"},
                      // No count crosses zero.
                      TRemoveCase{"RootWithoutCount", "", "", "0"},
                      TRemoveCase{"TooSmall", "/Count 1", "/Count 3", "0"},
                      TRemoveCase{"TooSmallClosed", "/Count -1", "/Count 3", "0"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TPDFDocumentOutlinesTest, RemovingTheOnlyChild) {
  TFixture F({{3, "<< /First 10 0 R /Last 10 0 R /Count 2 >>"},
              {10, "<< /Parent 3 0 R /First 20 0 R /Last 20 0 R /Count 1 >>"},
              {20, "<< /Parent 10 0 R >>"}});
  EXPECT_TRUE(F.Doc.RemoveOutline(F.Ref(20)));
  // With no child left, both links are dropped from the dictionary, while /Count stays and reads
  // 0.
  EXPECT_EQ(F.Entry(10, "First"), "nil");
  EXPECT_EQ(F.Entry(10, "Last"), "nil");
  EXPECT_EQ(F.Entry(10, "Count"), "0");
  EXPECT_EQ(F.Entry(3, "Count"), "1");
  EXPECT_FALSE(F.Doc.RemoveOutline(nullptr));
  EXPECT_FALSE(F.Doc.RemoveOutline(F.Ref(99)));
}

TEST(TPDFDocumentOutlinesTest, MoveLastBeforeFirst) {
  TFixture F(ThreeTopLevel());
  // True places the item before the target, false after it. Taking 12 out and putting it back
  // under the same root cancel out, so the root's count stays 5.
  EXPECT_TRUE(F.Doc.MoveOutline(F.Ref(12), F.Ref(10), true));
  EXPECT_EQ(F.Entry(3, "First"), "12 0 R");
  EXPECT_EQ(F.Entry(3, "Last"), "11 0 R");
  EXPECT_EQ(F.Entry(12, "Prev"), "nil");
  EXPECT_EQ(F.Entry(12, "Next"), "10 0 R");
  EXPECT_EQ(F.Entry(10, "Prev"), "12 0 R");
  EXPECT_EQ(F.Entry(11, "Next"), "nil");
  EXPECT_EQ(F.Entry(12, "Parent"), "3 0 R");
  EXPECT_EQ(F.Entry(3, "Count"), "5");
  EXPECT_EQ(F.Doc.GetOutlineFromIndex(1)->ObjNum, 12);
}

TEST(TPDFDocumentOutlinesTest, MoveASubtreeAfterAnotherItem) {
  TFixture F(ThreeTopLevel());
  EXPECT_TRUE(F.Doc.MoveOutline(F.Ref(11), F.Ref(12), false));  // b with its two children after c
  EXPECT_EQ(F.Entry(3, "Last"), "11 0 R");
  EXPECT_EQ(F.Entry(10, "Next"), "12 0 R");
  // Item 11 leaves and returns with its two children, three items each way: 5 - 3 + 3.
  EXPECT_EQ(F.Entry(3, "Count"), "5");
  EXPECT_EQ(F.Entry(11, "First"), "20 0 R");
  EXPECT_EQ(F.Doc.OutlineCount(), 5);
}

// Every refusal has to come before the item is unlinked, or a failed move would lose it; the
// checks at the end look for such half-done work.
TEST(TPDFDocumentOutlinesTest, MoveRefusesWithoutChangingAnything) {
  TFixture F(ThreeTopLevel());
  EXPECT_FALSE(F.Doc.MoveOutline(F.Ref(11), nullptr, true));
  EXPECT_FALSE(F.Doc.MoveOutline(F.Ref(11), F.Ref(99), true));
  EXPECT_FALSE(F.Doc.MoveOutline(F.Ref(11), F.Ref(11), true));
  // Placing 11 beside its own child would make it its own ancestor and cut that loop off from the
  // root.
  EXPECT_FALSE(F.Doc.MoveOutline(F.Ref(11), F.Ref(21), false));  // its own descendant
  EXPECT_FALSE(F.Doc.MoveOutline(nullptr, F.Ref(10), false));
  EXPECT_EQ(F.Entry(11, "Parent"), "3 0 R");
  EXPECT_EQ(F.Entry(10, "Next"), "11 0 R");
  EXPECT_EQ(F.Entry(3, "Count"), "5");
  EXPECT_EQ(F.Doc.OutlineCount(), 5);
}

TEST(TPDFDocumentOutlinesTest, OpenAndClose) {
  TFixture F({{3, "<< /First 10 0 R >>"}, {10, "<< /Count 2 /Next 11 0 R >>"}, {11, "<< /Count 0 /Next 12 0 R >>"},
              {12, "<< >>"}});
  F.Doc.CloseOutline(F.Ref(10));
  EXPECT_EQ(F.Entry(10, "Count"), "-2");
  // Closing is not a toggle: a second call leaves the negative count alone.
  F.Doc.CloseOutline(F.Ref(10));
  EXPECT_EQ(F.Entry(10, "Count"), "-2");
  F.Doc.OpenOutline(F.Ref(10));
  EXPECT_EQ(F.Entry(10, "Count"), "2");
  // Zero has no sign to flip, and an item without /Count is not given one.
  F.Doc.CloseOutline(F.Ref(11));
  EXPECT_EQ(F.Entry(11, "Count"), "0");
  F.Doc.CloseOutline(F.Ref(12));
  EXPECT_EQ(F.Entry(12, "Count"), "nil");
}

}  // namespace
