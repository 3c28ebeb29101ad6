#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <unordered_set>

class TPDFObject;
class TPDFStructure;

// Containers met so far by one walk: the Parts let a container be held by
// several others, so a walk that did not remember them could take time
// exponential in the number of objects.
using TPDFVisited = std::unordered_set<const TPDFObject*>;

// One PDF value. Objects are made and owned by an arena (TPDFStructure);
// containers hold plain pointers to objects of the same arena.
class TPDFObject {
public:
  explicit TPDFObject(TPDFStructure* AOwner);
  virtual ~TPDFObject();
  // An object the arena made goes back to the arena's slots; any other to the
  // global allocator.
  static void operator delete(TPDFObject* Obj, std::destroying_delete_t);
  TPDFObject(const TPDFObject&) = delete;
  TPDFObject& operator=(const TPDFObject&) = delete;

  // Whether the object or anything it holds changed; each container is
  // looked at once.
  bool GetHasChanged() const;
  // The object as PDF text.
  virtual std::string Output() const = 0;
  // Hands the object (a container with its children) to the arena.
  void Purge();
  // Adds Offset to the object number of every reference inside, once each.
  void ShiftIndRef(int32_t Offset);
  // Whether the object holds AObject directly.
  virtual bool HasChild(const TPDFObject* AObject) const;

  // Marks the object as the value of indirect object ObjNum/GenNum.
  void Own(int32_t ObjNum, int32_t GenNum);
  void SetChanged(bool HasChanged) { FChanged = HasChanged; }

  bool HasChanged() const { return GetHasChanged(); }
  TPDFStructure* Owner() const { return FOwner; }
  bool IsIndirect() const { return FIsIndirect; }
  int32_t IndObjNum() const { return FIndObjNum; }
  int32_t IndGenNum() const { return FIndGenNum; }
  // Kind letter: B n s N A D S I 0.
  char SpyType() const { return FSpyType; }
  // Whether the arena's registry holds the object.
  bool Registered() const { return FRegistryIndex >= 0; }

protected:
  // The steps of the walks above; Visited holds the containers already met.
  virtual bool ChangedWalk(TPDFVisited& Visited) const;
  virtual void PurgeWalk(TPDFVisited& Visited);
  virtual void ShiftWalk(int32_t Offset, TPDFVisited& Visited);
  // Calls the walk steps of another object.
  static bool ChangedStep(const TPDFObject* Obj, TPDFVisited& Visited);
  static void PurgeStep(TPDFObject* Obj, TPDFVisited& Visited);
  static void ShiftStep(TPDFObject* Obj, int32_t Offset, TPDFVisited& Visited);

  // Holder counts: a registered container counts each place that holds a
  // child, so that the arena knows in constant time whether an object is
  // still held. Containers call CountHolder whenever a place changes.
  void CountHolder(TPDFObject* Child, int32_t Delta) const;
  // Counts (Delta 1) or uncounts (-1) every place of this container.
  virtual void CountChildHolders(int32_t Delta) const;

  // Laid out without holes: a large file makes millions of objects, and a
  // name's fields fill the tail left here.
  TPDFStructure* FOwner;
  int32_t FIndObjNum = 0;
  int32_t FIndGenNum = 0;
  bool FIsIndirect = false;
  bool FChanged = false;
  char FSpyType = 0;

private:
  uint8_t FSlotClass = 0;  // the arena's slot size class it was made in, 0 for none
  friend class TPDFStructure;
  int32_t FRegistryIndex = -1;  // place in the arena's registry, -1 when off it
  int32_t FHolders = 0;         // places in registered containers that hold it
};

// Checked casts: nullptr when Obj is nullptr or of another kind.
template <class T>
T* As(TPDFObject* Obj) {
  return Obj != nullptr && Obj->SpyType() == T::KindLetter ? static_cast<T*>(Obj) : nullptr;
}

template <class T>
const T* As(const TPDFObject* Obj) {
  return Obj != nullptr && Obj->SpyType() == T::KindLetter ? static_cast<const T*>(Obj) : nullptr;
}
