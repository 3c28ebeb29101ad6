#define BRISOLT_EXPORT __attribute__((visibility("default")))
#include "libraries/brisolt/Brisolt.h"

#include "libraries/brisolt/LayoutScans.h"
#include "libraries/frame/ExportFrame.h"
#include "platform/FileAttributes.h"

static TLibraryState& State() {
  thread_local TLibraryState state(true);
  return state;
}

int32_t BRISOLT_CALL GetPDFColourStyle(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName, ScanColourStyle);
}

int32_t BRISOLT_CALL GetPDFPageLayout(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanPageLayout>);
}

int32_t BRISOLT_CALL GetPDFPageMode(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 UpperIntegerScan<ScanPageMode>);
}

const char16_t* BRISOLT_CALL GetPDFA(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName, ScanPDFA);
}

const char16_t* BRISOLT_CALL GetPDFE(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              UpperTextScan<ScanPDFE>);
}

const char16_t* BRISOLT_CALL GetPDFX(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              UpperTextScan<ScanPDFX>);
}

const char16_t* BRISOLT_CALL GetPDFUA(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              UpperTextScan<ScanPDFUA>);
}

const char16_t* BRISOLT_CALL GetPDFVT(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              UpperTextScan<ScanPDFVT>);
}

const char16_t* BRISOLT_CALL GetFERD(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName, ScanFERD);
}
