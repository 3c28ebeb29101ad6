#pragma once

#include <cstdint>

#include "syntax/lists/TNumberPresenceSet.h"

// Set of numbers (the object numbers a document has loaded).
class TYztSortedUniqueIntegerList {
public:
  TYztSortedUniqueIntegerList();
  ~TYztSortedUniqueIntegerList();

  // Marks New present; true when it was not present before.
  bool AddUnique(int32_t New);
  bool Contains(int32_t Number) const;
  void Clear();

private:
  TNumberPresenceSet FList;
};
