/*
 * Checks that hex decoding needs both angle brackets, skips characters that are not letters or
 * digits, and stops at the first closing bracket or at the cap.
 */
#include "syntax/filters/ASCIIHex.h"

#include <gtest/gtest.h>

#include <string>

TEST(ASCIIHex, DecodesHexBetweenAngleBrackets) {
  struct Case {
    const char* name;
    std::string source;
    std::string expected;
  };
  // A lone last digit is the high half of its byte: 5 gives 0x50, "P". A bad letter spoils the
  // whole byte, so 4G is 0 and not 0x40.
  const Case cases[] = {
      {"odd digit count ends in a zero digit", "<41 42 5>>", "ABP"},
      {"letter beyond F gives a zero byte", "<4G>>", std::string(1, '\0')},
      {"lower case", "<6a6B>", "jk"},
      {"white space and punctuation dropped", "<4\r\n1\t4,2>", "AB"},
      {"the data ends at its first end marker", "<41>42>", "A"},
      {"nothing after an early end marker counts", "<>4142>", ""},
      {"single digit", "<4>", "@"},
      {"empty", "<>", ""},
      {"binary zeros", "<000000>", std::string(3, '\0')},
      {"no opening bracket", "4142>", ""},
      {"no closing bracket", "<4142", ""},
      {"only an opening bracket", "<", ""},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HexDecodeString(c.source), c.expected) << c.name;
}

TEST(ASCIIHex, OutputStopsAtTheCap) {
  EXPECT_EQ(HexDecodeString("<414243>", 2), "AB");
  EXPECT_EQ(HexDecodeString("<41424>", 2), "AB");
  // The byte made from the odd digit counts towards the cap too.
  EXPECT_EQ(HexDecodeString("<41424>", 3), "AB@");
  EXPECT_EQ(HexDecodeString("<4142>", 0), "");
}
