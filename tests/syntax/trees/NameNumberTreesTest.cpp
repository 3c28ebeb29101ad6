/*
 * Exercises lookup in name trees and insertion and flattening in number trees, on small documents
 * written as object text. TTree loads the numbered objects, the function under test gets a node
 * from it, and the result is compared in its written form. Insertion edits the objects in place,
 * so those tests read the dictionaries again afterwards.
 */
#include "syntax/trees/NameNumberTrees.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/StandInDocument.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// A stand-in document whose objects are given as text by number.
struct TTree {
  StandInDocument Doc;
  explicit TTree(const std::map<int32_t, std::string>& Objects) {
    for (const auto& [Num, Text] : Objects) Doc.SetObjectText(Num, Text);
  }
  TPDFObject* Node(int32_t Num) { return Doc.Lookup(Num); }
  // Gives an object without a number of its own, decoded in the same structure that new values
  // come from.
  TPDFObject* Direct(const std::string& Text) { return Doc.Structure().Decode(Text); }
};

// Null is written as nil, so a missing result can stand in the same tables as a found one.
std::string Text(const TPDFObject* Obj) { return Obj != nullptr ? Obj->Output() : "nil"; }

TEST(NameNumberTreesTest, NameTreeLookup) {
  // In node 2 the first kid, 5 0 R, names no object, and the second is a direct dictionary whose
  // range covers every key looked up there except 7F. Finding 7 0 R for q shows that the search
  // gets past both.
  TTree T({{1, "<< /Names [(a) 1 0 R (b) 2 0 R (b) 3 0 R] >>"},
           {2, "<< /Kids [5 0 R << /Limits [(a) (z)] /Names [(q) 9 0 R] >> 10 0 R 11 0 R] >>"},
           {10, "<< /Limits [(a) (m)] /Names [(c) 4 0 R] >>"},
           {11, "<< /Limits [(n) (z)] /Names [(q) 7 0 R] >>"},
           {12, "<< /Kids [13 0 R] /Names [(a) 1 0 R] >>"},
           {13, "<< /Kids [14 0 R] /Limits [(a) (z)] >>"},
           {14, "<< /Kids [13 0 R] /Limits [(a) (z)] >>"},
           {15, "<< /Kids [16 0 R] >>"},
           {16, "<< /Limits [(a) (m)] /Names [(c) 4 0 R] >>"}});
  struct TCase {
    int32_t Root;
    const char* Key;
    const char* Expected;
  };
  const std::vector<TCase> Cases = {
      {1, "a", "1 0 R"},  {1, "b", "3 0 R"},  // of a key given twice the last pair wins
      {1, "c", "nil"},    {2, "q", "7 0 R"},  // direct kids are passed over
      {2, "c", "4 0 R"},  {2, "\x7f", "nil"}, {12, "a", "nil"},  // both /Kids and /Names
      {13, "b", "nil"},                                           // a cycle of kids ends
      {15, "c", "4 0 R"}, {15, "n", "nil"},  // the kid's range decides
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Root) + " " + Case.Key);
    EXPECT_EQ(Text(NameTreeLookup(T.Node(Case.Root), Case.Key)), Case.Expected);
  }
  // A missing tree is an ordinary case and gives null.
  EXPECT_EQ(NameTreeLookup(nullptr, "a"), nullptr);
}

TEST(NameNumberTreesTest, LookupLimitsCompareBytesUnsigned) {
  // The kid's range runs from 61 to FF and the key is E9. With signed chars FF would be -1 and E9
  // -23, both below 61, and the kid would be ruled out.
  TTree T({{1, "<< /Kids [2 0 R] >>"}, {2, "<< /Limits [(a) <FF>] /Names [<E9> 5 0 R] >>"}});
  EXPECT_EQ(Text(NameTreeLookup(T.Node(1), "\xE9")), "5 0 R");
}

TEST(NameNumberTreesTest, NumberTreeInsert) {
  struct TCase {
    const char* Root;
    int32_t Key;
    const char* Expected;
  };
  // Keys stay in ascending order, and a key already there has its value replaced, so 10 keeps one
  // pair. A missing /Nums, or one that is no array, gives way to a new array.
  const std::vector<TCase> Cases = {
      {"<< /Nums [0 (A) 10 (B)] >>", 5, "[ 0 (A) 5 (V) 10 (B) ]"},
      {"<< /Nums [0 (A) 10 (B)] >>", 10, "[ 0 (A) 10 (V) ]"},
      {"<< /Nums [0 (A) 10 (B)] >>", -1, "[ -1 (V) 0 (A) 10 (B) ]"},
      {"<< /Nums [0 (A) 10 (B)] >>", 20, "[ 0 (A) 10 (B) 20 (V) ]"},
      {"<< >>", 3, "[ 3 (V) ]"},
      {"<< /Nums (not an array) >>", 3, "[ 3 (V) ]"},
      {"<< /Nums [0 (A) 3] >>", 5, "[ 0 (A) 3 5 (V) ]"},  // odd: the pair goes to the end
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Root) + " " + std::to_string(Case.Key));
    // Each row gets its own document because the insertion changes the root it is given.
    TTree T({});
    auto* Root = As<TPDFDictionary>(T.Direct(Case.Root));
    ASSERT_NE(Root, nullptr);
    NumberTreeInsert(Root, Case.Key, T.Doc.Structure().NewString("V", smLiteral));
    EXPECT_EQ(Text(Root->FindValueByKeyName("Nums", true)), Case.Expected);
  }
}

