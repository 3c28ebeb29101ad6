/*
 * Splits a number into a page key (upper 16 bits) and a place in that page (lower 16 bits). Add
 * creates pages and turns a filling page from list to flags; Contains reads whichever form it
 * finds.
 */
#include "syntax/lists/TNumberPresenceSet.h"

#include <cstddef>
#include <algorithm>

namespace {

constexpr size_t kWordsPerPage = 65536 / 64;
// A sorted list this long takes as much memory as the flags.
constexpr size_t kDenseAt = kWordsPerPage * sizeof(uint64_t) / sizeof(uint16_t);

}  // namespace

bool TNumberPresenceSet::Add(uint32_t Number) {
  TPage& Page = FPages[Number >> 16];
  const uint16_t Low = static_cast<uint16_t>(Number & 0xFFFF);
  if (Page.FBits.empty()) {
    auto It = std::lower_bound(Page.FSparse.begin(), Page.FSparse.end(), Low);
    if (It != Page.FSparse.end() && *It == Low) return false;
    // kDenseAt is 1024 * 8 / 2 = 4096, so the list stops at 4095 entries and the next new number
    // switches the page to flags.
    if (Page.FSparse.size() + 1 < kDenseAt) {
      Page.FSparse.insert(It, Low);
      return true;
    }
    Page.FBits.assign(kWordsPerPage, 0);
    // Low 70 lands in word 1, bit 6.
    for (uint16_t Old : Page.FSparse) Page.FBits[Old >> 6] |= uint64_t{1} << (Old & 63);
    std::vector<uint16_t>().swap(Page.FSparse);
  }
  uint64_t& Word = Page.FBits[Low >> 6];
  const uint64_t Bit = uint64_t{1} << (Low & 63);
  if (Word & Bit) return false;
  Word |= Bit;
  return true;
}

bool TNumberPresenceSet::Contains(uint32_t Number) const {
  const auto Found = FPages.find(Number >> 16);
  if (Found == FPages.end()) return false;
  const TPage& Page = Found->second;
  const uint16_t Low = static_cast<uint16_t>(Number & 0xFFFF);
  if (Page.FBits.empty()) return std::binary_search(Page.FSparse.begin(), Page.FSparse.end(), Low);
  return (Page.FBits[Low >> 6] >> (Low & 63)) & 1;
}

void TNumberPresenceSet::Clear() { FPages.clear(); }
