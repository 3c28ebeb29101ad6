#pragma once

#include <cstdint>
#include <string>

#include "document/TPDFEncryptionAlgorithm.h"

// The values of the trailer's /Encrypt dictionary as the standard security
// handler takes them. Strings hold raw bytes.
struct TPDFEncryption {
  bool DictionaryPresent = false;  // an /Encrypt entry of any kind
  bool Extracted = false;          // reflects the current trailer
  int32_t Length = 0;              // key bits as this handler takes them
  bool LengthUncertain = false;    // RC4 key bits assumed or named where 128 is also tried
  int32_t R = 0;                   // only when understood
  int32_t V = 0;                   // non-zero exactly when understood
  std::string O;
  std::string U;
  std::string OE;
  std::string UE;
  std::string Perms;
  uint32_t P = 0;  // /P as a 32-bit pattern
  TPDFEncryptionAlgorithm Algorithm = eaRC4;
  int32_t DictionaryObjNum = 0;  // when /Encrypt is an indirect reference
  bool EncryptMetadata = true;
};
