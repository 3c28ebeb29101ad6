/*
 * Checks the string-level AES calls against each other: data sealed with a random-looking leading
 * IV and padding must open again, and malformed input must come back as an empty string. The
 * unpadded CBC calls serve as the tool for looking inside sealed text and for building sealed text
 * with chosen padding. The last test goes below the strings to the pointer-based calls, which
 * report 0 or 1 instead of returning data.
 */
#include "crypto/AESStrings.h"

#include <gtest/gtest.h>

#include "HexText.h"

namespace {

const std::string KZeroIV(16, '\0');

TEST(AESStringsTest, RoundTripsWithIVForEveryKeySize) {
  for (size_t KeyLength : {16u, 24u, 32u}) {
    // Dropping five pattern bytes makes the key start at 5 * 7 + 3 = 38 while the data starts at
    // 3, so key and data never begin alike.
    const std::string Key = PatternBytes(KeyLength + 5).substr(5);
    // The lengths sit around the block edges: 15 bytes seal to 16 + 15 + 1 = 32, but 16 bytes need
    // a whole padding block and seal to 48.
    for (size_t Length : {0u, 1u, 15u, 16u, 17u, 32u, 1000u}) {
      const std::string Data = PatternBytes(Length);
      const std::string Sealed = AESEncryptWithIV(Key, Data);
      // IV, then the data padded with 1 to 16 bytes.
      EXPECT_EQ(Sealed.size(), 16 + Length + (16 - Length % 16)) << KeyLength << "/" << Length;
      EXPECT_EQ(AESDecryptWithIV(Key, Sealed), Data) << KeyLength << "/" << Length;
    }
  }
}

TEST(AESStringsTest, PaddingIsAlwaysPresent) {
  const std::string Key(16, 'k');
  // Pairs of data length and expected pad length.
  const std::pair<size_t, size_t> Cases[] = {{0, 16}, {16, 16}, {5, 11}, {31, 1}};
  for (const auto& [Length, PadLength] : Cases) {
    const std::string Sealed = AESEncryptWithIV(Key, std::string(Length, 'd'));
    // Splitting off the IV and decrypting without padding removal leaves the pad bytes visible,
    // which AESDecryptWithIV would strip.
    const std::string Plain = AESDecryptCBC(Key, Sealed.substr(0, 16), Sealed.substr(16));
    EXPECT_EQ(Plain, std::string(Length, 'd') + std::string(PadLength, char(PadLength))) << Length;
  }
}

TEST(AESStringsTest, FreshIVOnEveryCall) {
  const std::string Key(32, 'k');
  // Key and data are equal, so a difference in the ciphertext can only come from the IV.
  const std::string A = AESEncryptWithIV(Key, "same data"), B = AESEncryptWithIV(Key, "same data");
  EXPECT_NE(A.substr(0, 16), B.substr(0, 16));
  EXPECT_NE(A.substr(16), B.substr(16));
}

// Ciphertext whose decrypted last block is the given 16 bytes.
std::string SealedBlock(const std::string& Key, const std::string& LastBlock) {
  // Gives the layout AESDecryptWithIV reads: 16 IV bytes, then two encrypted blocks. The leading
  // block of 'x' keeps a successful result from being empty, so success and refusal stay distinct.
  return KZeroIV + AESEncryptCBC(Key, KZeroIV, std::string(16, 'x') + LastBlock);
}

TEST(AESStringsTest, InvalidPaddingOrNoCiphertextGivesEmpty) {
  const std::string Key(16, 'k');
  const std::string Invalid[] = {
      std::string(15, 'a') + '\0',            // pad byte 0
      std::string(15, 'a') + '\x11',          // above 16
      std::string(15, 'a') + '\xff',
      std::string(13, 'a') + "\x03\x02\x03",  // pad bytes that differ
      std::string(14, 'a') + "\x10\x02",   // pad byte 2 after a 16
  };
  for (const auto& Block : Invalid) EXPECT_EQ(AESDecryptWithIV(Key, SealedBlock(Key, Block)), "") << ToHex(Block);
  // Valid padding for contrast: a whole block of 16 strips the last block.
  EXPECT_EQ(AESDecryptWithIV(Key, SealedBlock(Key, std::string(16, '\x10'))), std::string(16, 'x'));
  EXPECT_EQ(AESDecryptWithIV(Key, SealedBlock(Key, std::string(15, 'a') + '\x01')), std::string(16, 'x') + std::string(15, 'a'));
  // Up to 16 bytes there is at most an IV, and even empty data seals to one ciphertext block after
  // it.
  for (size_t Length : {0u, 1u, 15u, 16u}) EXPECT_EQ(AESDecryptWithIV(Key, std::string(Length, 'z')), "") << Length;
  // Ciphertext that is not whole blocks cannot be decrypted.
  EXPECT_EQ(AESDecryptWithIV(Key, std::string(16 + 20, 'z')), "");
  // The sealed text is well formed, but the 15-byte key is refused.
  EXPECT_EQ(AESDecryptWithIV(std::string(15, 'k'), SealedBlock(Key, std::string(16, '\x10'))), "");
}

TEST(AESStringsTest, CBCWithoutPadding) {
  const std::string Key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const std::string Block = FromHex("6bc1bee22e409f96e93d7e117393172a");
  // With a zero IV one block is ECB (SP 800-38A F.1.1).
  EXPECT_EQ(ToHex(AESEncryptCBC(Key, KZeroIV, Block)), "3ad77bb40d7a3660a89ecaf32466ef97");
  EXPECT_EQ(AESDecryptCBC(Key, KZeroIV, FromHex("3ad77bb40d7a3660a89ecaf32466ef97")), Block);
  // Only the first 16 IV bytes count.
  EXPECT_EQ(AESEncryptCBC(Key, KZeroIV + "extra", Block), AESEncryptCBC(Key, KZeroIV, Block));
  // Two whole blocks stay 32 bytes, since these calls add no padding.
  const std::string Two = AESEncryptCBC(Key, "0123456789abcdef", Block + Block);
  EXPECT_EQ(Two.size(), 32u);
  EXPECT_EQ(AESDecryptCBC(Key, "0123456789abcdef", Two), Block + Block);
  // Empty data also yields an empty string, so this result alone cannot be told from a refusal.
  EXPECT_EQ(AESEncryptCBC(Key, KZeroIV, ""), "");
  EXPECT_EQ(AESDecryptCBC("", "", ""), "");
}

TEST(AESStringsTest, RefusedInputGivesEmptyNeverUndefinedBytes) {
  const std::string Key(16, 'k');
  const std::string Data(32, 'd');
  struct TCase {
    std::string Key, IV, Data;
  };
  // One argument is wrong in each row: data length in the first two, key length in the next four,
  // IV length in the last.
  const TCase Cases[] = {
      {Key, KZeroIV, std::string(15, 'd')},
      {Key, KZeroIV, std::string(33, 'd')},
      {std::string(15, 'k'), KZeroIV, Data},
      {std::string(20, 'k'), KZeroIV, Data},
      {std::string(2, 'k'), KZeroIV, Data},  // 16 bits must not pass for 16 bytes
      {"", KZeroIV, Data},
      {Key, std::string(15, '\0'), Data},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(AESEncryptCBC(Case.Key, Case.IV, Case.Data), "") << Case.Key.size() << "/" << Case.Data.size();
    EXPECT_EQ(AESDecryptCBC(Case.Key, Case.IV, Case.Data), "") << Case.Key.size() << "/" << Case.Data.size();
  }
  // A refused key must not leave a bare IV as the result.
  EXPECT_EQ(AESEncryptWithIV(std::string(20, 'k'), "data"), "");
}

TEST(AESStringsTest, RawCallsKeepTheCallersIV) {
  const std::string Key(24, 'k');
  const std::string Data(32, 'd');
  // One array serves both calls, so decryption restores the data only if encryption left the IV as
  // it was.
  uint8_t IV[16];
  for (int N = 0; N < 16; ++N) IV[N] = uint8_t(N);
  std::string Cipher(32, '\0'), Plain(32, '\0');
  const auto* K = reinterpret_cast<const uint8_t*>(Key.data());
  ASSERT_EQ(AESCBCEncryptRaw(reinterpret_cast<const uint8_t*>(Data.data()), 32, K, 24, IV,
                             reinterpret_cast<uint8_t*>(Cipher.data())), 0);
  ASSERT_EQ(AESCBCDecryptRaw(reinterpret_cast<const uint8_t*>(Cipher.data()), 32, K, 24, IV,
                             reinterpret_cast<uint8_t*>(Plain.data())), 0);
  EXPECT_EQ(Plain, Data);
  for (int N = 0; N < 16; ++N) EXPECT_EQ(IV[N], N);
  EXPECT_EQ(AESCBCEncryptRaw(reinterpret_cast<const uint8_t*>(Data.data()), 32, K, 3, IV,
                             reinterpret_cast<uint8_t*>(Cipher.data())), 1);
}

}  // namespace