TEST(NameNumberTreesTest, NumberTreeInsertUsesOnlyTheRootsOwnNums) {
  TTree T({{1, "<< /Kids [2 0 R] >>"}, {2, "<< /Nums [0 (A)] >>"}, {3, "<< /Nums 4 0 R >>"}, {4, "[1 (A)]"}});
  // The new pair is not passed down to the kid, although that is where the existing numbers are:
  // the root gains a /Nums beside its /Kids.
  NumberTreeInsert(T.Node(1), 7, T.Doc.Structure().NewString("V", smLiteral));
  EXPECT_EQ(Text(As<TPDFDictionary>(T.Node(1))->FindValueByKeyName("Nums", false)), "[ 7 (V) ]");
  EXPECT_EQ(Text(As<TPDFDictionary>(T.Node(2))->FindValueByKeyName("Nums", false)), "[ 0 (A) ]");
  // A referenced /Nums array is edited where it is.
  NumberTreeInsert(T.Node(3), 2, T.Doc.Structure().NewString("V", smLiteral));
  EXPECT_EQ(Text(T.Node(4)), "[ 1 (A) 2 (V) ]");
}

TEST(NameNumberTreesTest, NumberTreeFlatten) {
  TTree T({{1, "<< /Kids [2 0 R << /Nums [9 (X)] >> 3 0 R] /Nums [5 (R)] >>"},
           {2, "<< /Nums [0 (A)] >>"},
           {3, "<< /Nums [3 (B) 7 (C)] >>"},
           {4, "<< /Nums [0 (A) 4] >>"},
           {5, "<< /Kids [6 0 R 7 0 R 6 0 R] >>"},
           {6, "<< /Kids [5 0 R 7 0 R] /Limits [0 9] >>"},
           {7, "<< /Nums [1 (D) 2 3 (E)] >>"}});
  auto Flat = [&T](int32_t Root) {
    TPDFNumTreeList List = {{-5, nullptr}};  // the list is appended to
    NumberTreeFlatten(T.Node(Root), List);
    std::string Out;
    for (const auto& Item : List) Out += std::to_string(Item.Num) + "=" + Text(Item.Obj) + " ";
    return Out;
  };
  // The root's own 5 is left out because it also has /Kids, and 9 is left out because that kid is
  // a direct dictionary.
  EXPECT_EQ(Flat(1), "-5=nil 0=(A) 3=(B) 7=(C) ");
  // The trailing 4 has no value after it and gives no item.
  EXPECT_EQ(Flat(4), "-5=nil 0=(A) ");
  // Shared and cyclic kids are visited once; numbers in value places are
  // taken as keys too, since elements are stepped one by one.
  EXPECT_EQ(Flat(5), "-5=nil 1=(D) 2=3 3=(E) ");
}

TEST(NameNumberTreesTest, DeepChainsDoNotRecurse) {
  TTree T({});
  // One stack frame per level would mean 20000 nested calls, so both functions have to walk the
  // chain without recursion.
  const int32_t Depth = 20000;
  for (int32_t I = 1; I < Depth; ++I)
    T.Doc.SetObjectText(I, "<< /Kids [" + std::to_string(I + 1) + " 0 R] /Limits [(a) (z)] >>");
  // The last node carries both /Names and /Nums, so the one chain serves lookup and flattening.
  T.Doc.SetObjectText(Depth, "<< /Limits [(a) (z)] /Names [(k) 1 0 R] /Nums [1 (K)] >>");
  EXPECT_EQ(Text(NameTreeLookup(T.Node(1), "k")), "1 0 R");
  TPDFNumTreeList List;
  NumberTreeFlatten(T.Node(1), List);
  // Stops the test here if the list is empty, since the next line reads its first item.
  ASSERT_EQ(List.size(), 1u);
  EXPECT_EQ(List[0].Num, 1);
}

}  // namespace
