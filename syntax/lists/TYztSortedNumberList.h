#pragma once

#include <cstdint>
#include <vector>

// 32-bit signed numbers, sorted once filled, asked for the next number above a given one.
class TYztSortedNumberList {
public:
  TYztSortedNumberList();
  ~TYztSortedNumberList();

  void Add(int32_t Value);
  void Sort();
  // The smallest number above Value, else the largest number; 0 when empty.
  // The numbers must be sorted.
  int32_t GetNextNum(int32_t Value) const;
  int32_t Count() const { return static_cast<int32_t>(FValues.size()); }
  // 0 outside 0 .. Count-1.
  int32_t GetNumAt(int32_t Index) const;

private:
  std::vector<int32_t> FValues;
};
