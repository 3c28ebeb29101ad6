#pragma once

#include <cstdint>

// AES (FIPS 197) with 128-, 192- and 256-bit keys and the modes ECB, CBC, CFB128,
// OFB and CTR (NIST SP 800-38A) over memory buffers. Every routine answers a
// status: 0 success, 1 failure; none raises. In and out may be the same buffer.

// 16 x rounds: marks a keyed context and tells the block routines how many rounds.
constexpr uint8_t KAESRoundMarker128 = 160;
constexpr uint8_t KAESRoundMarker192 = 192;
constexpr uint8_t KAESRoundMarker256 = 224;

struct TAESEncryptContext {
  uint32_t RoundKeys[60] = {};
  uint8_t RoundMarker = 0;
  uint8_t StreamPosition = 0;  // keystream bytes of the current block already used (CFB, OFB, CTR)
};

// Round keys of the equivalent inverse cipher.
struct TAESDecryptContext {
  uint32_t RoundKeys[60] = {};
  uint8_t RoundMarker = 0;
  uint8_t StreamPosition = 0;
};

// Advances the caller's 16-byte counter block in place; layout and rule are the caller's.
using TAESCounterIncrement = void (*)(uint8_t* CounterBlock);

int32_t AESInit();

// KeyLength counts bytes (16, 24, 32) or bits (128, 192, 256); anything else
// gives 1 and leaves the context untouched.
int32_t AESSetEncryptKey(const uint8_t* Key, int32_t KeyLength, TAESEncryptContext& Context);
int32_t AESSetEncryptKey128(const uint8_t* Key, TAESEncryptContext& Context);
int32_t AESSetEncryptKey192(const uint8_t* Key, TAESEncryptContext& Context);
int32_t AESSetEncryptKey256(const uint8_t* Key, TAESEncryptContext& Context);
int32_t AESSetDecryptKey(const uint8_t* Key, int32_t KeyLength, TAESDecryptContext& Context);
int32_t AESSetDecryptKey128(const uint8_t* Key, TAESDecryptContext& Context);
int32_t AESSetDecryptKey192(const uint8_t* Key, TAESDecryptContext& Context);
int32_t AESSetDecryptKey256(const uint8_t* Key, TAESDecryptContext& Context);

int32_t AESEncryptBlock(const uint8_t* In, uint8_t* Out, const TAESEncryptContext& Context);
int32_t AESDecryptBlock(const uint8_t* In, uint8_t* Out, const TAESDecryptContext& Context);

// ECB and CBC need Len to be a multiple of 16; otherwise 1 and nothing is written.
int32_t AESModeECBEncrypt(const uint8_t* In, uint8_t* Out, int32_t Len, const TAESEncryptContext& Context);
int32_t AESModeECBDecrypt(const uint8_t* In, uint8_t* Out, int32_t Len, const TAESDecryptContext& Context);
// IV (16 bytes) carries the chaining state, so consecutive calls continue one message.
int32_t AESModeCBCEncrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV,
                          const TAESEncryptContext& Context);
int32_t AESModeCBCDecrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV,
                          const TAESDecryptContext& Context);

// Streaming modes take any Len; the keystream position lives in the context.
int32_t AESModeCFBEncrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV, TAESEncryptContext& Context);
int32_t AESModeCFBDecrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV, TAESEncryptContext& Context);
int32_t AESModeOFB(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV, TAESEncryptContext& Context);
int32_t AESModeCTR(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* CounterBlock,
                   TAESCounterIncrement Increment, TAESEncryptContext& Context);

// 0 when exactly one of n consecutive addresses is n-aligned (n from 4 to 16).
int32_t AESAlignmentSelfTest(uint32_t N);
