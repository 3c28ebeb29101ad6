/*
 * Tests and sets permissions by shifting to their bit, so including ppCanChange (2) in an empty
 * set makes Bits() return 4.
 */
#pragma once

#include <cstdint>

#include "document/TPDFPermission.h"

// A set of TPDFPermission in one byte.
class TPDFPermissions {
public:
  bool Contains(TPDFPermission Value) const { return ((FBits >> Value) & 1u) != 0; }
  void Include(TPDFPermission Value) { FBits = uint8_t(FBits | (1u << Value)); }
  void Clear() { FBits = 0; }
  uint8_t Bits() const { return FBits; }
  bool operator==(const TPDFPermissions&) const = default;

private:
  uint8_t FBits = 0;
};
