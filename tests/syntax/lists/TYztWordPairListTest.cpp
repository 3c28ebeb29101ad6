/*
 * Checks a sorted list of 16-bit pairs whose lookup also records whether the key was present.
 */
#include "syntax/lists/TYztWordPairList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TYztWordPairList, FoundTellsAnAbsentKeyFromAStoredZero) {
  TYztWordPairList L;
  L.Add(0xFFFF, 1);
  L.Add(9, 0);
  L.Add(0x8000, 2);
  L.Add(1, 0x9000);
  L.Sort();
  EXPECT_EQ(L.Count(), 4);
  struct {
    uint16_t Key, Value;
    bool Found;
  } const Cases[] = {{9, 0, true}, {10, 0, false}, {0xFFFF, 1, true}, {0x8000, 2, true}, {1, 0x9000, true}, {0, 0, false}};
  // Keys 9 and 10 both give 0, so Found, read after each lookup, is what separates them. Keys from
  // 0x8000 up must sort as unsigned.
  for (const auto& C : Cases) {
    EXPECT_EQ(L.GetValue(C.Key), C.Value) << C.Key;
    EXPECT_EQ(L.Found(), C.Found) << C.Key;
  }
}

}  // namespace
