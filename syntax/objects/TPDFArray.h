#pragma once

#include <string>
#include <vector>

#include "platform/THugePageAllocator.h"
#include "syntax/objects/TPDFObject.h"

class TPDFDictionary;
class TPDFStream;

// An ordered list of objects of the same arena (held, not owned). Indexes out
// of range are ignored by the editors and give nullptr from the readers.
class TPDFArray : public TPDFObject {
public:
  static constexpr char KindLetter = 'A';
  explicit TPDFArray(TPDFStructure* AOwner);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  int32_t GetCount() const { return Count(); }
  // Spare slots taken by the next Add or Insert before the storage grows.
  int32_t Reserved() const { return FReserved; }
  const THugeVector<TPDFObject*>& Items() const { return FItems; }

  TPDFObject* GetItem(int32_t Index) const;
  void Add(TPDFObject* Value);
  void Insert(int32_t Index, TPDFObject* Value);
  // Hands the old item to the arena.
  void Replace(int32_t Index, TPDFObject* Obj);
  void ReplaceNoKill(int32_t Index, TPDFObject* Obj);
  void Delete(int32_t Index);
  void DeleteObj(TPDFObject* Obj, bool ByOutput);
  void Move(int32_t Index, int32_t NewPos);
  void Clear();
  void ReserveItems(int32_t ACount);
  // Storage for Count items in all, so that adding them allocates once;
  // unlike ReserveItems, it sets no slots aside.
  void MakeRoom(size_t Count) { FItems.reserve(Count); }

  bool HasChild(const TPDFObject* AObject) const override;
  bool HasMatchingChild(const std::string& Test) const;
  int32_t ItemIndexMatch(const TPDFObject* AObject) const;
  bool AllItemsNumeric() const;
  std::string Output() const override;

  // Typed readers: one reference followed; Default (or nullptr) for a
  // missing item or another kind.
  TPDFObject* GetItemFollowed(int32_t Index) const;
  int32_t GetIntegerAt(int32_t Index, int32_t Default) const;
  double GetNumberAt(int32_t Index, double Default) const;
  std::string GetNameAt(int32_t Index, const std::string& Default) const;
  TPDFDictionary* GetDictAt(int32_t Index) const;
  TPDFArray* GetArrayAt(int32_t Index) const;
  TPDFStream* GetStreamAt(int32_t Index) const;

protected:
  bool ChangedWalk(TPDFVisited& Visited) const override;
  void PurgeWalk(TPDFVisited& Visited) override;
  void ShiftWalk(int32_t Offset, TPDFVisited& Visited) override;
  void CountChildHolders(int32_t Delta) const override;

private:
  void TakeSlot();

  THugeVector<TPDFObject*> FItems;
  int32_t FReserved = 0;
};
