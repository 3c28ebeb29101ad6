#pragma once

#include <cstdint>
#include <vector>

// Pairs of 16-bit unsigned keys and values (CIDs to Unicode), looked up by key
// after Sort; Found tells an absent key from a stored 0.
class TYztWordPairList {
public:
  TYztWordPairList();
  ~TYztWordPairList();

  void Add(uint16_t Key, uint16_t Value);
  void Sort();
  // The value of the first pair with Key, 0 when absent; the pairs must be sorted.
  uint16_t GetValue(uint16_t Key);
  bool Found() const { return FFound; }
  int32_t Count() const { return static_cast<int32_t>(FKeys.size()); }

private:
  std::vector<uint16_t> FKeys;
  std::vector<uint16_t> FValues;
  bool FFound = false;
};
