/*
 * Keeps the numbers in one vector and checks each index before touching it. Searches are linear,
 * and the sorts are single actions: a later Add still appends at the end.
 */
#include "syntax/lists/TTrelliqIntegerList.h"

#include <cstddef>
#include <algorithm>
#include <functional>
#include <limits>
#include <new>

#include "syntax/lists/EListError.h"

TTrelliqIntegerList::TTrelliqIntegerList() = default;

TTrelliqIntegerList::~TTrelliqIntegerList() = default;

int32_t TTrelliqIntegerList::Add(int32_t Value) {
  // Count() is a valid place for Insert, so this appends, and the new item's index is then Count()
  // - 1.
  Insert(Count(), Value);
  return Count() - 1;
}

void TTrelliqIntegerList::Insert(int32_t Index, int32_t Item) {
  if (Index < 0 || Index > Count()) throw EListError(Index);
  // Keeps Count() within int32_t, since indexes and the count are cast to that type.
  if (FItems.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  FItems.insert(FItems.begin() + Index, Item);
}

int32_t TTrelliqIntegerList::Get(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return FItems[static_cast<size_t>(Index)];
}

void TTrelliqIntegerList::Put(int32_t Index, int32_t Value) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  FItems[static_cast<size_t>(Index)] = Value;
}

void TTrelliqIntegerList::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  FItems.erase(FItems.begin() + Index);
}

// Swapping with an empty vector also gives up the memory, which clear() need not do.
void TTrelliqIntegerList::Clear() { std::vector<int32_t>().swap(FItems); }

int32_t TTrelliqIntegerList::IndexOf(int32_t Value) const {
  const auto It = std::find(FItems.begin(), FItems.end(), Value);
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

bool TTrelliqIntegerList::Find(int32_t Value) const { return IndexOf(Value) != -1; }

void TTrelliqIntegerList::SortList() { std::sort(FItems.begin(), FItems.end()); }

void TTrelliqIntegerList::SortListReverse() { std::sort(FItems.begin(), FItems.end(), std::greater<int32_t>()); }
