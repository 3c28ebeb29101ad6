#pragma once

#include <cstdint>

enum TPDFEncryptionStrength : int32_t {
  esStd = 0,             // 40-bit RC4
  es128Bit = 1,          // 128-bit RC4
  esAES128Bit = 2,
  esAES256Bit = 3,       // revision 5
  es48Bit = 4,           // keyed like esStd
  esVariable = 5,        // RC4 with 41 to 127 key bits
  esAES256BitAcroX = 6   // revision 6
};
