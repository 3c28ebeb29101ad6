#include "document/TPDFDocument.h"

// Stand-ins until the standard security handler is built: an encrypted file
// cannot be opened (no password matches), nothing is decrypted.

TYztLoadResult TPDFDocument::CheckOpenPasswords(const std::u16string&) {
  FIsUserPassword = false;
  FIsOwnerPassword = false;
  return lrWrongPassword;
}

bool TPDFDocument::CanDecrypt() { return false; }

std::string TPDFDocument::ObjectKey(int32_t, int32_t) { return std::string(); }

void TPDFDocument::DecryptObjectTree(const std::string&, TPDFObject*) {}

void TPDFDocument::DecryptObjectByNumber(int32_t, int32_t) {}

void TPDFDocument::ClearSecurityState() {}
