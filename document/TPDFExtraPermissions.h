/*
 * Packs a set of permissions into one byte, one bit for each enumerator.
 */
#pragma once

#include <cstdint>

#include "document/TPDFExtraPermission.h"

// A set of TPDFExtraPermission in one byte.
class TPDFExtraPermissions {
public:
  bool Contains(TPDFExtraPermission Value) const { return ((FBits >> Value) & 1u) != 0; }
  // Including 0 and 2 gives 1 + 4 = 5.
  void Include(TPDFExtraPermission Value) { FBits = uint8_t(FBits | (1u << Value)); }
  void Clear() { FBits = 0; }
  uint8_t Bits() const { return FBits; }
  bool operator==(const TPDFExtraPermissions&) const = default;

private:
  uint8_t FBits = 0;
};
