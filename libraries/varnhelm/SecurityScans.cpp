#include "libraries/varnhelm/SecurityScans.h"

#include "libraries/frame/RawTextScan.h"

int32_t ScanSignature(const TRawText& Text) {
  if (TextContains(Text, "/TYPE /SIG") && TextContains(Text, "/FT /SIG")) {
    return 1;
  }
  if (TextContains(Text, "/TYPE/SIG") && TextContains(Text, "/FT/SIG")) {
    return 1;
  }
  return TextContains(Text, "/SIGFLAGS") ? 1 : 0;
}
