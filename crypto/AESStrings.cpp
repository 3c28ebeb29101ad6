/*
 * Runs AES-CBC over byte strings, building a fresh key schedule for each call. The string
 * functions go through RunCBC, which checks sizes and allocates the result, to a raw function,
 * which gives RunCBCRaw the matching key setup and mode routine. The WithIV pair adds a random IV
 * in front and padding behind, and takes both off again. Failure is status 1 from the raw
 * functions and an empty string from the others.
 */
#include "crypto/AESStrings.h"

#include <cstring>
#include <limits>

#include "crypto/AES.h"
#include "platform/SecureRandom.h"

namespace {

// Only whole-byte key sizes are taken: the bit-length dispatch would read a
// 2-, 3- or 4-byte key (16, 24, 32 bits) as a 16-, 24- or 32-byte one.
bool IsKeyLength(uint32_t KeyLength) { return KeyLength == 16 || KeyLength == 24 || KeyLength == 32; }

// One CBC pass with a key schedule of its own, wiped afterwards; the IV is
// copied since CBC advances it.
template <typename TContext>
int32_t RunCBCRaw(int32_t (*SetKey)(const uint8_t*, int32_t, TContext&),
                  int32_t (*Mode)(const uint8_t*, uint8_t*, int32_t, uint8_t*, const TContext&),
                  const uint8_t* Data, int32_t DataLength, const uint8_t* Key, uint32_t KeyLength,
                  const uint8_t* IV, uint8_t* Out) {
  // Tested first, so a refused key leaves Out untouched.
  if (!IsKeyLength(KeyLength)) return 1;
  uint8_t Chain[16];
  std::memcpy(Chain, IV, 16);
  AESInit();
  TContext Context;
  // The length goes in as bits, 16 bytes becoming 128. The check above leaves only lengths that
  // the key setup accepts.
  SetKey(Key, int32_t(8 * KeyLength), Context);
  const int32_t Status = Mode(Data, Out, DataLength, Chain, Context);
  Context = {};
  return Status;
}

using TRawOperation = int32_t (*)(const uint8_t*, int32_t, const uint8_t*, uint32_t, const uint8_t*, uint8_t*);

std::string RunCBC(TRawOperation Operation, std::string_view Key, std::string_view IV, std::string_view Data) {
  // Empty data returns before the key and IV are looked at, so an empty result alone does not
  // prove a failure.
  if (Data.empty()) return std::string();
  // The raw functions take a signed 32-bit length; longer data must be refused before the cast
  // below would cut it.
  if (IV.size() < 16 || Data.size() > size_t(std::numeric_limits<int32_t>::max())) return std::string();
  std::string Result(Data.size(), '\0');
  const int32_t Status = Operation(reinterpret_cast<const uint8_t*>(Data.data()), int32_t(Data.size()),
                                   reinterpret_cast<const uint8_t*>(Key.data()), uint32_t(Key.size()),
                                   reinterpret_cast<const uint8_t*>(IV.data()), reinterpret_cast<uint8_t*>(Result.data()));
  // Result was filled with zeros beforehand and must not pass for output when the operation
  // failed.
  if (Status != 0) return std::string();
  return Result;
}

}  // namespace

int32_t AESCBCEncryptRaw(const uint8_t* Data, int32_t DataLength, const uint8_t* Key, uint32_t KeyLength,
                         const uint8_t* IV, uint8_t* Out) {
  return RunCBCRaw(AESSetEncryptKey, AESModeCBCEncrypt, Data, DataLength, Key, KeyLength, IV, Out);
}

int32_t AESCBCDecryptRaw(const uint8_t* Data, int32_t DataLength, const uint8_t* Key, uint32_t KeyLength,
                         const uint8_t* IV, uint8_t* Out) {
  return RunCBCRaw(AESSetDecryptKey, AESModeCBCDecrypt, Data, DataLength, Key, KeyLength, IV, Out);
}

std::string AESEncryptCBC(std::string_view Key, std::string_view IV, std::string_view Data) {
  return RunCBC(AESCBCEncryptRaw, Key, IV, Data);
}

std::string AESDecryptCBC(std::string_view Key, std::string_view IV, std::string_view Data) {
  return RunCBC(AESCBCDecryptRaw, Key, IV, Data);
}

std::string AESEncryptWithIV(std::string_view Key, std::string_view Data) {
  const std::string IV = SecureRandomString(16);
  // Data that already ends on a block boundary gets a whole extra block: 16 bytes take 16 pad
  // bytes, 20 bytes take 12. The last byte therefore always tells the pad length.
  const size_t PadLength = 16 - Data.size() % 16;
  std::string Padded;
  Padded.reserve(Data.size() + PadLength);
  Padded.append(Data);
  Padded.append(PadLength, char(PadLength));
  const std::string Cipher = AESEncryptCBC(Key, IV, Padded);
  // A refused key would leave the IV alone, which reads back as empty data.
  if (Cipher.empty()) return std::string();
  return IV + Cipher;
}

std::string AESDecryptWithIV(std::string_view Key, std::string_view Data) {
  // At least one byte must follow the 16-byte IV.
  if (Data.size() <= 16) return std::string();
  std::string Plain = AESDecryptCBC(Key, Data.substr(0, 16), Data.substr(16));
  if (Plain.empty()) return std::string();
  // The cast keeps a byte of 0x80 or more from turning into a huge size where char is signed.
  const size_t PadLength = uint8_t(Plain.back());
  if (PadLength < 1 || PadLength > 16 || PadLength > Plain.size()) return std::string();
  for (size_t N = Plain.size() - PadLength; N < Plain.size(); ++N)
    if (uint8_t(Plain[N]) != PadLength) return std::string();
  Plain.resize(Plain.size() - PadLength);
  return Plain;
}
