/*
 * Keeps 64-bit pairs in two parallel vectors, where one index names one pair. Add appends to both,
 * Sort reorders FKeys and carries FValues along, and GetValue is right only after that sort.
 */
#include "syntax/lists/TYztInt64PairList.h"

#include <cstddef>
#include <limits>
#include <new>

#include "syntax/lists/NumberListAlgorithms.h"

TYztInt64PairList::TYztInt64PairList() {
  FKeys.reserve(1000);
  FValues.reserve(1000);
}

TYztInt64PairList::~TYztInt64PairList() = default;

void TYztInt64PairList::Add(int64_t Key, int64_t Value) {
  if (FKeys.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FKeys.push_back(Key);
  FValues.push_back(Value);
}

void TYztInt64PairList::Sort() { ShellSortNumbers(FKeys, &FValues); }

int64_t TYztInt64PairList::GetValue(int64_t Key) const {
  int64_t Value = 0;
  FindPairValue(FKeys, FValues, Key, Value);
  return Value;
}
