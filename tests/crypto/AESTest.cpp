/*
 * Checks the AES block cipher and its five modes against published vectors, then the rules around
 * them: accepted key lengths, refusals and calls that continue a stream. The helpers turn a key
 * into a fresh context, and RunMode drives one mode in one direction over a whole message.
 * Routines return 0 for success and 1 for refusal, and a refusal must leave output and IV
 * untouched. In the streaming modes the context and the IV block carry the position between calls,
 * so tests that split a message keep both alive across the pieces.
 */
#include "crypto/AES.h"

#include <gtest/gtest.h>

#include <cstring>

#include "HexText.h"

namespace {

// The two overloads follow the constness of the string: a const one can only be a source, while
// output buffers and IVs that a mode updates must be non-const.
const uint8_t* Bytes(const std::string& S) { return reinterpret_cast<const uint8_t*>(S.data()); }
uint8_t* Bytes(std::string& S) { return reinterpret_cast<uint8_t*>(S.data()); }

TAESEncryptContext EncryptContext(const std::string& Key) {
  TAESEncryptContext Context;
  // EXPECT is needed here because ASSERT can only be used in functions returning void. After a
  // failure the caller still gets a context, and later checks run with it.
  EXPECT_EQ(AESSetEncryptKey(Bytes(Key), int32_t(Key.size()), Context), 0);
  return Context;
}

// Only ECB and CBC decryption and the single-block decrypt take this type; the other modes decrypt
// with an encryption context.
TAESDecryptContext DecryptContext(const std::string& Key) {
  TAESDecryptContext Context;
  EXPECT_EQ(AESSetDecryptKey(Bytes(Key), int32_t(Key.size()), Context), 0);
  return Context;
}

// Big-endian increment of the whole 128-bit counter block.
void IncrementCounter(uint8_t* Counter) {
  // A byte that wraps to 0 carries into the one on its left. The vectors' counter ends in fd fe
  // ff: ff becomes 00, fe becomes ff and the loop stops, giving fd ff 00. A counter of all ff
  // bytes wraps to zero.
  for (int N = 15; N >= 0; --N)
    if (++Counter[N] != 0) break;
}

TEST(AESTest, BlockMatchesFIPS197AppendixC) {
  const std::string Plain = FromHex("00112233445566778899aabbccddeeff");
  const std::pair<const char*, const char*> Cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& [KeyHex, CipherHex] : Cases) {
    const std::string Key = FromHex(KeyHex);
    std::string Out(16, '\0');
    ASSERT_EQ(AESEncryptBlock(Bytes(Plain), Bytes(Out), EncryptContext(Key)), 0);
    EXPECT_EQ(ToHex(Out), CipherHex);
    // Source and destination are the same buffer, so this also covers decrypting a block in place.
    ASSERT_EQ(AESDecryptBlock(Bytes(Out), Bytes(Out), DecryptContext(Key)), 0);
    EXPECT_EQ(Out, Plain);
  }
}

// Failure messages print the mode as its number, counted from 0 for mECB.
enum TMode { mECB, mCBC, mCFB, mOFB, mCTR };

struct TModeCase {
  TMode Mode;
  const char* KeyHex;
  const char* CipherHex;
};

// Four blocks, 64 bytes, shared by all the mode vectors; the CBC in-place test uses them too.
const char* const KPlainHex =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const K128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const K192 = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
const char* const K256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

