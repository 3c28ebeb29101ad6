// Any bytes as a whole file: read its cross-reference chain, then scan it for
// object headers as the repair does.
#include "platform/TStringStream.h"
#include "syntax/xref/TPDFXRefReader.h"
#include "syntax/xref/TYztRawAnalyser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string file(reinterpret_cast<const char*>(Data), Size);
  {
    TStringStream source(file);
    TPDFXRefReader reader(&source);
    reader.OnXRefItem = [](int32_t, int64_t, int32_t, char) {};
    reader.OnXRefTrailer = [](const std::string&) {};
    reader.OnXRefRead = [](int64_t) {};
    (void)reader.ReadXRef(reader.FindXRefPos());
  }
  TStringStream source(file);
  TYztRawAnalyser analyser;
  analyser.LoadFromStream(source);
  return 0;
}
