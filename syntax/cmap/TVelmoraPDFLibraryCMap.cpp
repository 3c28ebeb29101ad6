/*
 * Holds a character map in two separate stores. AddMapping fills sections, which ContainsCode and
 * the GetMapping methods search, while the Add...Range methods fill range lists, of which GetValue
 * reads the CID and BF ones. The identity flag overrides both stores in ContainsCode,
 * GetMappingToByteArray and GetValue, but the word and wide string lookups do not consult it. Only
 * the sections are written to and read from a stream.
 */
#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"

#include <algorithm>

#include "platform/TStream.h"

TVelmoraPDFLibraryCMap::TVelmoraPDFLibraryCMap() = default;

TVelmoraPDFLibraryCMap::~TVelmoraPDFLibraryCMap() = default;

// Empties the four containers only. Names, type, flags and counts keep their values, so they also
// survive LoadFromStream.
void TVelmoraPDFLibraryCMap::Clear() {
  FSections.clear();
  FCodespaceRanges.clear();
  FCIDRanges.clear();
  FBFRanges.clear();
}

void TVelmoraPDFLibraryCMap::Assign(const TVelmoraPDFLibraryCMap& Source) {
  // Without this test, assigning a map to itself would clear the source before it is copied.
  if (&Source == this) return;
  Clear();
  // Sections are held by unique_ptr, so each is copied into a new object and the two maps share
  // none.
  for (const auto& Section : Source.FSections)
    FSections.push_back(std::make_unique<TVelmoraPDFLibraryCMapSection>(*Section));
  FCodespaceRanges = Source.FCodespaceRanges;
  FCIDRanges = Source.FCIDRanges;
  FBFRanges = Source.FBFRanges;
  FCMapName = Source.FCMapName;
  FIdentityMapping = Source.FIdentityMapping;
  FCMapType = Source.FCMapType;
  FSingleByteCMap = Source.FSingleByteCMap;
  FUseCMap = Source.FUseCMap;
  FUseCMapName = Source.FUseCMapName;
  CIDCount = Source.CIDCount;
  BFCount = Source.BFCount;
}

void TVelmoraPDFLibraryCMap::SetIdentityMapping() { FIdentityMapping = true; }

// Keeps one section for each pair of input and target size. Two-byte codes with one-byte targets
// and those with two-byte targets therefore land in different sections, and the section created
// first is searched first.
void TVelmoraPDFLibraryCMap::AddMapping(int32_t InputSize, uint32_t Code, const TYztByteArray& Target) {
  const int32_t TargetSize = static_cast<int32_t>(Target.size());
  for (const auto& Section : FSections) {
    if (Section->InputSize() == InputSize && Section->TargetSize() == TargetSize) {
      Section->AddMapping(Code, Target);
      return;
    }
  }
  FSections.push_back(std::make_unique<TVelmoraPDFLibraryCMapSection>(InputSize, TargetSize));
  FSections.back()->AddMapping(Code, Target);
}

void TVelmoraPDFLibraryCMap::AddCodespaceRange(uint32_t StartCode, uint32_t EndCode, int32_t /*CodeSize*/) {
  TVelmoraPDFLibraryCMapRange Range;
  Range.StartCode = StartCode;
  Range.EndCode = EndCode;
  FCodespaceRanges.push_back(Range);
}

void TVelmoraPDFLibraryCMap::AddCIDRange(uint32_t StartCode, uint32_t EndCode, uint32_t StartCID) {
  TVelmoraPDFLibraryCMapRange Range;
  Range.StartCode = StartCode;
  Range.EndCode = EndCode;
  Range.SetCID(StartCID);
  FCIDRanges.push_back(Range);
}

void TVelmoraPDFLibraryCMap::AddBFRange(uint32_t StartCode, uint32_t EndCode, const std::u16string& Text) {
  TVelmoraPDFLibraryCMapRange Range;
  Range.StartCode = StartCode;
  Range.EndCode = EndCode;
  for (size_t I = 0; I < Text.size() && I < Range.Value.size(); ++I) Range.Value[I] = Text[I];
  FBFRanges.push_back(Range);
}

bool TVelmoraPDFLibraryCMap::ContainsCode(int32_t InputSize, uint32_t Code) const {
  if (FIdentityMapping) return true;
  return std::any_of(FSections.begin(), FSections.end(), [&](const auto& Section) {
    return Section->InputSize() == InputSize && Section->ContainsCode(Code);
  });
}

// Target is cleared first, so it is empty whenever the result is false. With InputSize 2 the
// result is true in every case, because the last step falls back to the code itself.
bool TVelmoraPDFLibraryCMap::GetMappingToByteArray(int32_t InputSize, uint32_t Code, TYztByteArray& Target) const {
  Target.clear();
  if (FIdentityMapping) {
    if (InputSize != 2) return false;
    // High byte first: code 0x1234 gives 12 34. Bits above the low 16 are dropped.
    Target = {static_cast<uint8_t>((Code >> 8) & 0xFF), static_cast<uint8_t>(Code & 0xFF)};
    return true;
  }
  for (const auto& Section : FSections) {
    if (Section->InputSize() != InputSize) continue;
    // A code the encoding lacks is shown as its space.
    if (Section->ContainsCode(Code)) {
      Section->GetMappingToByteArray(Code, Target);
      return true;
    }
    if (Section->ContainsCode(32)) {
      Section->GetMappingToByteArray(32, Target);
      return true;
    }
  }
  if (InputSize == 2) {
    Target = {static_cast<uint8_t>((Code >> 8) & 0xFF), static_cast<uint8_t>(Code & 0xFF)};
    return true;
  }
  return false;
}

