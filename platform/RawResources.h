#pragma once

#include <cstdint>

// One raw data item of the library, compiled in by the build (see
// resources/Resources.txt): zlib-compressed bytes under a resource number.
struct TRawResource {
  int32_t Id;
  const unsigned char* Data;
  uint32_t Size;
};

// The generated table, sorted by Id.
extern const TRawResource kRawResources[];
extern const uint32_t kRawResourceCount;
