#pragma once

#include <cstdint>
#include <vector>

// Pairs of 32-bit signed keys and values (codes to glyph or object numbers), looked up by key after Sort.
class TYztIntegerPairList {
public:
  TYztIntegerPairList();
  ~TYztIntegerPairList();

  void Add(int32_t Key, int32_t Value);
  void Sort();
  // The value of the first pair with Key, 0 when absent; the pairs must be sorted.
  int32_t GetValue(int32_t Key) const;

private:
  std::vector<int32_t> FKeys;
  std::vector<int32_t> FValues;
};
