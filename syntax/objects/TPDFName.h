#pragma once

#include <string>
#include <string_view>

#include "syntax/objects/TPDFObject.h"

// A name's bytes without the "/" and with #hh decoded.
class TPDFName : public TPDFObject {
public:
  static constexpr char KindLetter = 'N';
  // Made only by its arena (TPDFStructure::NewName), which holds its bytes.
  explicit TPDFName(TPDFStructure* AOwner);

  const std::string& Name() const { return *FValue; }
  void SetTo(std::string_view Value);
  // Shared through the arena's common-name table; never freed on its own.
  bool Common() const { return FCommon; }
  void SetCommon(bool Value) { FCommon = Value; }
  std::string Output() const override;

private:
  // The flags first, so that they fill the object header's tail; the bytes
  // are the arena's one copy of them: a large file has millions of names
  // and few distinct ones.
  bool FCommon = false;
  bool FWasSet = false;  // bytes given at least once
  const std::string* FValue;
};
