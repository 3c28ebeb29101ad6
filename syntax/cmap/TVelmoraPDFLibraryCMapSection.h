#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syntax/lists/TYztByteArray.h"

class TStream;

// Mappings that share an input size and a target length. Inputs stay in
// ascending order; an equal code goes after the earlier ones, and lookups
// answer the first.
class TVelmoraPDFLibraryCMapSection {
public:
  TVelmoraPDFLibraryCMapSection(int32_t AInputSize, int32_t ATargetSize);

  // Target must hold TargetSize bytes.
  void AddMapping(uint32_t Code, const TYztByteArray& Target);
  bool ContainsCode(uint32_t Code) const;
  // Empty when the code is absent.
  void GetMappingToByteArray(uint32_t Code, TYztByteArray& Target) const;
  // A one-byte target as it is, a two-byte target big-endian, else 0.
  uint16_t GetMappingToWord(uint32_t Code) const;
  // A one-byte target as one unit, a longer one as big-endian units (a last
  // odd byte b is the unit b * 256).
  std::u16string GetMappingToWideString(uint32_t Code) const;

  void SaveToStream(TStream& Stream) const;
  // Reads a section record; one whose header is beyond the limits keeps its
  // sizes and no mappings.
  static TVelmoraPDFLibraryCMapSection LoadFromStream(TStream& Stream);

  const std::vector<uint32_t>& Inputs() const { return FInputs; }
  const TYztByteArray& Targets() const { return FTargets; }
  int32_t InputSize() const { return FInputSize; }
  int32_t TargetSize() const { return FTargetSize; }

private:
  // Index of the first mapping of Code, -1 when absent.
  int64_t Find(uint32_t Code) const;

  std::vector<uint32_t> FInputs;
  TYztByteArray FTargets;
  int32_t FInputSize;
  int32_t FTargetSize;
};
