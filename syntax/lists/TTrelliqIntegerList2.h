#pragma once

#include <cstdint>
#include <vector>

#include "syntax/lists/TNumberPresenceSet.h"

// Numbers in the order added, with a constant-time presence test.
class TTrelliqIntegerList2 {
public:
  TTrelliqIntegerList2();
  ~TTrelliqIntegerList2();

  void Add(int32_t Value);
  bool Contains(int32_t Value) const;
  // 0 outside 0 .. Count-1.
  int32_t GetValue(int32_t Index) const;
  int32_t Count() const { return static_cast<int32_t>(FValues.size()); }

private:
  std::vector<int32_t> FValues;
  TNumberPresenceSet FContains;
};
