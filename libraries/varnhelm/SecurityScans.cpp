#include "libraries/varnhelm/SecurityScans.h"

#include "libraries/frame/RawTextScan.h"

int32_t ScanSignature(const std::string& UpperText) {
  if (TextContains(UpperText, "/TYPE /SIG") && TextContains(UpperText, "/FT /SIG")) {
    return 1;
  }
  if (TextContains(UpperText, "/TYPE/SIG") && TextContains(UpperText, "/FT/SIG")) {
    return 1;
  }
  return TextContains(UpperText, "/SIGFLAGS") ? 1 : 0;
}
