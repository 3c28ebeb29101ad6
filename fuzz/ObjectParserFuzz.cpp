// Any bytes as one object: parse, write back, decode a stream through its filters.
#include "platform/EEngineError.h"
#include "syntax/objects/TPDFObject.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TPDFStructure arena;
  int32_t length = 0;
  TPDFObject* obj = arena.DecodeWithLength(text, length, 1);
  try {
    (void)obj->Output();
  } catch (const EEngineError&) {
  }
  if (const auto* stream = As<TPDFStream>(obj)) {
    (void)stream->GetDecodedStream(16 * 1024 * 1024);
  }
  return 0;
}