// A result of 0 can mean a missing code as well as a code mapped to 0.
uint16_t TVelmoraPDFLibraryCMap::GetMappingToWord(int32_t InputSize, uint32_t Code) const {
  for (const auto& Section : FSections)
    if ((InputSize == 0 || Section->InputSize() == InputSize) && Section->ContainsCode(Code))
      return Section->GetMappingToWord(Code);
  return 0;
}

std::u16string TVelmoraPDFLibraryCMap::GetMappingToWideString(int32_t InputSize, uint32_t Code) const {
  for (const auto& Section : FSections)
    if (Section->InputSize() == InputSize && Section->ContainsCode(Code)) return Section->GetMappingToWideString(Code);
  return {};
}

int32_t TVelmoraPDFLibraryCMap::GetValue(uint32_t Code, std::array<uint16_t, 4>& Codes) const {
  Codes.fill(0);
  if (FIdentityMapping) {
    Codes[0] = static_cast<uint16_t>(Code);
    return static_cast<int32_t>(Code);
  }
  // CID ranges answer only for a map of this type. With no CID ranges present, the lookup goes on
  // to the BF ranges.
  if (FCMapType == cmapGIDToCID && !FCIDRanges.empty()) {
    for (const auto& Range : FCIDRanges) {
      if (Range.StartCode <= Code && Code <= Range.EndCode) {
        // The CID grows with the code: a range 0x20 to 0x7E starting at CID 1 gives 3 for code
        // 0x22.
        Codes[0] = static_cast<uint16_t>(Range.CID() + (Code - Range.StartCode));
        return 1;
      }
    }
    return -1;
  }
  for (const auto& Range : FBFRanges) {
    if (Code < Range.StartCode || Code > Range.EndCode) continue;
    // Finds the last non-zero unit, which marks the length of the text. A range whose units are
    // all zero is passed over, so a later range can still answer.
    int32_t Last = -1;
    for (int32_t I = 0; I < 4; ++I)
      if (Range.Value[static_cast<size_t>(I)] != 0) Last = I;
    if (Last < 0) continue;
    Codes = Range.Value;
    // Only the last unit moves with the code. For a range starting at 0x41 with units 0x0066
    // 0x0041, code 0x43 gives 0x0066 0x0043 and the result 2.
    Codes[static_cast<size_t>(Last)] = static_cast<uint16_t>(Codes[static_cast<size_t>(Last)] + (Code - Range.StartCode));
    return Last + 1;
  }
  return -1;
}

// Ranges with equal StartCode may change places, as std::sort is not stable. Since lookups take
// the first match, sorting overlapping ranges can change which one answers.
void TVelmoraPDFLibraryCMap::Sort(std::vector<TVelmoraPDFLibraryCMapRange>& Ranges) {
  std::sort(Ranges.begin(), Ranges.end(),
            [](const TVelmoraPDFLibraryCMapRange& A, const TVelmoraPDFLibraryCMapRange& B) {
              return A.StartCode < B.StartCode;
            });
}

void TVelmoraPDFLibraryCMap::SaveToStream(TStream& Stream) const {
  const uint32_t Count = static_cast<uint32_t>(FSections.size());
  // The section count goes out low byte first, so three sections write 03 00 00 00. LoadFromStream
  // rebuilds it in the same order.
  const uint8_t Bytes[4] = {static_cast<uint8_t>(Count), static_cast<uint8_t>(Count >> 8),
                            static_cast<uint8_t>(Count >> 16), static_cast<uint8_t>(Count >> 24)};
  Stream.WriteBuffer(Bytes, 4);
  for (const auto& Section : FSections) Section->SaveToStream(Stream);
}

// If a read fails part way, the sections loaded up to then stay in the map.
void TVelmoraPDFLibraryCMap::LoadFromStream(TStream& Stream) {
  Clear();
  uint8_t Bytes[4];
  Stream.ReadBuffer(Bytes, 4);
  const uint32_t Count = static_cast<uint32_t>(Bytes[0]) | static_cast<uint32_t>(Bytes[1]) << 8 |
                         static_cast<uint32_t>(Bytes[2]) << 16 | static_cast<uint32_t>(Bytes[3]) << 24;
  // Each section takes at least 12 bytes, so the stream bounds the count.
  for (uint32_t I = 0; I < Count; ++I)
    FSections.push_back(
        std::make_unique<TVelmoraPDFLibraryCMapSection>(TVelmoraPDFLibraryCMapSection::LoadFromStream(Stream)));
}
