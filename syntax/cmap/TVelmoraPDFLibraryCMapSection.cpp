#include "syntax/cmap/TVelmoraPDFLibraryCMapSection.h"

#include <algorithm>

#include "platform/TStream.h"

namespace {

// Limits for a loaded header: 65535 mappings of 64 bytes cap the target array at 4194240 bytes.
constexpr int32_t kMaxInputSize = 4;
constexpr int32_t kMaxTargetSize = 64;
constexpr uint32_t kMaxInputs = 65535;

void WriteInt(TStream& Stream, uint32_t Value) {
  const uint8_t Bytes[4] = {static_cast<uint8_t>(Value), static_cast<uint8_t>(Value >> 8),
                            static_cast<uint8_t>(Value >> 16), static_cast<uint8_t>(Value >> 24)};
  Stream.WriteBuffer(Bytes, 4);
}

// The buffer starts as zeros, so with a Width of 1 or 2 the unread high bytes count as 0. Width
// must not exceed 4.
uint32_t ReadUnsigned(TStream& Stream, int32_t Width) {
  uint8_t Bytes[4] = {0, 0, 0, 0};
  Stream.ReadBuffer(Bytes, Width);
  return static_cast<uint32_t>(Bytes[0]) | static_cast<uint32_t>(Bytes[1]) << 8 |
         static_cast<uint32_t>(Bytes[2]) << 16 | static_cast<uint32_t>(Bytes[3]) << 24;
}

// Saving and loading must agree on this width, or the reader would lose its place. Three-byte
// codes take 4 bytes.
int32_t DifferenceWidth(int32_t InputSize) { return InputSize == 1 ? 1 : InputSize == 2 ? 2 : 4; }

}  // namespace

TVelmoraPDFLibraryCMapSection::TVelmoraPDFLibraryCMapSection(int32_t AInputSize, int32_t ATargetSize)
    : FInputSize(AInputSize), FTargetSize(ATargetSize) {}

void TVelmoraPDFLibraryCMapSection::AddMapping(uint32_t Code, const TYztByteArray& Target) {
  const auto At = std::upper_bound(FInputs.begin(), FInputs.end(), Code);
  // Taken before the insert, which invalidates At. With two-byte targets and the codes 5 and 9,
  // adding 7 gives index 1 and puts its bytes at offset 2.
  const size_t Index = static_cast<size_t>(At - FInputs.begin());
  FInputs.insert(At, Code);
  TYztByteArray Bytes(Target);
  // Blocks must have equal length, or the offsets of later mappings would shift.
  Bytes.resize(static_cast<size_t>(FTargetSize), 0);
  FTargets.insert(FTargets.begin() + static_cast<std::ptrdiff_t>(Index * static_cast<size_t>(FTargetSize)),
                  Bytes.begin(), Bytes.end());
}

int64_t TVelmoraPDFLibraryCMapSection::Find(uint32_t Code) const {
  const auto At = std::lower_bound(FInputs.begin(), FInputs.end(), Code);
  return At != FInputs.end() && *At == Code ? At - FInputs.begin() : -1;
}

bool TVelmoraPDFLibraryCMapSection::ContainsCode(uint32_t Code) const { return Find(Code) >= 0; }

void TVelmoraPDFLibraryCMapSection::GetMappingToByteArray(uint32_t Code, TYztByteArray& Target) const {
  Target.clear();
  const int64_t Index = Find(Code);
  if (Index < 0) return;
  const auto First = FTargets.begin() + static_cast<std::ptrdiff_t>(Index * FTargetSize);
  Target.assign(First, First + FTargetSize);
}

uint16_t TVelmoraPDFLibraryCMapSection::GetMappingToWord(uint32_t Code) const {
  TYztByteArray Target;
  GetMappingToByteArray(Code, Target);
  if (Target.size() == 1) return Target[0];
  if (Target.size() == 2) return static_cast<uint16_t>(Target[0] << 8 | Target[1]);
  return 0;
}

