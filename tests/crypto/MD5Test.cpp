/*
 * Checks MD5 digests against published and recorded values through four routes: one call on a
 * string, one call on a buffer, a context fed in pieces, and a stream. A context goes through
 * Init, then Update calls, then Final, which returns the digest and wipes the state. Digests are
 * compared mostly as lower-case hex, so a mismatch can be read directly in the test output.
 */
#include "crypto/MD5.h"

#include <gtest/gtest.h>

#include "HexText.h"
#include "platform/TStringStream.h"

namespace {

struct TDigestCase {
  // A std::string and not a char pointer, because the last case holds a zero byte: "a\0b" must
  // count as 3 bytes, not 1.
  std::string Message;
  const char* Hex;
};

TEST(MD5Test, MatchesRFC1321Suite) {
  const TDigestCase Cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(MD5ToHex(MD5OfString(Case.Message)), Case.Hex) << Case.Message;
    EXPECT_EQ(MD5ToHex(MD5OfBuffer(Case.Message)), Case.Hex) << Case.Message;
  }
}

TEST(MD5Test, PaddingBoundaries) {
  // Padding takes at least 9 bytes, a marker and an 8-byte length. 55 + 9 = 64 still fits one
  // block, 56 spills into a second; 119 and 120 repeat that edge one block later.
  const std::pair<size_t, const char*> Cases[] = {
      {55, "52c0e574e1198de5fe3f8f11440dcb1b"},  {56, "46c9907fc908ee68b1e7b8e71286a518"},
      {63, "a62f6d59e837867693f042f5b8f5a236"},  {64, "7160b8fb5e9e4023d549c3971fbaeead"},
      {65, "70bd662e7aefbda85a0f7244167b7897"},  {119, "e84905d4214f4d1ca56c2cdcc152b143"},
      {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"}, {128, "10b2da1a82f16d99a81a7203fe9f02cb"},
  };
  for (const auto& [Length, Hex] : Cases) EXPECT_EQ(MD5ToHex(MD5OfString(PatternBytes(Length))), Hex) << Length;
}

TEST(MD5Test, SplitUpdatesEqualOneCall) {
  const std::string Message = PatternBytes(300);
  const TMD5Digest Whole = MD5OfString(Message);
  // Each row adds up to 300. The first fills a block exactly (1 + 63), passes a whole block, then
  // overruns one by a byte; the second includes an empty update.
  const std::vector<std::vector<uint32_t>> Splits = {{1, 63, 64, 65, 107}, {55, 9, 0, 236}, {299, 1}, {13, 13, 274}};
  for (const auto& Split : Splits) {
    TMD5Context Context;
    MD5ContextInit(Context);
    size_t Offset = 0;
    for (uint32_t Size : Split) {
      MD5ContextUpdate(Context, Message.data() + Offset, Size);
      Offset += Size;
    }
    ASSERT_EQ(Offset, Message.size());
    EXPECT_EQ(MD5ContextFinal(Context), Whole);
    // Final leaves no trace of the message behind.
    EXPECT_EQ(Context.State[0] | Context.State[1] | Context.Count[0] | Context.Buffer[0], 0u);
  }
}

TEST(MD5Test, RawAndHexForms) {
  const TMD5Digest Digest = MD5OfString("abc");
  const std::string Raw = MD5ToRawString(Digest);
  EXPECT_EQ(Raw, FromHex("900150983cd24fb0d6963f7d28e17f72"));
  // A digest with zero bytes keeps all 16 bytes; hex text is lower case.
  TMD5Digest WithZeros{};
  // Byte 5 lands at hex digits 10 and 11.
  WithZeros[5] = 0xAB;
  EXPECT_EQ(MD5ToRawString(WithZeros).size(), 16u);
  EXPECT_EQ(MD5ToHex(WithZeros), "0000000000ab00000000000000000000");
}

TEST(MD5Test, StreamDigestsWholeContentFromStart) {
  TStringStream Stream("message digest");
  Stream.Seek(5, soBeginning);
  EXPECT_EQ(ToHex(MD5OfStream(Stream)), "f96b697d7cb7938d525a2f31aaf161d0");
  TStringStream Empty("");
  EXPECT_EQ(ToHex(MD5OfStream(Empty)), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
