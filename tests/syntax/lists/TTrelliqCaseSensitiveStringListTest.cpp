/*
 * Checks that letter case counts in lookups, name=value access and sorting, first on an unsorted
 * list, where indexes follow the order of adding, then on a sorted one.
 */
#include "syntax/lists/TTrelliqCaseSensitiveStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const TTrelliqStringList& L) {
  std::vector<std::string> Result;
  for (int32_t I = 0; I < L.Count(); ++I) Result.push_back(L.Get(I));
  return Result;
}

TEST(TTrelliqCaseSensitiveStringList, LetterCaseMakesStringsDistinct) {
  TTrelliqCaseSensitiveStringList L;
  for (const char* S : {"alpha", "Alpha", "", "ALPHA"}) L.Add(S);
  EXPECT_EQ(L.IndexOf("Alpha"), 1);
  EXPECT_EQ(L.IndexOf("ALPHA"), 3);
  EXPECT_EQ(L.IndexOf(""), 2);
  EXPECT_EQ(L.IndexOf("alphA"), -1);
  L.Add("B=1");
  EXPECT_EQ(L.GetValue("b"), "");
  EXPECT_EQ(L.GetValue("B"), "1");
}

TEST(TTrelliqCaseSensitiveStringList, SortsByUnsignedBytes) {
  TTrelliqCaseSensitiveStringList L;
  L.SetSorted(true);
  for (const char* S : {"b", "\xE9", "a", "B", "A", "a"}) L.Add(S);
  // The second "a" is dropped without any duplicates setting. Byte 0xE9 comes last; compared as a
  // signed char it would be negative and come first.
  EXPECT_EQ(Items(L), (std::vector<std::string>{"A", "B", "a", "b", "\xE9"}));
  int32_t Index = -1;
  EXPECT_TRUE(L.Find("B", Index));
  EXPECT_EQ(Index, 1);
  EXPECT_FALSE(L.Find("c", Index));
  // A failed Find still sets Index to the insertion point.
  EXPECT_EQ(Index, 4);
}

}  // namespace
