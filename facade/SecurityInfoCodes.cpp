/*
 * Turns a document's security facts into one answer code for the requested item. SecurityInfoCode
 * branches on the encryption state first: 0 goes to PlainCode, 1 to EncryptedCode, which weighs
 * permission bits against the revision, and 2 gives the same code for every item. Other states
 * give scNoAnswer.
 */
#include "facade/SecurityInfoCodes.h"

namespace {

int32_t Granted(uint32_t Permissions, uint32_t Bit) {
  return (Permissions & Bit) != 0 ? scAllowed : scNotAllowed;
}

int32_t YesNo(bool Value) { return Value ? scYes : scNo; }

int32_t MethodCode(const TSecurityFacts& Facts) {
  if (Facts.Algorithm == 3) {
    return Facts.Revision == 6 ? scAES256R6 : scAES256R5;
  }
  if (Facts.Algorithm == 2) {
    return scAES128;
  }
  // Algorithms other than 2 and 3 are told apart by key length: 40, 56 and 128 give three
  // different codes, 256 gives scNoAnswer.
  const int32_t length = Facts.KeyLength;
  if (length == 40) {
    return scRC440;
  }
  if (length > 40 && length < 128) {
    return scRC4Variable;
  }
  return length == 128 ? scRC4128 : scNoAnswer;
}

int32_t EncryptedCode(const TSecurityFacts& Facts, int32_t Item) {
  const uint32_t p = Facts.Permissions;
  const bool laterRevision = Facts.Revision >= 3;
  switch (Item) {
    case siEncrypted:
      return scEncrypted;
    case siUserPassword:
      return YesNo(Facts.HasUserPassword);
    case siOwnerPassword:
      return YesNo(Facts.HasOwnerPassword);
    case siPrint:
      if ((p & 0x4) == 0) {
        return scNotAllowed;
      }
      // Bit 0x800 counts from revision 3 on: with p = 0x4, revision 2 gives scPrintFull and
      // revision 3 scPrintLow.
      return !laterRevision || (p & 0x800) != 0 ? scPrintFull : scPrintLow;
    case siChange:
      return Granted(p, 0x8);
    case siCopy:
      return Granted(p, 0x10);
    case siAnnotate:
      return Granted(p, 0x20);
    case siFillFields:
      // Before revision 3 this item follows the annotation bit; the next two follow copy and
      // change likewise.
      return Granted(p, laterRevision ? 0x100 : 0x20);
    case siAccessibility:
      return Granted(p, laterRevision ? 0x200 : 0x10);
    case siAssemble:
      return Granted(p, laterRevision ? 0x400 : 0x8);
    case siMethod:
      return MethodCode(Facts);
    case siOpenedAsUser:
      return YesNo(Facts.IsUserPassword);
    case siOpenedAsOwner:
      return YesNo(Facts.IsOwnerPassword);
    case siVariableKeyLength:
      // The answer is the bit count itself, such as 56.
      return Facts.KeyLength > 40 && Facts.KeyLength < 128 ? Facts.KeyLength : scNotEncrypted;
    default:
      return scNoAnswer;
  }
}

int32_t PlainCode(int32_t Item) {
  switch (Item) {
    case siEncrypted:
    case siVariableKeyLength:
      return scNotEncrypted;
    case siUserPassword:
    case siOwnerPassword:
    case siOpenedAsUser:
    case siOpenedAsOwner:
      return scNo;
    case siPrint:
      return scPrintFull;
    case siChange:
    case siCopy:
    case siAnnotate:
    case siFillFields:
    case siAccessibility:
    case siAssemble:
      return scAllowed;
    default:
      return scNoAnswer;
  }
}

}  // namespace

int32_t SecurityInfoCode(const TSecurityFacts& Facts, int32_t Item) {
  switch (Facts.Encrypted) {
    case 0:
      return PlainCode(Item);
    case 1:
      return EncryptedCode(Facts, Item);
    case 2:
      return scUnsupportedHandler;
    default:
      return scNoAnswer;
  }
}
