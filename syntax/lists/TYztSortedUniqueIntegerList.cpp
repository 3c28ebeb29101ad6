/*
 * Passes numbers to a presence set as uint32_t; AddUnique and Contains cast alike, so -1 is stored
 * and found as 4294967295.
 */
#include "syntax/lists/TYztSortedUniqueIntegerList.h"

TYztSortedUniqueIntegerList::TYztSortedUniqueIntegerList() = default;

TYztSortedUniqueIntegerList::~TYztSortedUniqueIntegerList() = default;

bool TYztSortedUniqueIntegerList::AddUnique(int32_t New) { return FList.Add(static_cast<uint32_t>(New)); }

bool TYztSortedUniqueIntegerList::Contains(int32_t Number) const {
  return FList.Contains(static_cast<uint32_t>(Number));
}

void TYztSortedUniqueIntegerList::Clear() { FList.Clear(); }
