/*
 * Covers reading, adding and deleting keys through TPDFNameTree, which works directly on the
 * dictionaries of the document. Each test builds objects from text, opens a tree on object 1, and
 * then reads /Names, /Kids and /Limits back from the objects to see what was changed. The pairs
 * must stay sorted and the ranges of leaves and inner nodes must keep covering their keys, or
 * later lookups would go to the wrong leaf.
 */
#include "syntax/trees/TPDFNameTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/StandInObjects.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

using TFixture = StandInObjects;

TEST(TPDFNameTreeTest, SingleNodeReadAndAdd) {
  TFixture F({{1, "<< /Names [(a) 1 0 R (c) 3 0 R (d) (not a reference)] >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  EXPECT_EQ(Tree.KeyCount(), 3);
  // Keys are numbered from 1, so 2 is c; 0 and 4 lie outside the three keys and give an empty
  // name.
  EXPECT_EQ(Tree.KeyName(2), "c");
  EXPECT_EQ(Tree.KeyName(4), "");
  EXPECT_EQ(Tree.KeyName(0), "");
  EXPECT_TRUE(Tree.HasKey("d"));
  EXPECT_EQ(Tree.FindKey("d"), nullptr);  // only references are values to find
  EXPECT_EQ(Tree.FindKey("c")->Output(), "3 0 R");
  EXPECT_EQ(Tree.FindKey("b"), nullptr);

  // The three additions hit the middle, the end and the front, so each branch of the sorted
  // insertion shows in one array.
  Tree.AddKey("b", F.Ref(2));
  Tree.AddKey("e", F.Ref(5));
  Tree.AddKey("0", F.Ref(9));
  EXPECT_EQ(F.Entry(1, "Names"),
            "[ (0) 9 0 R (a) 1 0 R (b) 2 0 R (c) 3 0 R (d) (not a reference) (e) 5 0 R ]");
  EXPECT_EQ(F.Entry(1, "Limits"), "nil");  // a tree of one node has none
}

TEST(TPDFNameTreeTest, AddingAKeyThatIsThereReplacesItsValue) {
  TFixture F({{1, "<< /Names [(a) 1 0 R (c) 3 0 R] >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  // Only the value changes: a second pair for c would raise the count to 3 and leave two answers
  // for one key.
  Tree.AddKey("c", F.Ref(7));
  EXPECT_EQ(F.Entry(1, "Names"), "[ (a) 1 0 R (c) 7 0 R ]");
  EXPECT_EQ(Tree.KeyCount(), 2);
  EXPECT_EQ(Tree.FindKey("c")->Output(), "7 0 R");
}

TEST(TPDFNameTreeTest, AddKeepsLimitsOfLeafAndInnerNodes) {
  // Root -> inner node 2 -> leaves 3 and 4.
  TFixture F({{1, "<< /Kids [2 0 R] >>"},
              {2, "<< /Kids [3 0 R 4 0 R] /Limits [(a) (z)] >>"},
              {3, "<< /Limits [(a) (f)] /Names [(a) 10 0 R (f) 11 0 R] >>"},
              {4, "<< /Limits [(m) (z)] /Names [(m) 12 0 R (z) 13 0 R] >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  // The inner node is not counted; only nodes 3 and 4 hold names.
  ASSERT_EQ(Tree.LeafCount(), 2);
  struct TStep {
    const char* Key;
    int32_t Leaf;
    const char* Names;
    const char* LeafLimits;
    const char* InnerLimits;
  };
  // The steps build on each other in one tree. The key g falls in the gap between f and m and goes
  // to the later leaf, whose lower limit drops from m to g. The key b lies inside a range and
  // changes no limits. The key zz is past the end, so it goes to the last leaf and raises the
  // upper limit there and in the inner node.
  const TStep Steps[] = {
      {"g", 4, "[ (g) 20 0 R (m) 12 0 R (z) 13 0 R ]", "[ (g) (z) ]", "[ (a) (z) ]"},
      {"b", 3, "[ (a) 10 0 R (b) 20 0 R (f) 11 0 R ]", "[ (a) (f) ]", "[ (a) (z) ]"},
      {"zz", 4, "[ (g) 20 0 R (m) 12 0 R (z) 13 0 R (zz) 20 0 R ]", "[ (g) (zz) ]", "[ (a) (zz) ]"},
  };
  for (const auto& Step : Steps) {
    SCOPED_TRACE(Step.Key);
    Tree.AddKey(Step.Key, F.Ref(20));
    EXPECT_EQ(F.Entry(Step.Leaf, "Names"), Step.Names);
    EXPECT_EQ(F.Entry(Step.Leaf, "Limits"), Step.LeafLimits);
    EXPECT_EQ(F.Entry(2, "Limits"), Step.InnerLimits);
  }
  // The root has no /Limits, even after the ranges below it have grown.
  EXPECT_EQ(F.Entry(1, "Limits"), "nil");
}

TEST(TPDFNameTreeTest, AddMakesLimitsWhereALeafHasNone) {
  TFixture F({{1, "<< /Kids [3 0 R 4 0 R] >>"},
              {3, "<< /Names [(a) 10 0 R (f) 11 0 R] >>"},
              {4, "<< /Limits (bad) /Names [(m) 12 0 R] >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  // Without limits to go by, c still lands in the leaf holding a and f. The new range comes from
  // the first and last names, so c itself does not show in it.
  Tree.AddKey("c", F.Ref(20));
  EXPECT_EQ(F.Entry(3, "Limits"), "[ (a) (f) ]");
  // A /Limits that is no array is replaced in the same way.
  Tree.AddKey("n", F.Ref(21));
  EXPECT_EQ(F.Entry(4, "Names"), "[ (m) 12 0 R (n) 21 0 R ]");
  EXPECT_EQ(F.Entry(4, "Limits"), "[ (m) (n) ]");
}

TEST(TPDFNameTreeTest, DeleteKey) {
  TFixture F({{1, "<< /Kids [3 0 R 4 0 R] >>"},
              {3, "<< /Limits [(a) (a)] /Names [(a) 10 0 R] >>"},
              {4, "<< /Limits [<FEFF0041> (z)] /Names [<FEFF0041> 12 0 R (q) 13 0 R (z) 14 0 R] >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  // An unknown key is reported by the result.
  EXPECT_FALSE(Tree.DeleteKey("nothing"));
  // The last pair of a leaf: its /Limits go and the root drops the kid.
  EXPECT_TRUE(Tree.DeleteKey("a"));
  EXPECT_EQ(F.Entry(3, "Limits"), "nil");
  EXPECT_EQ(F.Entry(1, "Kids"), "[ 4 0 R ]");
  // Limits are rebuilt from the raw key bytes.
  EXPECT_TRUE(Tree.DeleteKey("z"));
  const auto* Limits = As<TPDFArray>(F.Dict(4)->FindValueByKeyName("Limits", false));
  ASSERT_NE(Limits, nullptr);
  // The length is given because the key contains a zero byte, where a plain C string would end.
  EXPECT_EQ(As<TPDFString>(Limits->GetItem(0))->AsString(), std::string("\xFE\xFF\x00\x41", 4));
  EXPECT_EQ(As<TPDFString>(Limits->GetItem(1))->AsString(), "q");
  EXPECT_FALSE(Tree.HasKey("z"));
  // The root's last kid stays even when it is emptied.
  EXPECT_TRUE(Tree.DeleteKey("q"));
  // The key was written in hex in the object text and is matched by its raw bytes.
  EXPECT_TRUE(Tree.DeleteKey(std::string("\xFE\xFF\x00\x41", 4)));
  EXPECT_EQ(F.Entry(1, "Kids"), "[ 4 0 R ]");
  EXPECT_EQ(Tree.KeyCount(), 0);
}

TEST(TPDFNameTreeTest, EmptyRootGetsAnEmptyNamesArray) {
  TFixture F({{1, "<< >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  // Opening the tree is enough to write the array; no key has been added yet.
  EXPECT_EQ(F.Entry(1, "Names"), "[ ]");
  EXPECT_EQ(Tree.KeyCount(), 0);
  Tree.AddKey("x", F.Ref(3));
  EXPECT_EQ(F.Entry(1, "Names"), "[ (x) 3 0 R ]");
}

TEST(TPDFNameTreeTest, SharedAndCyclicKidsAreCollectedOnce) {
  TFixture F({{1, "<< /Kids [2 0 R 3 0 R 3 0 R] >>"},
              {2, "<< /Kids [1 0 R 3 0 R] >>"},
              {3, "<< /Names [(a) 10 0 R] >>"}});
  TPDFNameTree Tree(&F.Doc.Structure(), F.Dict(1));
  // Node 3 is referred to three times and node 2 points back to the root. Counting each visit
  // would give three leaves and three keys, and following the cycle would not end.
  EXPECT_EQ(Tree.LeafCount(), 1);
  EXPECT_EQ(Tree.KeyCount(), 1);
}

}  // namespace
