#pragma once

#include "syntax/objects/TPDFObject.h"

// Every PDF number, integer or real.
class TPDFNumeric : public TPDFObject {
public:
  static constexpr char KindLetter = 'n';
  explicit TPDFNumeric(TPDFStructure* AOwner);

  double AsDouble() const { return FValue; }
  // Rounded to nearest, ties to even; 0 when the value does not round into a
  // 64-bit integer; a larger value keeps its low 32 bits.
  int32_t AsInteger() const;
  // Rounded as AsInteger, without the 32-bit wrap: offsets and sizes of files
  // past 2 GiB. 0 when the value does not round into a 64-bit integer.
  int64_t AsInt64() const;
  void SetTo(double Value);
  std::string Output() const override;

private:
  double FValue = 0.0;
};
