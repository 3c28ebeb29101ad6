#pragma once

#include "syntax/objects/TPDFObject.h"

// Every PDF number, integer or real.
class TPDFNumeric : public TPDFObject {
public:
  static constexpr char KindLetter = 'n';
  explicit TPDFNumeric(TPDFStructure* AOwner);

  double AsDouble() const { return FForm == nfInteger ? static_cast<double>(FInteger) : FValue; }
  // Rounded to nearest, ties to even; 0 when the value does not round into a
  // 64-bit integer; a larger value keeps its low 32 bits.
  int32_t AsInteger() const;
  // Rounded as AsInteger, without the 32-bit wrap: offsets and sizes of files
  // past 2 GiB. 0 when the value does not round into a 64-bit integer.
  int64_t AsInt64() const;
  // Whether the value is an integer held exactly, as read from integer text.
  bool IsExactInteger() const { return FForm == nfInteger; }
  // A value the engine computed: written with the owner's decimals.
  void SetTo(double Value);
  // Values read from a file, written back so that they read the same again:
  // an integer digit for digit, a real as the shortest text of its value.
  void SetReadInteger(int64_t Value);
  void SetReadReal(double Value);
  std::string Output() const override;

private:
  enum TForm : uint8_t { nfComputed, nfInteger, nfReal };
  // Fills the tail of the object's fields: on 64-bit builds a number takes
  // no more room than one holding a double alone.
  TForm FForm = nfComputed;
  union {
    double FValue = 0.0;
    int64_t FInteger;
  };
};
