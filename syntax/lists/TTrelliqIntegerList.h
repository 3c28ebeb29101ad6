#pragma once

#include <cstdint>
#include <vector>

// Ordered list of numbers with checked indexes (object and page numbers).
class TTrelliqIntegerList {
public:
  TTrelliqIntegerList();
  ~TTrelliqIntegerList();

  int32_t Add(int32_t Value);
  // Get, Put and Delete raise EListError outside 0 .. Count-1, Insert outside 0 .. Count.
  void Insert(int32_t Index, int32_t Item);
  int32_t Get(int32_t Index) const;
  void Put(int32_t Index, int32_t Value);
  int32_t Items(int32_t Index) const { return Get(Index); }
  void Delete(int32_t Index);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }

  // First index of Value, -1 when absent.
  int32_t IndexOf(int32_t Value) const;
  bool Find(int32_t Value) const;
  void SortList();
  void SortListReverse();

private:
  std::vector<int32_t> FItems;
};
