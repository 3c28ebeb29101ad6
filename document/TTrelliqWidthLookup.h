#pragma once

#include <cstdint>
#include <vector>

// An explicit code-to-width table; sorted by code on the first lookup after
// a change.
class TTrelliqWidthLookup {
public:
  void AddWidth(uint16_t CharacterCode, int32_t Width);
  // The width of the code, 0 when absent.
  int32_t GetWidth(uint16_t CharacterCode);
  int32_t CodeCount() const { return static_cast<int32_t>(FCharacterCodes.size()); }

private:
  std::vector<uint16_t> FCharacterCodes;
  std::vector<int32_t> FWidths;
  bool FSorted = false;
};
