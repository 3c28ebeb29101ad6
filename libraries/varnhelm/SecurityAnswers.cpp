/*
 * Pure mappings from security-information codes to the small integers the exports return; they
 * keep no state, and a code they do not list gets a default answer instead of an error.
 */
#include "libraries/varnhelm/SecurityAnswers.h"

#include "facade/SecurityInfoCodes.h"
#include "libraries/frame/TQueryErrorCode.h"

int32_t PermissionAnswer(int32_t Code) { return Code == scNotAllowed ? 0 : 1; }

int32_t PasswordAnswer(int32_t Code) { return Code == scYes ? 1 : 0; }

int32_t PasswordExportAnswer(int32_t Answer) { return Answer == qePasswordNeeded ? 1 : Answer; }

// The method is looked at first, so a listed method settles the answer whatever EncryptedCode
// says; EncryptedCode counts only for the remaining methods.
int32_t SecurityMethodAnswer(int32_t EncryptedCode, int32_t MethodCode) {
  switch (MethodCode) {
    case scAES128:
    case scAES256R5:
    case scRC4Variable:
    case scAES256R6:
      return 2;
    case scRC440:
    case scRC4128:
      return 3;
    default:
      break;
  }
  if (EncryptedCode == scNotEncrypted) {
    return 1;
  }
  return EncryptedCode == scUnsupportedHandler ? 9 : 0;
}

int32_t EncryptionLevelAnswer(int32_t MethodCode) {
  switch (MethodCode) {
    case scRC440:
      return 2;
    case scRC4128:
    case scAES128:
      return 3;
    case scAES256R5:
    case scAES256R6:
      return 4;
    case scRC4Variable:
      return 13;
    case scUnsupportedHandler:
      return 9;
    default:
      return 1;
  }
}
