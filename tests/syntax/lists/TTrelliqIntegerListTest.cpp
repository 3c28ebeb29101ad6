/*
 * Checks an integer list that keeps insertion order, searches from the front, sorts on request in
 * either direction and raises EListError for indexes outside it. Items copies the content into a
 * vector, so a whole list can be compared at once.
 */
#include "syntax/lists/TTrelliqIntegerList.h"

#include <gtest/gtest.h>

#include <vector>

#include "syntax/lists/EListError.h"

namespace {

std::vector<int32_t> Items(const TTrelliqIntegerList& L) {
  std::vector<int32_t> Result;
  for (int32_t I = 0; I < L.Count(); ++I) Result.push_back(L.Get(I));
  return Result;
}

TTrelliqIntegerList& Fill(TTrelliqIntegerList& L, const std::vector<int32_t>& Values) {
  for (int32_t V : Values) L.Add(V);
  return L;
}

TEST(TTrelliqIntegerList, KeepsInsertionOrderAndFindsLinearly) {
  TTrelliqIntegerList L;
  Fill(L, {3, 7, -1, 7});
  EXPECT_EQ(L.IndexOf(7), 1);
  EXPECT_EQ(L.IndexOf(8), -1);
  EXPECT_TRUE(L.Find(-1));
  EXPECT_FALSE(L.Find(0));
  L.Insert(0, 9);
  L.Insert(L.Count(), 10);
  L.Put(2, 4);
  EXPECT_EQ(L.Items(2), 4);
  L.Delete(1);
  // The inserts give 9 3 7 -1 7 10, Put turns the first 7 into 4 and Delete takes out the 3.
  EXPECT_EQ(Items(L), (std::vector<int32_t>{9, 4, -1, 7, 10}));
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(TTrelliqIntegerList, SortsBothWays) {
  TTrelliqIntegerList L;
  // The two extremes catch a comparison done by subtraction, which would overflow.
  Fill(L, {3, 1, INT32_MIN, 2, INT32_MAX, 1});
  L.SortList();
  EXPECT_EQ(Items(L), (std::vector<int32_t>{INT32_MIN, 1, 1, 2, 3, INT32_MAX}));
  L.SortListReverse();
  EXPECT_EQ(Items(L), (std::vector<int32_t>{INT32_MAX, 3, 2, 1, 1, INT32_MIN}));
}

TEST(TTrelliqIntegerList, IndexesOutsideTheListRaise) {
  TTrelliqIntegerList L;
  Fill(L, {5, 6});
  EXPECT_THROW(L.Get(2), EListError);
  EXPECT_THROW(L.Get(-1), EListError);
  EXPECT_THROW(L.Put(2, 0), EListError);
  // Insert accepts an index equal to Count, which appends, so 3 is the first one too high here.
  EXPECT_THROW(L.Insert(3, 0), EListError);
  EXPECT_THROW(L.Insert(-1, 0), EListError);
  EXPECT_THROW(L.Delete(2), EListError);
  EXPECT_EQ(Items(L), (std::vector<int32_t>{5, 6}));
}

}  // namespace
