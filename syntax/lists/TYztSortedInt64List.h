#pragma once

#include <cstdint>
#include <vector>

// 64-bit signed numbers, sorted once filled, asked for the next number above a given one.
class TYztSortedInt64List {
public:
  TYztSortedInt64List();
  ~TYztSortedInt64List();

  void Add(int64_t Value);
  void Sort();
  // The smallest number above Value, else the largest number; 0 when empty.
  // The numbers must be sorted.
  int64_t GetNextNum(int64_t Value) const;

private:
  std::vector<int64_t> FValues;
};
