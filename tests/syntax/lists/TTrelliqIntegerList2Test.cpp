/*
 * Checks that the list keeps values in the order added, repeats included, and answers Contains
 * correctly across the whole int32_t range.
 */
#include "syntax/lists/TTrelliqIntegerList2.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TTrelliqIntegerList2, KeepsValuesInOrderAndKnowsWhichArePresent) {
  TTrelliqIntegerList2 L;
  const int32_t Values[] = {5, -1, INT32_MIN, 70000, 5, INT32_MAX};
  for (int32_t V : Values) L.Add(V);
  ASSERT_EQ(L.Count(), 6);
  for (int32_t I = 0; I < 6; ++I) {
    EXPECT_EQ(L.GetValue(I), Values[I]);
    EXPECT_TRUE(L.Contains(Values[I])) << Values[I];
  }
  // These are close neighbours of stored values, and 65536 + 5 shares its low 16 bits with 5, so a
  // lookup ignoring the upper half would fail.
  for (int32_t Absent : {0, 4, 6, -2, 70001, INT32_MIN + 1, INT32_MAX - 1, 65536 + 5}) EXPECT_FALSE(L.Contains(Absent)) << Absent;
  EXPECT_EQ(L.GetValue(-1), 0);
  EXPECT_EQ(L.GetValue(6), 0);
}

TEST(TTrelliqIntegerList2, ManyValuesInOnePage) {
  TTrelliqIntegerList2 L;
  for (int32_t V = 0; V < 20000; V += 2) L.Add(V);
  for (int32_t V = 0; V < 20002; ++V) ASSERT_EQ(L.Contains(V), V % 2 == 0 && V < 20000) << V;
  EXPECT_EQ(L.GetValue(9999), 19998);
}

}  // namespace
