// Any bytes as a whole file: open it as a document with the empty password.
#include "document/TPDFDocument.h"
#include "platform/EEngineError.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string file(reinterpret_cast<const char*>(Data), Size);
  try {
    TPDFDocument document;
    (void)document.LoadFromString(file, u"");
  } catch (const EEngineError&) {
    // Refusing a file is an answer; only crashes, hangs and leaks are faults.
  }
  return 0;
}
