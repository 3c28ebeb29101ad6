#pragma once

#include <string>

#include "syntax/objects/TPDFObject.h"

// A name's bytes without the "/" and with #hh decoded.
class TPDFName : public TPDFObject {
public:
  static constexpr char KindLetter = 'N';
  explicit TPDFName(TPDFStructure* AOwner);

  const std::string& Name() const { return FValue; }
  void SetTo(const std::string& Value);
  // Shared through the arena's common-name table; never freed on its own.
  bool Common() const { return FCommon; }
  void SetCommon(bool Value) { FCommon = Value; }
  std::string Output() const override;

private:
  std::string FValue;
  bool FCommon = false;
  bool FIndexed = false;
};
