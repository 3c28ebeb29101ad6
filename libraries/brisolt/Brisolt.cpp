// Answers each exported question by handing a scan or ask function to a shared runner, together
// with the calling thread's state and the system's file attributes. Document-level properties and
// conformance marks come from raw-text scans; page sizes, content streams and fonts are asked
// through a loaded facade. BRISOLT_EXPORT has to be defined before the header is included, because
// the header otherwise defines it as empty.
#define BRISOLT_EXPORT __attribute__((visibility("default")))
#include "libraries/brisolt/Brisolt.h"

#include "libraries/brisolt/LayoutQuestions.h"
#include "libraries/brisolt/LayoutScans.h"
#include "libraries/frame/FacadeFrame.h"
#include "libraries/frame/ExportFrame.h"
#include "platform/FileAttributes.h"

// One state per thread, built on that thread's first call, lets calls run side by side without a
// lock. It must outlive each call, since text answers stay readable after the export returns.
static TLibraryState& State() {
  thread_local TLibraryState state(true);
  return state;
}

int32_t BRISOLT_CALL GetPDFColourStyle(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName, ScanColourStyle);
}

int32_t BRISOLT_CALL GetPDFPageLayout(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanPageLayout);
}

int32_t BRISOLT_CALL GetPDFPageMode(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanPageMode);
}

// The pointer returned belongs to this thread's state, so the next call on the same thread may
// overwrite the text.
const char16_t* BRISOLT_CALL GetPDFA(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName, ScanPDFA);
}

const char16_t* BRISOLT_CALL GetPDFE(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              ScanPDFE);
}

const char16_t* BRISOLT_CALL GetPDFX(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              ScanPDFX);
}

const char16_t* BRISOLT_CALL GetPDFUA(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              ScanPDFUA);
}

const char16_t* BRISOLT_CALL GetPDFVT(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              ScanPDFVT);
}

const char16_t* BRISOLT_CALL GetFERD(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName, ScanFERD);
}

int32_t BRISOLT_CALL GetPDFPageWidth(const char16_t* FileName, int32_t PageNumber) {
  // The page number is put in range before the lambda captures it, so the ask function gets the
  // adjusted value, not the caller's.
  const int32_t page = ExportPageNumber(PageNumber);
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName,
                                [page](TTrelliq& Facade) { return AskPageWidth(Facade, page); });
}

int32_t BRISOLT_CALL GetPDFPageHeight(const char16_t* FileName, int32_t PageNumber) {
  const int32_t page = ExportPageNumber(PageNumber);
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName,
                                [page](TTrelliq& Facade) { return AskPageHeight(Facade, page); });
}

int32_t BRISOLT_CALL GetPDFFormat(const char16_t* FileName, int32_t PageNumber) {
  const int32_t page = ExportPageNumber(PageNumber);
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName,
                                [page](TTrelliq& Facade) { return AskFormat(Facade, page); });
}

int32_t BRISOLT_CALL GetPDFLayerCount(const char16_t* FileName) {
  // No page is passed on: the question is about page 1, as selected after loading.
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName, AskLayerCount);
}

const char16_t* BRISOLT_CALL GetPDFeFonts(const char16_t* FileName) {
  return RunFacadeTextExport(State(), SystemFileAttributes(), FileName, AskFontList);
}
