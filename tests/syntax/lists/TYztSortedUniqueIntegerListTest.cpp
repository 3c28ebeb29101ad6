/*
 * Checks a set of 32-bit integers that reports whether an added number was new and answers
 * membership without a separate sort. The numbers are chosen around the low and high 16-bit
 * halves, from a few edge values through wide spreads to a dense run.
 */
#include "syntax/lists/TYztSortedUniqueIntegerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct AddCase {
  int32_t Number;
  bool New;
};

TEST(TYztSortedUniqueIntegerList, AddUniqueTellsNewNumbersFromKnownOnes) {
  // 65535 and 65536 lie on either side of a page edge, and 70000, -1 and 0 come twice so that the
  // second add must answer false.
  const AddCase Cases[] = {{70000, true}, {70000, false}, {0, true},  {-1, true},         {-1, false},
                           {INT32_MIN, true}, {INT32_MAX, true}, {0, false}, {65535, true}, {65536, true}};
  TYztSortedUniqueIntegerList L;
  for (const auto& C : Cases) EXPECT_EQ(L.AddUnique(C.Number), C.New) << C.Number;
  for (int32_t Absent : {70001, 1, -2, 65537, INT32_MAX - 1, INT32_MIN + 1}) EXPECT_FALSE(L.Contains(Absent)) << Absent;
  for (int32_t Present : {70000, 0, -1, INT32_MIN, INT32_MAX, 65535, 65536}) EXPECT_TRUE(L.Contains(Present)) << Present;
  L.Clear();
  EXPECT_FALSE(L.Contains(70000));
  EXPECT_TRUE(L.AddUnique(70000));
}

// Spread over every page; object numbers from a file may be anything.
TEST(TYztSortedUniqueIntegerList, WidelySpreadNumbers) {
  TYztSortedUniqueIntegerList L;
  // The page number is the upper half and 7 the lower, so pages from 32768 up become negative
  // integers.
  for (uint32_t Page = 0; Page < 65536; Page += 3) ASSERT_TRUE(L.AddUnique(static_cast<int32_t>(Page << 16 | 7)));
  for (uint32_t Page = 0; Page < 65536; ++Page) {
    ASSERT_EQ(L.Contains(static_cast<int32_t>(Page << 16 | 7)), Page % 3 == 0) << Page;
    // The neighbour 8 is absent from each page, which shows that a hit needs the lower half to
    // match too.
    ASSERT_FALSE(L.Contains(static_cast<int32_t>(Page << 16 | 8)));
  }
}

// Crossing from a short list to flags inside one page, in random order.
TEST(TYztSortedUniqueIntegerList, DensePageKeepsEveryNumber) {
  std::vector<int32_t> Numbers;
  // 131072 is 2 * 65536, so the 10000 numbers stay inside one page.
  for (int32_t N = 131072; N < 131072 + 30000; N += 3) Numbers.push_back(N);
  std::shuffle(Numbers.begin(), Numbers.end(), std::mt19937(3));
  TYztSortedUniqueIntegerList L;
  for (int32_t N : Numbers) ASSERT_TRUE(L.AddUnique(N));
  for (int32_t N : Numbers) ASSERT_FALSE(L.AddUnique(N));
  // Starting ten below reaches into the page before, which must stay empty.
  for (int32_t N = 131072 - 10; N < 131072 + 30010; ++N)
    ASSERT_EQ(L.Contains(N), N >= 131072 && N < 131072 + 30000 && (N - 131072) % 3 == 0) << N;
}

}  // namespace
