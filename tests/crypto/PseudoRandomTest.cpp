/*
 * Checks that seeding makes the generator repeat its sequence and that results stay from 0 up to,
 * but not including, the range.
 */
#include "crypto/PseudoRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PseudoRandomTest, StaysInRangeAndRepeatsFromASeed) {
  PseudoRandomize(12345);
  std::vector<int32_t> First;
  bool SawLow = false, SawHigh = false;
  for (int N = 0; N < 1000; ++N) {
    const int32_t Value = PseudoRandom(26);
    ASSERT_GE(Value, 0);
    ASSERT_LT(Value, 26);
    SawLow |= Value == 0;
    SawHigh |= Value == 25;
    First.push_back(Value);
  }
  EXPECT_TRUE(SawLow && SawHigh);
  PseudoRandomize(12345);
  for (int32_t Expected : First) ASSERT_EQ(PseudoRandom(26), Expected);
  // An empty or negative range gives 0 and does not raise; a range of 1 has no other result.
  for (int32_t Range : {0, -5}) EXPECT_EQ(PseudoRandom(Range), 0);
  EXPECT_EQ(PseudoRandom(1), 0);
  const int32_t Big = PseudoRandom(2147483647);
  EXPECT_GE(Big, 0);
}

}  // namespace
