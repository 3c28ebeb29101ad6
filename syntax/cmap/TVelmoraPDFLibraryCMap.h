#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "syntax/cmap/TVelmoraPDFLibraryCMapRange.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMapSection.h"
#include "syntax/lists/TYztByteArray.h"

class TStream;

enum TPDFVelmoraPDFLibraryCMapType : uint8_t { cmapToCode, cmapToUnicode, cmapGIDToCID };

// One character map: the mappings a font's encoding builds (a Unicode
// character to a one-byte code or a glyph number) or the ranges of a CMap
// program. Ranges keep the order they were added in; lookups take the first
// match.
class TVelmoraPDFLibraryCMap {
public:
  TVelmoraPDFLibraryCMap();
  ~TVelmoraPDFLibraryCMap();
  TVelmoraPDFLibraryCMap(const TVelmoraPDFLibraryCMap&) = delete;
  TVelmoraPDFLibraryCMap& operator=(const TVelmoraPDFLibraryCMap&) = delete;

  // Becomes a copy of Source (sections, ranges, names and flags).
  void Assign(const TVelmoraPDFLibraryCMap& Source);

  // Every code maps to itself from now on; existing mappings stay.
  void SetIdentityMapping();
  void AddMapping(int32_t InputSize, uint32_t Code, const TYztByteArray& Target);
  // The code size is not kept.
  void AddCodespaceRange(uint32_t StartCode, uint32_t EndCode, int32_t CodeSize);
  void AddCIDRange(uint32_t StartCode, uint32_t EndCode, uint32_t StartCID);
  // Keeps the first four units of Text.
  void AddBFRange(uint32_t StartCode, uint32_t EndCode, const std::u16string& Text);

  bool ContainsCode(int32_t InputSize, uint32_t Code) const;
  bool GetMappingToByteArray(int32_t InputSize, uint32_t Code, TYztByteArray& Target) const;
  // InputSize 0 takes a section of any input size.
  uint16_t GetMappingToWord(int32_t InputSize, uint32_t Code) const;
  std::u16string GetMappingToWideString(int32_t InputSize, uint32_t Code) const;
  // The value of a code of a CMap program in up to four units; the result is
  // the number of units, or -1 when no range answers.
  int32_t GetValue(uint32_t Code, std::array<uint16_t, 4>& Codes) const;

  static void Sort(std::vector<TVelmoraPDFLibraryCMapRange>& Ranges);

  void SaveToStream(TStream& Stream) const;
  // Empties the CMap first; a stream that ends early raises its read error.
  void LoadFromStream(TStream& Stream);

  const std::vector<std::unique_ptr<TVelmoraPDFLibraryCMapSection>>& Sections() const { return FSections; }
  const std::vector<TVelmoraPDFLibraryCMapRange>& CodespaceRanges() const { return FCodespaceRanges; }
  const std::vector<TVelmoraPDFLibraryCMapRange>& CIDRanges() const { return FCIDRanges; }
  const std::vector<TVelmoraPDFLibraryCMapRange>& BFRanges() const { return FBFRanges; }
  bool IdentityMapping() const { return FIdentityMapping; }

  const std::string& CMapName() const { return FCMapName; }
  void SetCMapName(const std::string& Value) { FCMapName = Value; }
  TPDFVelmoraPDFLibraryCMapType CMapType() const { return FCMapType; }
  void SetCMapType(TPDFVelmoraPDFLibraryCMapType Value) { FCMapType = Value; }
  bool SingleByteCMap() const { return FSingleByteCMap; }
  void SetSingleByteCMap(bool Value) { FSingleByteCMap = Value; }
  int32_t UseCMap() const { return FUseCMap; }
  void SetUseCMap(int32_t Value) { FUseCMap = Value; }
  const std::string& UseCMapName() const { return FUseCMapName; }
  void SetUseCMapName(const std::string& Value) { FUseCMapName = Value; }

  int32_t CIDCount = 0;
  int32_t BFCount = 0;

private:
  void Clear();

  std::vector<std::unique_ptr<TVelmoraPDFLibraryCMapSection>> FSections;
  std::vector<TVelmoraPDFLibraryCMapRange> FCodespaceRanges;
  std::vector<TVelmoraPDFLibraryCMapRange> FCIDRanges;
  std::vector<TVelmoraPDFLibraryCMapRange> FBFRanges;
  std::string FCMapName;
  bool FIdentityMapping = false;
  TPDFVelmoraPDFLibraryCMapType FCMapType = cmapToCode;
  bool FSingleByteCMap = false;
  int32_t FUseCMap = -1;
  std::string FUseCMapName;
};
