#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

// Set of 32-bit numbers in pages of 65536. A page holds a short sorted list
// until it is dense enough for a flag per number, so memory follows the
// numbers added (object numbers from a file may be anything) and a lookup
// never allocates.
class TNumberPresenceSet {
public:
  // True when Number was not present before.
  bool Add(uint32_t Number);
  bool Contains(uint32_t Number) const;
  void Clear();

private:
  struct TPage {
    std::vector<uint16_t> FSparse;  // sorted, used while FBits is empty
    std::vector<uint64_t> FBits;
  };
  std::unordered_map<uint32_t, TPage> FPages;
};
