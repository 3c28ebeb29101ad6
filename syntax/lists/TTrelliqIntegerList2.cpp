/*
 * Stores each number twice: in a vector for access by index and in a set for the presence test.
 */
#include "syntax/lists/TTrelliqIntegerList2.h"

#include <cstddef>
#include <limits>
#include <new>

TTrelliqIntegerList2::TTrelliqIntegerList2() { FValues.reserve(1000); }

TTrelliqIntegerList2::~TTrelliqIntegerList2() = default;

void TTrelliqIntegerList2::Add(int32_t Value) {
  if (FValues.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FValues.push_back(Value);
  // A repeated value gets another vector entry while the set stays unchanged; -1 is kept there as
  // 4294967295.
  FContains.Add(static_cast<uint32_t>(Value));
}

bool TTrelliqIntegerList2::Contains(int32_t Value) const { return FContains.Contains(static_cast<uint32_t>(Value)); }

int32_t TTrelliqIntegerList2::GetValue(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return 0;
  return FValues[static_cast<size_t>(Index)];
}
