#define VARNHELM_EXPORT __attribute__((visibility("default")))
#include "libraries/varnhelm/Varnhelm.h"

#include "libraries/frame/ExportFrame.h"
#include "libraries/varnhelm/SecurityScans.h"
#include "platform/FileAttributes.h"

// This library empties its raw texts at the end of every call.
static TLibraryState& State() {
  thread_local TLibraryState state(false);
  return state;
}

int32_t VARNHELM_CALL PDFSignature(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanSignature>);
}
