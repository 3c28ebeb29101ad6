#pragma once

#include <cstdint>

// What the security-information codes are decided from: the security state of
// one document, as its standard security handler read it.
struct TSecurityFacts {
  // The document's encryption state, by the ordinals of TPDFEncrypted:
  // 0 not encrypted, 1 encrypted by the standard handler, 2 an /Encrypt entry
  // the handler does not understand.
  int32_t Encrypted = 0;
  int32_t KeyLength = 0;   // bits: 40, 128, 256 or another number
  int32_t Algorithm = 0;   // 0 none, 1 RC4, 2 AES-128 (/AESV2), 3 AES-256 (/AESV3)
  int32_t Revision = 0;    // /R; kept after the document was decrypted in memory
  uint32_t Permissions = 0;  // /P as a 32-bit pattern
  bool HasUserPassword = false;
  bool HasOwnerPassword = false;
  bool IsUserPassword = false;   // the document was opened with its user password
  bool IsOwnerPassword = false;  // ... with its owner password
};
