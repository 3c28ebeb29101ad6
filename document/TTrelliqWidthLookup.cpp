/*
 * Collects code and width pairs in two parallel vectors; adding marks them unsorted, and the next
 * lookup sorts both before its binary search.
 */
#include "document/TTrelliqWidthLookup.h"

#include <algorithm>
#include <numeric>

void TTrelliqWidthLookup::AddWidth(uint16_t CharacterCode, int32_t Width) {
  FCharacterCodes.push_back(CharacterCode);
  FWidths.push_back(Width);
  FSorted = false;
}

int32_t TTrelliqWidthLookup::GetWidth(uint16_t CharacterCode) {
  if (!FSorted) {
    std::vector<size_t> Order(FCharacterCodes.size());
    std::iota(Order.begin(), Order.end(), size_t{0});
    // Stability makes the first width added for a code win: after adding (65, 500) and (65, 600),
    // lower_bound lands on 500.
    std::stable_sort(Order.begin(), Order.end(),
                     [this](size_t A, size_t B) { return FCharacterCodes[A] < FCharacterCodes[B]; });
    std::vector<uint16_t> Codes;
    std::vector<int32_t> Widths;
    for (size_t I : Order) {
      Codes.push_back(FCharacterCodes[I]);
      Widths.push_back(FWidths[I]);
    }
    FCharacterCodes.swap(Codes);
    FWidths.swap(Widths);
    FSorted = true;
  }
  const auto It = std::lower_bound(FCharacterCodes.begin(), FCharacterCodes.end(), CharacterCode);
  if (It == FCharacterCodes.end() || *It != CharacterCode) return 0;
  return FWidths[static_cast<size_t>(It - FCharacterCodes.begin())];
}
