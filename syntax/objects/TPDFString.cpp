/*
 * Holds a string's decoded bytes, converts them from and to text, and writes them in hex or
 * literal form as StringMode says.
 */
#include "syntax/objects/TPDFString.h"

#include "syntax/text/PDFTextStrings.h"

TPDFString::TPDFString(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

std::u16string TPDFString::AsTextString() const { return PDFTextStringToWide(FValue); }

// StringMode is kept here, unlike in SetToTextString, so a hex string stays one when its bytes
// change.
void TPDFString::SetTo(const std::string& Value) {
  FValue = Value;
  FChanged = true;
}

void TPDFString::SetToTextString(const std::u16string& Value) {
  FValue = WideToPDFTextString(Value, false);
  StringMode = smLiteral;
  FChanged = true;
}

std::string TPDFString::Output() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string Result;
  if (StringMode == smHex) {
    Result.reserve(FValue.size() * 2 + 2);
    Result += '<';
    for (const char C : FValue) {
      const auto B = static_cast<uint8_t>(C);
      // High digit first: the byte 10 becomes 0A.
      Result += kHex[B >> 4];
      Result += kHex[B & 15];
    }
    Result += '>';
    return Result;
  }
  Result.reserve(FValue.size() + 2);
  Result += '(';
  for (const char C : FValue) {
    // Every parenthesis is escaped, so balance need not be checked: a(b becomes (a\(b). A raw
    // carriage return would be read back as a line feed, hence its escape; bytes not listed go out
    // unchanged.
    switch (C) {
      case '\b': Result += "\\b"; break;
      case '\t': Result += "\\t"; break;
      case '\n': Result += "\\n"; break;
      case '\f': Result += "\\f"; break;
      case '\r': Result += "\\r"; break;
      case '(': Result += "\\("; break;
      case ')': Result += "\\)"; break;
      case '\\': Result += "\\\\"; break;
      default: Result += C;
    }
  }
  Result += ')';
  return Result;
}