// NIST SP 800-38A, appendix F.
const TModeCase KModeCases[] = {
    {mECB, K128, "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                 "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {mECB, K192, "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
                 "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
    {mECB, K256, "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
                 "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
    {mCBC, K128, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                 "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {mCBC, K192, "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
                 "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {mCBC, K256, "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                 "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {mCFB, K128, "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                 "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {mCFB, K192, "cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
                 "2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff"},
    {mCFB, K256, "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
                 "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471"},
    {mOFB, K128, "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
                 "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e"},
    {mOFB, K192, "cdc80d6fddf18cab34c25909c99a4174fcc28b8d4c63837c09e81700c1100401"
                 "8d9a9aeac0f6596f559c6d4daf59a5f26d9f200857ca6c3e9cac524bd9acc92a"},
    {mOFB, K256, "dc7e84bfda79164b7ecd8486985d38604febdc6740d20b3ac88f6ad82a4fb08d"
                 "71ab47a086e86eedf39d1c5bba97c4080126141d67f37be8538f5a8be740e484"},
    {mCTR, K128, "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
                 "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee"},
    {mCTR, K192, "1abc932417521ca24f2b0459fe7e6e0b090339ec0aa6faefd5ccc2c6f4ce8e94"
                 "1e36b26bd1ebc670d1bd1d665620abf74f78a7f6d29809585a97daec58c6b050"},
    {mCTR, K256, "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
                 "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6"},
};

// Runs one mode in one direction; the IV or counter block comes from the vectors.
int32_t RunMode(TMode Mode, bool Encrypt, const std::string& Key, const std::string& In, std::string& Out) {
  // The IV is rebuilt on each call because the modes may change it while running. Reusing one
  // between encryption and decryption would start the second run from the wrong block.
  std::string IV = FromHex(Mode == mCTR ? "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff" : "000102030405060708090a0b0c0d0e0f");
  // In and Out must be different strings, since this assignment would wipe the input before it is
  // read.
  Out.assign(In.size(), '\0');
  const int32_t Len = int32_t(In.size());
  TAESEncryptContext E = EncryptContext(Key);
  TAESDecryptContext D = DecryptContext(Key);
  switch (Mode) {
    case mECB:
      return Encrypt ? AESModeECBEncrypt(Bytes(In), Bytes(Out), Len, E) : AESModeECBDecrypt(Bytes(In), Bytes(Out), Len, D);
    case mCBC:
      return Encrypt ? AESModeCBCEncrypt(Bytes(In), Bytes(Out), Len, Bytes(IV), E)
                     : AESModeCBCDecrypt(Bytes(In), Bytes(Out), Len, Bytes(IV), D);
    case mCFB:
      // CFB decryption takes the encryption context too: both directions run the forward cipher to
      // make the bytes that are XORed with the data.
      return Encrypt ? AESModeCFBEncrypt(Bytes(In), Bytes(Out), Len, Bytes(IV), E)
                     : AESModeCFBDecrypt(Bytes(In), Bytes(Out), Len, Bytes(IV), E);
    // OFB and CTR ignore Encrypt. They XOR the data with a keystream that does not depend on it,
    // so the same call undoes itself.
    case mOFB: return AESModeOFB(Bytes(In), Bytes(Out), Len, Bytes(IV), E);
    case mCTR: return AESModeCTR(Bytes(In), Bytes(Out), Len, Bytes(IV), IncrementCounter, E);
  }
  // Reached only for a value outside the enum; 1 makes the caller's check for 0 fail.
  return 1;
}

TEST(AESTest, ModesMatchSP80038AVectors) {
  const std::string Plain = FromHex(KPlainHex);
  for (const auto& Case : KModeCases) {
    const std::string Key = FromHex(Case.KeyHex);
    std::string Cipher, Back;
    ASSERT_EQ(RunMode(Case.Mode, true, Key, Plain, Cipher), 0);
    EXPECT_EQ(ToHex(Cipher), Case.CipherHex) << "mode " << Case.Mode << " key " << Case.KeyHex;
    // Decrypts the ciphertext just produced rather than the vector, so after a mismatch above this
    // still tells whether the two directions agree.
    ASSERT_EQ(RunMode(Case.Mode, false, Key, Cipher, Back), 0);
    EXPECT_EQ(Back, Plain) << "mode " << Case.Mode << " key " << Case.KeyHex;
  }
}

TEST(AESTest, KeyLengthInBytesOrBits) {
  const std::string Key = PatternBytes(32);
  // The same key length given in bytes and in bits; both forms must build identical key schedules.
  const std::pair<int32_t, int32_t> Same[] = {{16, 128}, {24, 192}, {32, 256}};
  for (const auto& [InBytes, InBits] : Same) {
    TAESEncryptContext A, B;
    TAESDecryptContext C, D;
    ASSERT_EQ(AESSetEncryptKey(Bytes(Key), InBytes, A), 0);
    ASSERT_EQ(AESSetEncryptKey(Bytes(Key), InBits, B), 0);
    ASSERT_EQ(AESSetDecryptKey(Bytes(Key), InBytes, C), 0);
    ASSERT_EQ(AESSetDecryptKey(Bytes(Key), InBits, D), 0);
    // sizeof covers the whole array, so any bytes beyond a shorter key's schedule must match as
    // well.
    EXPECT_EQ(std::memcmp(A.RoundKeys, B.RoundKeys, sizeof(A.RoundKeys)), 0);
    EXPECT_EQ(std::memcmp(C.RoundKeys, D.RoundKeys, sizeof(C.RoundKeys)), 0);
    // This is 16 times the number of rounds. A 16-byte key has 4 words and 10 rounds, giving 160;
    // 24 bytes give 192 and 32 bytes give 224.
    EXPECT_EQ(A.RoundMarker, 16 * (6 + InBytes / 4));
    EXPECT_EQ(C.RoundMarker, A.RoundMarker);
  }
  // None of these is a valid length as bytes or as bits. The 7 and 9 set below are marks that
  // would be lost if a refused call reset the context.
  for (int32_t Refused : {0, 20, 15, 64, -16}) {
    TAESEncryptContext E;
    E.RoundMarker = 7;
    TAESDecryptContext D;
    D.StreamPosition = 9;
    EXPECT_EQ(AESSetEncryptKey(Bytes(Key), Refused, E), 1) << Refused;
    EXPECT_EQ(AESSetDecryptKey(Bytes(Key), Refused, D), 1) << Refused;
    EXPECT_EQ(E.RoundMarker, 7);  // untouched
    EXPECT_EQ(D.StreamPosition, 9);
  }
}

TEST(AESTest, UnkeyedContextRefusesEveryRoutine) {
  // These contexts never get a key, and the routines must notice that by themselves.
  TAESEncryptContext E;
  const TAESDecryptContext D;
  const std::string In(32, 'x');
  std::string Out(32, '-');
  uint8_t IV[16] = {};
  EXPECT_EQ(AESEncryptBlock(Bytes(In), Bytes(Out), E), 1);
  EXPECT_EQ(AESDecryptBlock(Bytes(In), Bytes(Out), D), 1);
  EXPECT_EQ(AESModeECBEncrypt(Bytes(In), Bytes(Out), 32, E), 1);
  EXPECT_EQ(AESModeECBDecrypt(Bytes(In), Bytes(Out), 32, D), 1);
  EXPECT_EQ(AESModeCBCEncrypt(Bytes(In), Bytes(Out), 32, IV, E), 1);
  EXPECT_EQ(AESModeCBCDecrypt(Bytes(In), Bytes(Out), 32, IV, D), 1);
  // Five bytes are a valid length for the streaming modes, so the refusal here can only come from
  // the missing key. The block modes above get 32 bytes for the same reason.
  EXPECT_EQ(AESModeCFBEncrypt(Bytes(In), Bytes(Out), 5, IV, E), 1);
  EXPECT_EQ(AESModeCFBDecrypt(Bytes(In), Bytes(Out), 5, IV, E), 1);
  EXPECT_EQ(AESModeOFB(Bytes(In), Bytes(Out), 5, IV, E), 1);
  EXPECT_EQ(AESModeCTR(Bytes(In), Bytes(Out), 5, IV, IncrementCounter, E), 1);
  // Checked once after all the refusals: a single byte written by one of them would replace a
  // dash.
  EXPECT_EQ(Out, std::string(32, '-'));
  // Empty input has nothing to refuse.
  EXPECT_EQ(AESModeECBEncrypt(Bytes(In), Bytes(Out), 0, E), 0);
  EXPECT_EQ(AESModeCBCDecrypt(Bytes(In), Bytes(Out), 0, IV, D), 0);
  EXPECT_EQ(AESModeOFB(Bytes(In), Bytes(Out), 0, IV, E), 0);
  EXPECT_EQ(AESModeCTR(Bytes(In), Bytes(Out), 0, IV, IncrementCounter, E), 0);
}

TEST(AESTest, BlockModesRefusePartialBlocksWithoutWriting) {
  const std::string Key = FromHex(K128);
  const TAESEncryptContext E = EncryptContext(Key);
  const TAESDecryptContext D = DecryptContext(Key);
  const std::string In(48, 'p');
  // 17 and 31 contain a whole block, which must not be processed before the refusal. -16 is a
  // multiple of 16, so testing the remainder alone would let it through.
  for (int32_t Len : {15, 17, 31, -16}) {
    std::string Out(48, '-');
    uint8_t IV[16];
    // A recognisable fill, so that a chaining block changed by a refused call shows up below.
    std::memset(IV, 0x33, 16);
    EXPECT_EQ(AESModeECBEncrypt(Bytes(In), Bytes(Out), Len, E), 1) << Len;
    EXPECT_EQ(AESModeECBDecrypt(Bytes(In), Bytes(Out), Len, D), 1) << Len;
    EXPECT_EQ(AESModeCBCEncrypt(Bytes(In), Bytes(Out), Len, IV, E), 1) << Len;
    EXPECT_EQ(AESModeCBCDecrypt(Bytes(In), Bytes(Out), Len, IV, D), 1) << Len;
    EXPECT_EQ(Out, std::string(48, '-'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(IV), 16), std::string(16, '\x33'));
  }
}

TEST(AESTest, StreamingModesContinueAcrossCalls) {
  const std::string Key = FromHex(K192);
  const std::string Plain = PatternBytes(37);
  // Each split adds up to 37 bytes. The cuts cover stopping inside a block and finishing it (5
  // then 11), stopping on a block edge (16), crossing one (17 bytes from offset 16) and an empty
  // piece, which must not move the position.
  const std::vector<std::vector<int32_t>> Splits = {{5, 11, 21}, {16, 16, 5}, {1, 15, 0, 17, 4}, {36, 1}};
  for (TMode Mode : {mCFB, mOFB, mCTR}) {
    std::string Whole;
    // The result of a single call is the reference: expected output when encrypting in pieces,
    // input when decrypting in pieces.
    ASSERT_EQ(RunMode(Mode, true, Key, Plain, Whole), 0);
    for (bool Encrypt : {true, false}) {
      const std::string& In = Encrypt ? Plain : Whole;
      const std::string& Expected = Encrypt ? Whole : Plain;
      for (const auto& Split : Splits) {
        // Context and IV are made once per split and shared by its pieces. Making them inside the
        // piece loop would restart the keystream, and a piece beginning at offset 5 would be
        // combined with the wrong bytes.
        TAESEncryptContext E = EncryptContext(Key);
        std::string IV = FromHex(Mode == mCTR ? "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff" : "000102030405060708090a0b0c0d0e0f");
        std::string Out(In.size(), '\0');
        int32_t Offset = 0;
        for (int32_t Size : Split) {
          const uint8_t* Src = Bytes(In) + Offset;
          uint8_t* Dst = Bytes(Out) + Offset;
          int32_t Status = 1;
          if (Mode == mCFB)
            Status = Encrypt ? AESModeCFBEncrypt(Src, Dst, Size, Bytes(IV), E) : AESModeCFBDecrypt(Src, Dst, Size, Bytes(IV), E);
          else if (Mode == mOFB)
            Status = AESModeOFB(Src, Dst, Size, Bytes(IV), E);
          else
            Status = AESModeCTR(Src, Dst, Size, Bytes(IV), IncrementCounter, E);
          // Stops the test at the first refused piece, before the offset moves on.
          ASSERT_EQ(Status, 0);
          Offset += Size;
        }
        EXPECT_EQ(Out, Expected) << "mode " << Mode << " encrypt " << Encrypt << " split " << Split[0];
      }
    }
  }
}

TEST(AESTest, CBCWorksInPlace) {
  const std::string Key = FromHex(K256);
  const std::string Plain = FromHex(KPlainHex);
  std::string Cipher;
  ASSERT_EQ(RunMode(mCBC, true, Key, Plain, Cipher), 0);
  // Decrypting a block needs the ciphertext block before it, which in place has already been
  // overwritten with plaintext. The routine therefore has to keep a copy of it.
  std::string Buffer = Cipher;
  uint8_t IV[16];
  // Bytes 00 to 0f, the same IV that RunMode used for CBC; with another one the first block would
  // not match.
  for (int N = 0; N < 16; ++N) IV[N] = uint8_t(N);
  ASSERT_EQ(AESModeCBCDecrypt(Bytes(Buffer), Bytes(Buffer), int32_t(Buffer.size()), IV, DecryptContext(Key)), 0);
  EXPECT_EQ(Buffer, Plain);
  // The chaining block ends on the last ciphertext block.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(IV), 16), Cipher.substr(48));
}

TEST(AESTest, AlignmentSelfTest) {
  // Here 0 means that the alignment is accepted: 4, 8 and 16 pass, while 0, 3 and 17 must be
  // turned down with 1.
  for (uint32_t N : {4u, 8u, 16u}) EXPECT_EQ(AESAlignmentSelfTest(N), 0) << N;
  for (uint32_t N : {0u, 3u, 17u}) EXPECT_EQ(AESAlignmentSelfTest(N), 1) << N;
}

}  // namespace
