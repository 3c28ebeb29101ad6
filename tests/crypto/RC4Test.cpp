/*
 * Checks the RC4 routine against known keystreams and ciphertexts, then its rules for keys. One
 * function both encrypts and decrypts, since RC4 XORs the data with a keystream that depends on
 * the key alone. Calls share no cipher state here: each starts the keystream again from the key.
 */
#include "crypto/RC4.h"

#include <gtest/gtest.h>

#include "HexText.h"
#include "platform/EEngineError.h"

namespace {

// RFC 6229 keystream samples: (key, offset, 16 keystream bytes).
struct TKeystreamCase {
  const char* KeyHex;
  size_t Offset;
  const char* KeystreamHex;
};

TEST(RC4Test, MatchesRFC6229Keystreams) {
  const char* K40 = "0102030405";
  const char* K128 = "0102030405060708090a0b0c0d0e0f10";
  const char* K256 = "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20";
  const TKeystreamCase Cases[] = {
      {K40, 0, "b2396305f03dc027ccc3524a0a1118a8"},     {K40, 16, "6982944f18fc82d589c403a47a0d0919"},
      {K40, 240, "28cb1132c96ce286421dcaadb8b69eae"},   {K40, 4096, "ff25b58995996707e51fbdf08b34d875"},
      {K128, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},    {K128, 16, "5248c4959014126a6e8a84f11d1a9e1c"},
      {K128, 4096, "a36a4c301ae8ac13610ccbc12256cacc"}, {K256, 0, "eaa6bd25880bf93d3f5d1e4ca2611d91"},
      {K256, 4096, "f3e4c0a2e02d1d01f7f0a74618af2b48"},
  };
  for (const auto& Case : Cases) {
    // Zero bytes XORed with the keystream give the keystream itself. For offset 4096 the call
    // encrypts 4112 zeros and substr keeps the last 16.
    const std::string Keystream = RC4Crypt(FromHex(Case.KeyHex), std::string(Case.Offset + 16, '\0'));
    EXPECT_EQ(ToHex(Keystream.substr(Case.Offset)), Case.KeystreamHex) << Case.KeyHex << " @" << Case.Offset;
  }
}

TEST(RC4Test, MatchesCommonTextVectors) {
  EXPECT_EQ(ToHex(RC4Crypt("Key", "Plaintext")), "bbf316e8d940af0ad3");
  EXPECT_EQ(ToHex(RC4Crypt("Wiki", "pedia")), "1021bf0420");
  EXPECT_EQ(ToHex(RC4Crypt("Secret", "Attack at dawn")), "4543cb48deea40ac797757fb1333");
}

TEST(RC4Test, SameCallDecrypts) {
  const std::string Key("k\0y", 3), Data = PatternBytes(1000);
  const std::string Cipher = RC4Crypt(Key, Data);
  EXPECT_EQ(Cipher.size(), Data.size());
  EXPECT_NE(Cipher, Data);
  EXPECT_EQ(RC4Crypt(Key, Cipher), Data);
  // Empty data is fine as long as the key is not empty.
  EXPECT_EQ(RC4Crypt(Key, ""), "");
}

TEST(RC4Test, KeyIsRepeatedOverAndCutAt256Bytes) {
  const std::string Data = PatternBytes(64);
  EXPECT_EQ(RC4Crypt("\x5a", Data), RC4Crypt(std::string(256, '\x5a'), Data));
  const std::string LongKey = PatternBytes(300);
  EXPECT_EQ(RC4Crypt(LongKey, Data), RC4Crypt(LongKey.substr(0, 256), Data));
  // The key byte at index 255 still counts, so cutting one byte earlier must change the output.
  // This pins the limit at exactly 256.
  EXPECT_NE(RC4Crypt(LongKey, Data), RC4Crypt(LongKey.substr(0, 255), Data));
}

TEST(RC4Test, EmptyKeyRaisesEvenForEmptyData) {
  EXPECT_THROW(RC4Crypt("", "data"), EEngineError);
  EXPECT_THROW(RC4Crypt("", ""), EEngineError);
}

}  // namespace
