/*
 * Looks up 16-bit values by key in two parallel vectors that Sort must order first.
 */
#include "syntax/lists/TYztWordPairList.h"

#include <cstddef>
#include <limits>
#include <new>

#include "syntax/lists/NumberListAlgorithms.h"

TYztWordPairList::TYztWordPairList() {
  FKeys.reserve(1000);
  FValues.reserve(1000);
}

TYztWordPairList::~TYztWordPairList() = default;

void TYztWordPairList::Add(uint16_t Key, uint16_t Value) {
  if (FKeys.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FKeys.push_back(Key);
  FValues.push_back(Value);
}

void TYztWordPairList::Sort() { ShellSortNumbers(FKeys, &FValues); }

uint16_t TYztWordPairList::GetValue(uint16_t Key) {
  uint16_t Value = 0;
  // Overwritten by each lookup, so Found speaks of the latest GetValue and must be read before the
  // next one.
  FFound = FindPairValue(FKeys, FValues, Key, Value);
  return Value;
}
