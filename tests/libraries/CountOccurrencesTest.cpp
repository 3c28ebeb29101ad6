/*
 * Checks a counting scan on needle and text pairs: a search resumes behind each hit, so AA counts
 * once in AAA, and case matters.
 */
#include "libraries/quendle/InternalsScans.h"

#include <gtest/gtest.h>

TEST(CountOccurrences, CountsNonOverlappingOccurrences) {
  const struct {
    const char* Needle;
    const char* Text;
    int32_t Count;
  } cases[] = {
      {"AA", "AAAA", 2}, {"AA", "AAA", 1}, {"", "ABC", 0},     {"A", "", 0},
      {"ABCD", "ABC", 0}, {"B", "ABABAB", 3}, {"XY", "ABC", 0}, {"ab", "AB", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountOccurrences(c.Needle, c.Text), c.Count) << c.Needle << " in " << c.Text;
  }
}
