/*
 * Appends 32-bit numbers unsorted, then serves them after Sort by neighbour or by position.
 */
#include "syntax/lists/TYztSortedNumberList.h"

#include <cstddef>
#include <limits>
#include <new>

#include "syntax/lists/NumberListAlgorithms.h"

TYztSortedNumberList::TYztSortedNumberList() { FValues.reserve(1024); }

TYztSortedNumberList::~TYztSortedNumberList() = default;

void TYztSortedNumberList::Add(int32_t Value) {
  // Keeping the size within int32_t lets Count cast it without loss.
  if (FValues.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FValues.push_back(Value);
}

void TYztSortedNumberList::Sort() { ShellSortNumbers(FValues); }

int32_t TYztSortedNumberList::GetNextNum(int32_t Value) const { return NextNumberAfter(FValues, Value); }

int32_t TYztSortedNumberList::GetNumAt(int32_t Index) const {
  // An empty list has Count 0, so Index 0 is refused too.
  if (Index < 0 || Index >= Count()) return 0;
  return FValues[static_cast<size_t>(Index)];
}
