#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sorting and searching shared by the number lists.

// Shell sort with gaps shrinking by 2.2 (rounded); Values, when given, moves
// along with Keys.
template <typename K, typename V>
void ShellSortNumbers(std::vector<K>& Keys, std::vector<V>* Values) {
  const size_t Count = Keys.size();
  size_t Gap = Count / 2;
  while (Gap > 0) {
    for (size_t I = Gap; I < Count; ++I) {
      K Key = Keys[I];
      V Value{};
      if (Values) Value = (*Values)[I];
      size_t J = I;
      while (J >= Gap && Keys[J - Gap] > Key) {
        Keys[J] = Keys[J - Gap];
        if (Values) (*Values)[J] = (*Values)[J - Gap];
        J -= Gap;
      }
      Keys[J] = Key;
      if (Values) (*Values)[J] = Value;
    }
    // Gap / 2.2 rounded to the nearest integer, in integers (ties cannot occur).
    Gap = static_cast<size_t>((static_cast<uint64_t>(Gap) * 10 + 11) / 22);
  }
}

template <typename K>
void ShellSortNumbers(std::vector<K>& Keys) {
  ShellSortNumbers<K, K>(Keys, nullptr);
}

// Index of the first key not less than Key.
template <typename K>
size_t LowerBoundIndex(const std::vector<K>& Keys, K Key) {
  return static_cast<size_t>(std::lower_bound(Keys.begin(), Keys.end(), Key) - Keys.begin());
}

// The smallest stored number above Value, else the largest stored number; 0
// when nothing is stored.
template <typename K>
K NextNumberAfter(const std::vector<K>& Numbers, K Value) {
  const size_t Count = Numbers.size();
  if (Count == 0) return 0;
  size_t I = LowerBoundIndex(Numbers, Value);
  if (I >= Count - 1) return Numbers[Count - 1];
  while (Numbers[I] == Value && I < Count - 1) ++I;
  return Numbers[I];
}

// Lookup in sorted pairs: the value of the first equal key, or nothing.
template <typename K, typename V>
bool FindPairValue(const std::vector<K>& Keys, const std::vector<V>& Values, K Key, V& Value) {
  const size_t I = LowerBoundIndex(Keys, Key);
  if (I < Keys.size() && Keys[I] == Key) {
    Value = Values[I];
    return true;
  }
  return false;
}
