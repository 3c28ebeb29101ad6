/*
 * Declares a string list that works unsorted or sorted, with the same methods for both. The sorted
 * flag changes where Add places a string and how IndexOf searches, while the duplicate setting
 * steers Add and Find. Items can also be read as "name=value" pairs.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syntax/lists/TDuplicates.h"
#include "syntax/lists/TTrelliqStringItem.h"

class TStream;

// Ordered list of byte strings, each with an optional borrowed object. Not
// case-sensitive: strings compare with ASCII letters folded, byte by byte over
// their full length.
class TTrelliqStringList {
public:
  TTrelliqStringList();
  virtual ~TTrelliqStringList();
  TTrelliqStringList(const TTrelliqStringList&) = delete;
  TTrelliqStringList& operator=(const TTrelliqStringList&) = delete;

  // Returns the index of the new string, or of the one already there when a duplicate is ignored.
  int32_t Add(const std::string& S);
  int32_t AddObject(const std::string& S, void* AObject);
  void AddStrings(const TTrelliqStringList& Strings);
  void Insert(int32_t Index, const std::string& S);
  void InsertObject(int32_t Index, const std::string& S, void* AObject);
  void Delete(int32_t Index);
  void Clear();

  // Raises EListError outside 0 .. Count-1.
  const std::string& Get(int32_t Index) const;
  // Unlike Get, this ignores a bad index, and it leaves the item where it is.
  void Put(int32_t Index, const std::string& S);
  void* GetObject(int32_t Index) const;
  void PutObject(int32_t Index, void* AObject);

  // Needs ordered items, because it halves the range; use IndexOf when the list may be unsorted.
  bool Find(const std::string& S, int32_t& Index) const;
  int32_t IndexOf(const std::string& S) const;
  int32_t IndexOfName(const std::string& Name) const;
  int32_t IndexOfObject(const void* AObject) const;
  std::string GetValue(const std::string& Name) const;
  // An empty Value removes the item.
  void SetValue(const std::string& Name, const std::string& Value);

  // Orders the items once without setting the sorted flag.
  void Sort();

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  int32_t Capacity() const { return FCapacity; }
  void SetCapacity(int32_t NewCapacity);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  // Affects later calls only; strings already stored stay.
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

  std::string Text() const;
  void SetText(const std::string& S);
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const std::u16string& FileName) const;

protected:
  // For derived classes, which fix the case rule at construction.
  explicit TTrelliqStringList(bool CaseSensitive);

private:
  int Compare(const std::string& A, const std::string& B) const;
  void Grow();
  void InsertItem(int32_t Index, TTrelliqStringItem Item);
  void QuickSort(int32_t L, int32_t R, int32_t DepthBudget);
  void HeapSort(int32_t L, int32_t R);
  bool ItemLess(const TTrelliqStringItem& A, const TTrelliqStringItem& B) const;

  std::vector<TTrelliqStringItem> FList;  // its size is the count
  // Tracked apart from the vector's own capacity, which may be larger.
  int32_t FCapacity = 0;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};
