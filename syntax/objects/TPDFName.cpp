#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/PDFCharClasses.h"

TPDFName::TPDFName(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

void TPDFName::SetTo(const std::string& Value) {
  const bool Index = FValue != Value || !FIndexed;
  // A name already in use may be a dictionary's key.
  if (FIndexed && FValue != Value && FOwner != nullptr) FOwner->NoteNameEdit();
  FValue = Value;
  FChanged = true;
  if (Index && FOwner != nullptr) {
    FOwner->IndexName(this);
    FIndexed = true;
  }
}

std::string TPDFName::Output() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string Result;
  Result.reserve(FValue.size() + 1);
  Result += '/';
  for (const char C : FValue) {
    const auto B = static_cast<uint8_t>(C);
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
