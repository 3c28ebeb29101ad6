/*
 * Finds all five markers in one search and pairs them by spelling: "/TYPE /SIG" with "/FT/SIG"
 * gives 0 unless "/SIGFLAGS" is there too.
 */
#include "libraries/varnhelm/SecurityScans.h"

#include "libraries/frame/RawTextScan.h"

#include <vector>

int32_t ScanSignature(const TRawText& Text) {
  const std::vector<uint64_t> at =
      Text.FindEach({"/TYPE /SIG", "/FT /SIG", "/TYPE/SIG", "/FT/SIG", "/SIGFLAGS"});
  const auto stands = [&](std::size_t i) { return at[i] != TRawText::npos; };
  if (stands(0) && stands(1)) {
    return 1;
  }
  if (stands(2) && stands(3)) {
    return 1;
  }
  return stands(4) ? 1 : 0;
}
