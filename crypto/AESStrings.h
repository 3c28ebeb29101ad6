#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// AES in CBC mode over byte strings. The key length picks the cipher: 16 bytes
// AES-128, 24 AES-192, 32 AES-256. An IV holds at least 16 bytes; only the
// first 16 are read.

// No padding. Data whose length is not a multiple of 16, a key of another
// length or an IV shorter than 16 bytes give the empty result.
std::string AESEncryptCBC(std::string_view Key, std::string_view IV, std::string_view Data);
std::string AESDecryptCBC(std::string_view Key, std::string_view IV, std::string_view Data);

// A fresh IV from the secure random source, followed by the CBC ciphertext of
// Data with PKCS#5 padding (1 to 16 bytes, always present).
std::string AESEncryptWithIV(std::string_view Key, std::string_view Data);
// Takes the IV from the first 16 bytes and removes valid padding; empty when
// there is no ciphertext, it cannot be decrypted or the padding is not valid.
std::string AESDecryptWithIV(std::string_view Key, std::string_view Data);

// Status 0 success, 1 failure (key not 16, 24 or 32 bytes, length not a
// multiple of 16). The caller's IV (16 bytes read) is never changed.
int32_t AESCBCEncryptRaw(const uint8_t* Data, int32_t DataLength, const uint8_t* Key, uint32_t KeyLength,
                         const uint8_t* IV, uint8_t* Out);
int32_t AESCBCDecryptRaw(const uint8_t* Data, int32_t DataLength, const uint8_t* Key, uint32_t KeyLength,
                         const uint8_t* IV, uint8_t* Out);
