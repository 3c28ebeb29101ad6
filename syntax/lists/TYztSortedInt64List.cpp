/*
 * Collects 64-bit numbers in arrival order, duplicates included; a later Add can break the order,
 * so Sort has to run again before the next GetNextNum.
 */
#include "syntax/lists/TYztSortedInt64List.h"

#include <cstddef>
#include <limits>
#include <new>

#include "syntax/lists/NumberListAlgorithms.h"

TYztSortedInt64List::TYztSortedInt64List() { FValues.reserve(1000); }

TYztSortedInt64List::~TYztSortedInt64List() = default;

void TYztSortedInt64List::Add(int64_t Value) {
  if (FValues.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FValues.push_back(Value);
}

void TYztSortedInt64List::Sort() { ShellSortNumbers(FValues); }

int64_t TYztSortedInt64List::GetNextNum(int64_t Value) const { return NextNumberAfter(FValues, Value); }