std::u16string TVelmoraPDFLibraryCMapSection::GetMappingToWideString(uint32_t Code) const {
  TYztByteArray Target;
  GetMappingToByteArray(Code, Target);
  std::u16string Out;
  if (Target.size() == 1) return std::u16string(1, static_cast<char16_t>(Target[0]));
  // An absent code leaves Target empty and yields an empty string. The bytes 00 41 42 give U+0041
  // and U+4200.
  for (size_t I = 0; I < Target.size(); I += 2)
    Out += static_cast<char16_t>(Target[I] << 8 | (I + 1 < Target.size() ? Target[I + 1] : 0));
  return Out;
}

void TVelmoraPDFLibraryCMapSection::SaveToStream(TStream& Stream) const {
  WriteInt(Stream, static_cast<uint32_t>(FInputSize));
  WriteInt(Stream, static_cast<uint32_t>(FTargetSize));
  WriteInt(Stream, static_cast<uint32_t>(FInputs.size()));
  if (FInputs.empty()) return;
  const int32_t Width = DifferenceWidth(FInputSize);
  uint32_t Previous = 0;
  for (uint32_t Code : FInputs) {
    // The codes 32, 35 and 40 are stored as 32, 3 and 5. The low byte comes first, so the first
    // Width bytes hold the whole difference when it fits that width.
    const uint32_t Difference = Code - Previous;
    const uint8_t Bytes[4] = {static_cast<uint8_t>(Difference), static_cast<uint8_t>(Difference >> 8),
                              static_cast<uint8_t>(Difference >> 16), static_cast<uint8_t>(Difference >> 24)};
    Stream.WriteBuffer(Bytes, Width);
    Previous = Code;
  }
  Stream.WriteBuffer(FTargets.data(), static_cast<int64_t>(FTargets.size()));
}

TVelmoraPDFLibraryCMapSection TVelmoraPDFLibraryCMapSection::LoadFromStream(TStream& Stream) {
  const int32_t InputSize = static_cast<int32_t>(ReadUnsigned(Stream, 4));
  const int32_t TargetSize = static_cast<int32_t>(ReadUnsigned(Stream, 4));
  const uint32_t Count = ReadUnsigned(Stream, 4);
  TVelmoraPDFLibraryCMapSection Section(InputSize, TargetSize);
  // Checked before the count and sizes drive any allocation. The stream is then left just after
  // the 12 header bytes.
  if (InputSize > kMaxInputSize || TargetSize > kMaxTargetSize || TargetSize < 0 || Count > kMaxInputs)
    return Section;
  const int32_t Width = DifferenceWidth(InputSize);
  uint32_t Code = 0;
  Section.FInputs.reserve(Count);
  for (uint32_t I = 0; I < Count; ++I) {
    // The sum is taken modulo 2^32: after code 10, a difference of FFFFFFFB gives code 5.
    Code += ReadUnsigned(Stream, Width);
    Section.FInputs.push_back(Code);
  }
  Section.FTargets.resize(static_cast<size_t>(Count) * static_cast<size_t>(TargetSize));
  Stream.ReadBuffer(Section.FTargets.data(), static_cast<int64_t>(Section.FTargets.size()));
  // Differences that wrap around leave the inputs out of order; lookups need them sorted.
  if (!std::is_sorted(Section.FInputs.begin(), Section.FInputs.end())) {
    std::vector<size_t> Order(Count);
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    // A stable sort keeps equal codes in stream order, so a lookup still answers the one read
    // first. Sorting indexes lets each target block move with its code.
    std::stable_sort(Order.begin(), Order.end(),
                     [&](size_t A, size_t B) { return Section.FInputs[A] < Section.FInputs[B]; });
    std::vector<uint32_t> Inputs;
    TYztByteArray Targets;
    for (size_t I : Order) {
      Inputs.push_back(Section.FInputs[I]);
      const auto First = Section.FTargets.begin() + static_cast<std::ptrdiff_t>(I * static_cast<size_t>(TargetSize));
      Targets.insert(Targets.end(), First, First + TargetSize);
    }
    Section.FInputs.swap(Inputs);
    Section.FTargets.swap(Targets);
  }
  return Section;
}
