// Exports the library's questions, each a thin call that hands the thread's state, the file
// attributes interface, the path and one callable to a shared frame function. Questions about raw
// text pass a scan over TRawText, while the others pass a callable that asks the facade; the page
// count uses the facade first and the raw text as its fallback. The export macro must be defined
// before the header is included, or the header's empty default takes its place.
#define QUENDLE_EXPORT __attribute__((visibility("default")))
#include "libraries/quendle/Quendle.h"

#include "facade/TTrelliq.h"
#include "libraries/frame/ExportFrame.h"
#include "libraries/frame/FacadeFrame.h"
#include "libraries/quendle/InternalsScans.h"
#include "libraries/quendle/WebLinks.h"
#include "platform/FileAttributes.h"
#include "syntax/text/ByteStringUtils.h"

// Built on a thread's first call and reused by its later ones; true makes KeepsTexts() answer
// true.
static TLibraryState& State() {
  thread_local TLibraryState state(true);
  return state;
}

int32_t QUENDLE_CALL GetPDFImageCount(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanImageCount);
}

int32_t QUENDLE_CALL GetPDFfwView(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanFastWebView);
}

int32_t QUENDLE_CALL GetPDFImages(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanImages);
}

int32_t QUENDLE_CALL GetPDFjs(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanJavaScript);
}

int32_t QUENDLE_CALL GetPDFrdf(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanRDF);
}

const char16_t* QUENDLE_CALL GetPDFDocid(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName, ScanDocid);
}

const char16_t* QUENDLE_CALL GetPDFCompression(const char16_t* FileName) {
  return RunRawTextTextExport(State(), SystemFileAttributes(), FileName,
                              ScanCompression);
}

int32_t QUENDLE_CALL GetPDFPageCount(const char16_t* FileName) {
  // Bound to a name so that the lambda can fill the same state the frame is given.
  TLibraryState& Library = State();
  return RunFacadeIntegerExport(Library, SystemFileAttributes(), FileName, [&](TTrelliq& Facade) {
    const int32_t Count = Facade.PageCount();
    if (Count >= 1) return Count;
    // The page tree gives no pages: the number behind the file's first "/Count ".
    Library.RawText = LoadFileAsText(ExportPath(FileName));
    // The marker's offset is found in UpperText but applied to RawText, so both must keep the same
    // length, character for character.
    Library.UpperText = UpperCaseA(Library.RawText);
    const size_t At = Library.UpperText.find("/COUNT ");
    // Without the marker the facade's own count, here below 1, is the answer.
    if (At == std::string::npos) return Count;
    // At + 6 is the blank behind the six characters of "/Count". From "/Count 12/Kids" the window
    // starts " 12/Kids", its slash is at 3, and " 12" is converted. The digits are used only if a
    // slash follows within the window's 20 characters.
    const std::string Window = Library.RawText.substr(At + 6, 20);
    const size_t Slash = Window.find('/');
    return StrToIntA(Slash == std::string::npos ? std::string() : Window.substr(0, Slash));
  });
}

int32_t QUENDLE_CALL GetAttCount(const char16_t* FileName) {
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName,
                                [](TTrelliq& Facade) { return Facade.EmbeddedFileCount(); });
}

int32_t QUENDLE_CALL GetPDFbmCount(const char16_t* FileName) {
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName,
                                [](TTrelliq& Facade) { return Facade.OutlineCount(); });
}

int32_t QUENDLE_CALL GetPDFffCount(const char16_t* FileName) {
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName,
                                [](TTrelliq& Facade) { return Facade.FormFieldCount(); });
}

const char16_t* QUENDLE_CALL GetPDFwwwlinks(const char16_t* FileName) {
  return RunFacadeTextExport(State(), SystemFileAttributes(), FileName, CollectWebLinks);
}
