/*
 * Checks that a sorted integer pair list returns the value added with a key, and zero when the key
 * is absent or the list is empty.
 */
#include "syntax/lists/TYztIntegerPairList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

TEST(TYztIntegerPairList, AnswersAfterSort) {
  TYztIntegerPairList L;
  L.Add(5, 50);
  L.Add(1, 10);
  L.Add(3, 30);
  L.Sort();
  struct {
    int32_t Key, Value;
  } const Cases[] = {{1, 10}, {3, 30}, {5, 50}, {0, 0}, {2, 0}, {6, 0}, {-1, 0}};
  for (const auto& C : Cases) EXPECT_EQ(L.GetValue(C.Key), C.Value) << C.Key;
}

TEST(TYztIntegerPairList, SortKeepsEachValueWithItsKey) {
  std::mt19937 Rng(11);
  std::map<int32_t, int32_t> Expected;
  TYztIntegerPairList L;
  for (int I = 0; I < 5000; ++I) {
    const int32_t Key = static_cast<int32_t>(Rng());  // negatives too
    // A repeated key is left out of both containers, so each lookup has one right answer. I + 1
    // keeps stored values off zero, which would look like an absent key.
    if (!Expected.emplace(Key, I + 1).second) continue;
    L.Add(Key, I + 1);
  }
  L.Sort();
  for (const auto& [Key, Value] : Expected) ASSERT_EQ(L.GetValue(Key), Value) << Key;
}

TEST(TYztIntegerPairList, EmptyListAnswersZero) {
  TYztIntegerPairList L;
  L.Sort();
  EXPECT_EQ(L.GetValue(0), 0);
}

}  // namespace
