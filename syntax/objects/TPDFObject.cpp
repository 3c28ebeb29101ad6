/*
 * Gives the PDF kinds their shared destruction, recursive walks and holder counts. A public walk
 * starts with an empty visited set and hands it to a virtual walk method, which containers
 * override to reach their children through the step helpers. The versions here treat the object as
 * a leaf.
 */
#include "syntax/objects/TPDFObject.h"

#include "syntax/objects/TPDFStructure.h"

TPDFObject::TPDFObject(TPDFStructure* AOwner) : FOwner(AOwner) {}

// A destroying delete runs the destructor itself, so the owner, slot class and block address are
// read first, while the object still exists.
void TPDFObject::operator delete(TPDFObject* Obj, std::destroying_delete_t) {
  TPDFStructure* Owner = Obj->FOwner;
  const uint8_t SlotClass = Obj->FSlotClass;
  void* Block = dynamic_cast<void*>(Obj);  // the whole object, whatever its kind
  Obj->~TPDFObject();
  if (SlotClass != 0)
    Owner->GiveSlot(SlotClass, Block);
  else
    ::operator delete(Block);
}

TPDFObject::~TPDFObject() = default;

bool TPDFObject::GetHasChanged() const {
  TPDFVisited Visited;
  return ChangedWalk(Visited);
}

void TPDFObject::Purge() {
  TPDFVisited Visited;
  PurgeWalk(Visited);
}

void TPDFObject::ShiftIndRef(int32_t Offset) {
  TPDFVisited Visited;
  ShiftWalk(Offset, Visited);
}

bool TPDFObject::ChangedWalk(TPDFVisited&) const { return FChanged; }

void TPDFObject::PurgeWalk(TPDFVisited&) {
  // The arena declines an object that a registered container still holds, so it may stay
  // registered after a purge.
  if (FOwner != nullptr) FOwner->RemoveObject(this);
}

void TPDFObject::ShiftWalk(int32_t, TPDFVisited&) {}

bool TPDFObject::ChangedStep(const TPDFObject* Obj, TPDFVisited& Visited) {
  return Obj != nullptr && Obj->ChangedWalk(Visited);
}

void TPDFObject::PurgeStep(TPDFObject* Obj, TPDFVisited& Visited) {
  if (Obj != nullptr) Obj->PurgeWalk(Visited);
}

void TPDFObject::ShiftStep(TPDFObject* Obj, int32_t Offset, TPDFVisited& Visited) {
  if (Obj != nullptr) Obj->ShiftWalk(Offset, Visited);
}

bool TPDFObject::HasChild(const TPDFObject*) const { return false; }

void TPDFObject::CountHolder(TPDFObject* Child, int32_t Delta) const {
  if (Child == nullptr) return;
  // An unregistered container counts nothing; AddObject counts all its places at once later.
  if (FRegistryIndex >= 0) Child->FHolders += Delta;
  if (Delta > 0 && FOwner != nullptr) FOwner->NoteHold(this, Child);
}

void TPDFObject::CountChildHolders(int32_t) const {}

void TPDFObject::Own(int32_t ObjNum, int32_t GenNum) {
  FIndObjNum = ObjNum;
  FIndGenNum = GenNum;
  FIsIndirect = true;
}
