#pragma once

#include <string>

#include "syntax/objects/TPDFObject.h"
#include "syntax/objects/TPDFStringMode.h"

// A string's raw bytes after escape decoding; the mode says how it is written.
class TPDFString : public TPDFObject {
public:
  static constexpr char KindLetter = 's';
  explicit TPDFString(TPDFStructure* AOwner);

  const std::string& AsString() const { return FValue; }
  std::u16string AsTextString() const;
  void SetTo(const std::string& Value);
  // Stores the PDF text string form in literal mode.
  void SetToTextString(const std::u16string& Value);
  std::string Output() const override;

  TPDFStringMode StringMode = smLiteral;

private:
  std::string FValue;
};
