/*
 * Checks the run-length decoder against small hand-made inputs, then against inputs whose output
 * has to be cut at a cap.
 */
#include "syntax/filters/RunLength.h"

#include <gtest/gtest.h>

#include "support/ByteList.h"

#include <string>

TEST(RunLength, DecodesLiteralsRepeatsAndTheEndCode) {
  struct Case {
    const char* name;
    std::string data;
    std::string expected;
  };
  // A length byte n up to 127 copies n + 1 bytes, and one from 129 repeats the next byte 257 - n
  // times, so 254 gives three x.
  const Case cases[] = {
      {"literal, repeat, end", Bytes({2, 'a', 'b', 'c', 254, 'x', 128}), "abcxxx"},
      {"data after the end code is ignored", Bytes({0, 'a', 128, 0, 'b'}), "a"},
      {"no end code", Bytes({1, 'a', 'b', 255, 'c'}), "abcc"},
      {"longest repeat", Bytes({129, 'r'}), std::string(128, 'r')},
      {"longest literal", Bytes({127}) + std::string(128, 'l'), std::string(128, 'l')},
      {"literal cut short by the end", Bytes({5, 'a', 'b'}), "ab"},
      {"repeat without its byte", Bytes({0, 'q', 200}), "q"},
      {"zero bytes are data", Bytes({1, 0, 0, 253, 0}), std::string(6, '\0')},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLengthDecodeString(c.data), c.expected) << c.name;
}

TEST(RunLength, OutputStopsAtTheCap) {
  std::string bomb;
  for (int i = 0; i < 100000; ++i) bomb += Bytes({129, 'z'});
  // The cap may fall inside a run: 1000 is seven runs of 128 and 104 bytes of the eighth.
  EXPECT_EQ(RunLengthDecodeString(bomb, 1000), std::string(1000, 'z'));
  EXPECT_EQ(RunLengthDecodeString(Bytes({3, 'a', 'b', 'c', 'd'}), 2), "ab");
  EXPECT_EQ(RunLengthDecodeString(bomb, 0), "");
  EXPECT_EQ(RunLengthDecodeString(bomb).size(), 12800000u);
}
