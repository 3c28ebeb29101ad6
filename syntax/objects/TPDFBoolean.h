/*
 * Holds a single flag as an object, false until SetTo changes it, with KindLetter marking its
 * kind.
 */
#pragma once

#include "syntax/objects/TPDFObject.h"

class TPDFBoolean : public TPDFObject {
public:
  static constexpr char KindLetter = 'B';
  explicit TPDFBoolean(TPDFStructure* AOwner);

  bool AsBoolean() const { return FValue; }
  // Leaves the changed flag alone.
  void SetTo(bool Value) { FValue = Value; }
  std::string Output() const override;

private:
  bool FValue = false;
};
