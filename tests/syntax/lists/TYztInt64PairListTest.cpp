/*
 * Checks that a pair list looks up full 64-bit keys and values after sorting, and answers zero for
 * an absent key.
 */
#include "syntax/lists/TYztInt64PairList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TYztInt64PairList, KeysBeyondThirtyTwoBits) {
  TYztInt64PairList L;
  const int64_t Big = int64_t{1} << 40;
  L.Add(Big + 1, 7);
  L.Add(-Big, 8);
  L.Add(1, Big);
  L.Add(INT64_MAX, INT64_MIN);
  L.Sort();
  // 1 + 2^32 shares its low 32 bits with the stored key 1, so a narrowed comparison would find it
  // by mistake.
  struct {
    int64_t Key, Value;
  } const Cases[] = {{Big + 1, 7}, {-Big, 8}, {1, Big}, {INT64_MAX, INT64_MIN}, {Big, 0}, {1 + (int64_t{1} << 32), 0}};
  for (const auto& C : Cases) EXPECT_EQ(L.GetValue(C.Key), C.Value) << C.Key;
}

}  // namespace
