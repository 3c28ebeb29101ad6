/*
 * Checks ASCII85 decoding and encoding against known text, then against each other on a long mixed
 * input. The decoder cases also pin the lenient handling of stray bytes, split end markers and
 * overflowing groups, which yields dropped bytes or zeros, not an exception. The remaining tests
 * cover line wrapping, the stream positions and the output cap.
 */
#include "syntax/filters/ASCII85.h"

#include "platform/TStringStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Zeros(size_t Count) { return std::string(Count, '\0'); }

} // namespace

TEST(ASCII85, DecodesText) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // A final group of n characters gives n - 1 bytes, so a single one gives none. The group uuuuu
  // is 4437053124, above 2^32 - 1, and becomes four zero bytes. The tilde case ends the same way:
  // as a digit it is 126 - 33 = 93, and 93 * 85^4 is too large as well.
  const Case cases[] = {
      {"plain", "87cURD]i,\"Ebo80~>", "Hello World!"},
      {"white space and line ends are dropped", "87cUR D]i,\r\n\"Ebo\t80 ~>", "Hello World!"},
      {"z alone", "z~>", Zeros(4)},
      {"z between groups", "@:E_Wz!!~>", std::string("abcd") + Zeros(5)},
      {"short final group of two", "!!~>", Zeros(1)},
      {"short final group of four", "@:E^~>", "abc"},
      {"a single final character gives nothing", "@:E_W!~>", "abcd"},
      {"text after the last end marker is ignored", "@:E^~>@:E^", "abc"},
      {"white space inside the end marker", "@:E^~\r\n>", "abc"},
      {"white space inside the end marker, then text", "@:E^~ \t>@:E^", "abc"},
      {"a tilde and a later > with text between is no end marker", "@:E^~x>", ""},
      {"no end marker", "87cURD]i,\"Ebo80", ""},
      {"only the end marker", "~>", ""},
      {"group above 2^32-1 gives zeros", "uuuuu@:E^~>", Zeros(4) + "abc"},
      {"final group at 2^32-1 or more gives zeros", "s8W-!s8W-~>", std::string(4, '\xFF') + Zeros(3)},
      {"a tilde inside a group counts as a digit", "~!!!!~>", Zeros(4)},
      {"bytes v to y are dropped", "@:vE^wxy~>", "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(ASCII85DecodeString(c.text), c.expected) << c.name;
}

TEST(ASCII85, EncodesGroupsWithZAndShortEnd) {
  struct Case {
    std::string data;
    std::string expected;
  };
  // Only four whole zero bytes shorten to z; a lone zero byte is written as "!!".
  const Case cases[] = {
      {"Hello World!", "87cURD]i,\"Ebo80~>"},
      {Zeros(8), "zz~>"},
      {Zeros(1), "!!~>"},
      {"abc", "@:E^~>"},
      {Zeros(4) + "abcd" + std::string(4, '\xFF'), "z@:E_Ws8W-!~>"},
      {"", "~>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ASCII85EncodeString(c.data), c.expected);
}

TEST(ASCII85, LongOutputIsWrappedAndRoundTrips) {
  std::mt19937 rng(5);
  std::string data(5000, '\0');
  // One run of 64 bytes in three is zero, so one-character and five-character groups mix and line
  // lengths vary.
  for (size_t i = 0; i < data.size(); ++i) data[i] = (i / 64) % 3 == 0 ? '\0' : static_cast<char>(rng() & 0xFF);
  const std::string text = ASCII85EncodeString(data);
  EXPECT_EQ(ASCII85DecodeString(text), data);

  ASSERT_EQ(text.substr(text.size() - 2), "~>");
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    EXPECT_GE(end - start, 71u);
    EXPECT_LE(end - start, 75u);
    start = end + 2;
  }
  // The last line may hold 75 characters and the end marker.
  EXPECT_LE(text.size() - start, 77u);
}

// The input is rewound, so all of "abc" is encoded despite the seek to 2, whereas the output is
// written from its current position.
TEST(ASCII85, EncodeStreamStartsFromTheBeginningOfItsInput) {
  TStringStream input("abc");
  input.Seek(2, soBeginning);
  TStringStream output("x");
  output.Seek(0, soEnd);
  ASCII85EncodeStream(input, output);
  EXPECT_EQ(output.DataString(), "x@:E^~>");
}

TEST(ASCII85, OutputStopsAtTheCap) {
  const std::string manyZ = std::string(100000, 'z') + "~>";
  // The cap counts decoded bytes and may fall inside a group: 10 is two and a half z groups.
  EXPECT_EQ(ASCII85DecodeString(manyZ, 10), Zeros(10));
  EXPECT_EQ(ASCII85DecodeString(manyZ, 0), "");
  EXPECT_EQ(ASCII85DecodeString("@:E^~>", 2), "ab");
  EXPECT_EQ(ASCII85DecodeString(manyZ).size(), 400000u);
}
