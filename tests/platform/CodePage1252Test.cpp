/*
 * Checks the byte-to-character table of code page 1252 in both directions.
 */
#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage1252, HighHalfDiffersFromLatin1) {
  const std::pair<uint8_t, char16_t> cases[] = {
      {0x41, 0x0041}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0x99, 0x2122},
      {0x81, 0x0081}, {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const auto& [byte, ch] : cases) {
    EXPECT_EQ(CP1252ToWide(byte), ch) << int(byte);
    EXPECT_EQ(WideToCP1252(ch), byte) << int(byte);
  }
}

TEST(CodePage1252, EveryByteRoundTripsAndOthersHaveNoMapping) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(WideToCP1252(CP1252ToWide(static_cast<uint8_t>(b))), b);
  // U+0080 and U+009F have no byte, because bytes 0x80 and 0x9F stand for U+20AC and U+0178; -1
  // marks that, as 0 is a valid byte.
  for (char16_t ch : {char16_t(0x0080), char16_t(0x009F), char16_t(0x0100), char16_t(0x4E2D), char16_t(0xFFFD)})
    EXPECT_EQ(WideToCP1252(ch), -1) << int(ch);
}

}  // namespace
