#pragma once

#include <cstdint>
#include <vector>

// Pairs of 64-bit signed keys and values, looked up by key after Sort.
class TYztInt64PairList {
public:
  TYztInt64PairList();
  ~TYztInt64PairList();

  void Add(int64_t Key, int64_t Value);
  void Sort();
  // The value of the first pair with Key, 0 when absent; the pairs must be sorted.
  int64_t GetValue(int64_t Key) const;

private:
  std::vector<int64_t> FKeys;
  std::vector<int64_t> FValues;
};
