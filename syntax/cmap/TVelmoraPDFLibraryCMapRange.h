#pragma once

#include <array>
#include <cstdint>

// Codes StartCode..EndCode of a CMap. Value holds up to four UTF-16 units (a
// character range, the rest 0) or, in its first 32 bits, the CID of
// StartCode (a CID range).
struct TVelmoraPDFLibraryCMapRange {
  uint32_t StartCode = 0;
  uint32_t EndCode = 0;
  std::array<uint16_t, 4> Value{};

  uint32_t CID() const { return static_cast<uint32_t>(Value[0]) | static_cast<uint32_t>(Value[1]) << 16; }
  void SetCID(uint32_t CID) {
    Value[0] = static_cast<uint16_t>(CID & 0xFFFF);
    Value[1] = static_cast<uint16_t>(CID >> 16);
  }
};
