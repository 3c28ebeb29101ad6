#define QUENDLE_EXPORT __attribute__((visibility("default")))
#include "libraries/quendle/Quendle.h"

#include "libraries/frame/ExportFrame.h"
#include "libraries/quendle/InternalsScans.h"
#include "platform/FileAttributes.h"

static TLibraryState& State() {
  thread_local TLibraryState state(true);
  return state;
}

int32_t QUENDLE_CALL GetPDFImageCount(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanImageCount>);
}

int32_t QUENDLE_CALL GetPDFfwView(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanFastWebView>);
}

int32_t QUENDLE_CALL GetPDFImages(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanImages>);
}

int32_t QUENDLE_CALL GetPDFjs(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanJavaScript>);
}

int32_t QUENDLE_CALL GetPDFrdf(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanRDF>);
}

const char16_t* QUENDLE_CALL GetPDFDocid(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName, UpperTextScan<ScanDocid>);
}

const char16_t* QUENDLE_CALL GetPDFCompression(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              UpperTextScan<ScanCompression>);
}
