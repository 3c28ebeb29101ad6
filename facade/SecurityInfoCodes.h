#pragma once

#include "facade/TSecurityFacts.h"

#include <cstdint>

// Item numbers a caller asks about.
enum TSecurityItem : int32_t {
  siEncrypted = 0,
  siUserPassword = 1,
  siOwnerPassword = 2,
  siPrint = 3,
  siChange = 4,
  siCopy = 5,
  siAnnotate = 6,
  siFillFields = 7,
  siAccessibility = 8,
  siAssemble = 9,
  siMethod = 10,
  siOpenedAsUser = 11,
  siOpenedAsOwner = 12,
  siVariableKeyLength = 13,
};

// Result codes.
enum TSecurityCode : int32_t {
  scNotEncrypted = 0,  // item 0; item 13: no variable key length
  scEncrypted = 1,
  scNo = 2,
  scYes = 3,
  scPrintFull = 4,
  scNotAllowed = 5,
  scAllowed = 6,
  scRC440 = 7,
  scRC4128 = 8,
  scUnsupportedHandler = 9,
  scPrintLow = 10,
  scNoAnswer = 11,
  scAES128 = 12,
  scAES256R5 = 13,
  scRC4Variable = 14,
  scAES256R6 = 15,
};

// The code for one item. Permission bits are those the revision defines:
// revision 2 has no separate bits for form filling, accessibility and
// assembly, so those follow the bits that grant them there (0x20, 0x10, 0x8).
// Item 13 of an encrypted document answers the key length itself when it lies
// between 41 and 127 bits.
int32_t SecurityInfoCode(const TSecurityFacts& Facts, int32_t Item);
