// Each export hands its file name and a question to a shared frame, with this thread's state and
// the system's file attributes, and returns the integer that comes back. Most go through Ask,
// whose question reads one or two security items from the facade and maps them to an answer; the
// signature export runs a raw-text scan instead. The macro must be defined before the header,
// which would otherwise define it as empty.
#define VARNHELM_EXPORT __attribute__((visibility("default")))
#include "libraries/varnhelm/Varnhelm.h"

#include "libraries/frame/ExportFrame.h"
#include "libraries/varnhelm/SecurityAnswers.h"
#include "libraries/varnhelm/SecurityScans.h"
#include "facade/SecurityInfoCodes.h"
#include "facade/TTrelliq.h"
#include "libraries/frame/FacadeFrame.h"
#include "platform/FileAttributes.h"

// This library empties its raw texts at the end of every call.
static TLibraryState& State() {
  // One state per thread, built on that thread's first call, so calls on different threads share
  // none of it.
  thread_local TLibraryState state(false);
  return state;
}

int32_t VARNHELM_CALL PDFSignature(const char16_t* FileName) {
  return RunRawTextIntegerExport(State(), SystemFileAttributes(), FileName,
                                 ScanSignature);
}

// A permission item's answer.
template <int32_t Item>
static int32_t AskPermission(TTrelliq& Facade) {
  return PermissionAnswer(Facade.SecurityInfo(Item));
}

// Item is a template argument so that each instance is a function of the facade alone, the shape
// in which Ask passes a question on.
template <int32_t Item>
static int32_t AskPassword(TTrelliq& Facade) {
  return PasswordAnswer(Facade.SecurityInfo(Item));
}

// Two items are read because a method code outside the known list leaves the answer to the
// encryption item.
static int32_t AskSecurityMethod(TTrelliq& Facade) {
  const int32_t encrypted = Facade.SecurityInfo(siEncrypted);
  return SecurityMethodAnswer(encrypted, Facade.SecurityInfo(siMethod));
}

static int32_t AskEncryptionLevel(TTrelliq& Facade) { return EncryptionLevelAnswer(Facade.SecurityInfo(siMethod)); }

static int32_t Ask(const char16_t* FileName, const TFacadeIntegerQuestion& Question) {
  return RunFacadeIntegerExport(State(), SystemFileAttributes(), FileName, Question);
}

int32_t VARNHELM_CALL GetPDFPrintA(const char16_t* FileName) { return Ask(FileName, AskPermission<siPrint>); }
int32_t VARNHELM_CALL GetPDFChangeA(const char16_t* FileName) { return Ask(FileName, AskPermission<siChange>); }
int32_t VARNHELM_CALL GetPDFCopyA(const char16_t* FileName) { return Ask(FileName, AskPermission<siCopy>); }
int32_t VARNHELM_CALL GetPDFCommentA(const char16_t* FileName) { return Ask(FileName, AskPermission<siAnnotate>); }
int32_t VARNHELM_CALL GetPDFFFieldA(const char16_t* FileName) { return Ask(FileName, AskPermission<siFillFields>); }
int32_t VARNHELM_CALL GetPDFContentA(const char16_t* FileName) {
  return Ask(FileName, AskPermission<siAccessibility>);
}
int32_t VARNHELM_CALL GetPDFDocAssemblyA(const char16_t* FileName) {
  return Ask(FileName, AskPermission<siAssemble>);
}
int32_t VARNHELM_CALL GetPDFUPassw(const char16_t* FileName) {
  // Ask can return an error code as well as the question's 0 or 1. The mapping therefore wraps the
  // whole call: password needed becomes 1, while an error such as 9004 passes through unchanged.
  return PasswordExportAnswer(Ask(FileName, AskPassword<siUserPassword>));
}
int32_t VARNHELM_CALL GetPDFMPassw(const char16_t* FileName) {
  return PasswordExportAnswer(Ask(FileName, AskPassword<siOwnerPassword>));
}
int32_t VARNHELM_CALL GetPDFSecMethod(const char16_t* FileName) { return Ask(FileName, AskSecurityMethod); }
int32_t VARNHELM_CALL GetPDFEncLevel(const char16_t* FileName) { return Ask(FileName, AskEncryptionLevel); }
