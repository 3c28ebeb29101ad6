#pragma once

#include <cstdint>

// What the trailer's /Encrypt entry means to the standard security handler.
enum TPDFEncrypted : int32_t {
  peDecrypted = 0,          // no /Encrypt entry
  peEncrypted = 1,          // the standard handler understands it
  peUnknownEncryption = 2   // an /Encrypt entry this handler does not understand
};
