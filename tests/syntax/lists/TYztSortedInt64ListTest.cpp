/*
 * Checks that a sorted 64-bit list answers the next number strictly above a given one, or its
 * largest when none is above.
 */
#include "syntax/lists/TYztSortedInt64List.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TYztSortedInt64List, NextNumberAboveOrTheLargest) {
  TYztSortedInt64List L;
  const int64_t Big = int64_t{5} << 33;
  for (int64_t V : {Big, int64_t{-1}, Big, int64_t{0}, INT64_MIN}) L.Add(V);
  L.Sort();
  // Big was added twice, yet asking for 0 or Big - 1 gives it once and asking for Big gives Big
  // itself.
  struct {
    int64_t Value, Next;
  } const Cases[] = {{-1, 0}, {0, Big}, {Big, Big}, {Big - 1, Big}, {INT64_MAX, Big}, {INT64_MIN, -1}, {-2, -1}};
  for (const auto& C : Cases) EXPECT_EQ(L.GetNextNum(C.Value), C.Next) << C.Value;
}

}  // namespace
