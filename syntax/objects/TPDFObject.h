#pragma once

#include <cstdint>
#include <string>

class TPDFStructure;

// One PDF value. Objects are made and owned by an arena (TPDFStructure);
// containers hold plain pointers to objects of the same arena.
class TPDFObject {
public:
  explicit TPDFObject(TPDFStructure* AOwner);
  virtual ~TPDFObject();
  TPDFObject(const TPDFObject&) = delete;
  TPDFObject& operator=(const TPDFObject&) = delete;

  virtual bool GetHasChanged() const;
  // The object as PDF text.
  virtual std::string Output() const = 0;
  // Hands the object (a container with its children) to the arena.
  virtual void Purge();
  // Adds Offset to the object number of every reference inside.
  virtual void ShiftIndRef(int32_t Offset);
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

protected:
  TPDFStructure* FOwner;
  bool FIsIndirect = false;
  int32_t FIndObjNum = 0;
  int32_t FIndGenNum = 0;
  bool FChanged = false;
  char FSpyType = 0;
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
