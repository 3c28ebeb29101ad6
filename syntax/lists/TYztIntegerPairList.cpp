/*
 * Maps 32-bit keys to values held at the same index of a second vector: fill with Add, then Sort,
 * then GetValue.
 */
#include "syntax/lists/TYztIntegerPairList.h"

#include <cstddef>
#include <limits>
#include <new>

#include "syntax/lists/NumberListAlgorithms.h"

TYztIntegerPairList::TYztIntegerPairList() {
  FKeys.reserve(1000);
  FValues.reserve(1000);
}

TYztIntegerPairList::~TYztIntegerPairList() = default;

void TYztIntegerPairList::Add(int32_t Key, int32_t Value) {
  // Tested before both pushes, so a refused pair leaves the vectors equally long.
  if (FKeys.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FKeys.push_back(Key);
  FValues.push_back(Value);
}

void TYztIntegerPairList::Sort() { ShellSortNumbers(FKeys, &FValues); }

int32_t TYztIntegerPairList::GetValue(int32_t Key) const {
  int32_t Value = 0;
  FindPairValue(FKeys, FValues, Key, Value);
  return Value;
}
