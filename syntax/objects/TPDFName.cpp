/*
 * Points a name at the arena's interned copy of its decoded bytes and escapes them only when the
 * name is written.
 */
#include "syntax/objects/TPDFName.h"

#include <string>

#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/PDFCharClasses.h"

TPDFName::TPDFName(TPDFStructure* AOwner) : TPDFObject(AOwner), FValue(&TPDFStructure::EmptyName()) {
  FSpyType = KindLetter;
}

void TPDFName::SetTo(std::string_view Value) {
  // A name already in use may be a dictionary's key.
  if (FWasSet && *FValue != Value) FOwner->NoteNameEdit();
  // The old bytes are left alone, as other names may point at the same copy.
  FValue = FOwner->InternName(Value);
  FChanged = true;
  FWasSet = true;
}

std::string TPDFName::Output() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string Result;
  Result.reserve(FValue->size() + 1);
  Result += '/';
  for (const char C : *FValue) {
    const auto B = static_cast<uint8_t>(C);
    // Everything else becomes '#' and two hex digits: the bytes "A B" are written as /A#20B.
    if (B >= 33 && B <= 126 && C != '#' && !IsPDFDelimiter(C)) {
      Result += C;
    } else {
      Result += '#';
      Result += kHex[B >> 4];
      Result += kHex[B & 15];
    }
  }
  return Result;
}
