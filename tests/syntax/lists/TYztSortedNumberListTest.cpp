/*
 * Checks a sorted integer list: the next number strictly above a given one, or the largest when
 * there is none, and reads by index in ascending order.
 */
#include "syntax/lists/TYztSortedNumberList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(TYztSortedNumberList, NextNumberAboveOrTheLargest) {
  TYztSortedNumberList L;
  for (int32_t V : {9, 4, 1, 4}) L.Add(V);
  L.Sort();
  // The repeated 4 is stepped over as a whole: 4 gives 9, not the second 4.
  struct {
    int32_t Value, Next;
  } const Cases[] = {{4, 9}, {9, 9}, {20, 9}, {0, 1}, {1, 4}, {3, 4}, {5, 9}, {INT32_MIN, 1}};
  for (const auto& C : Cases) EXPECT_EQ(L.GetNextNum(C.Value), C.Next) << C.Value;
}

TEST(TYztSortedNumberList, IndexedReadsAndEdges) {
  TYztSortedNumberList L;
  // An empty list answers 0, and so does an index outside 0 to Count - 1 further down.
  EXPECT_EQ(L.GetNextNum(5), 0);
  L.Add(-3);
  EXPECT_EQ(L.GetNextNum(-3), -3);
  EXPECT_EQ(L.GetNextNum(-4), -3);
  L.Add(-7);
  L.Sort();
  EXPECT_EQ(L.Count(), 2);
  EXPECT_EQ(L.GetNumAt(0), -7);
  EXPECT_EQ(L.GetNumAt(1), -3);
  EXPECT_EQ(L.GetNumAt(2), 0);
  EXPECT_EQ(L.GetNumAt(-1), 0);
}

TEST(TYztSortedNumberList, SortOrdersManyNumbers) {
  std::mt19937 Rng(5);
  std::vector<int32_t> Values;
  TYztSortedNumberList L;
  for (int I = 0; I < 3000; ++I) {
    // Values run from -500 to 499, so 3000 draws must contain repeats, and the comparison shows
    // that sorting keeps them.
    Values.push_back(static_cast<int32_t>(Rng() % 1000) - 500);
    L.Add(Values.back());
  }
  L.Sort();
  std::sort(Values.begin(), Values.end());
  for (int32_t I = 0; I < L.Count(); ++I) ASSERT_EQ(L.GetNumAt(I), Values[static_cast<size_t>(I)]) << I;
}

}  // namespace
