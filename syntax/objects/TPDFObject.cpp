#include "syntax/objects/TPDFObject.h"

#include "syntax/objects/TPDFStructure.h"

TPDFObject::TPDFObject(TPDFStructure* AOwner) : FOwner(AOwner) {}

TPDFObject::~TPDFObject() = default;

bool TPDFObject::GetHasChanged() const { return FChanged; }

void TPDFObject::Purge() {
  if (FOwner != nullptr) FOwner->RemoveObject(this);
}

void TPDFObject::ShiftIndRef(int32_t) {}

bool TPDFObject::HasChild(const TPDFObject*) const { return false; }

void TPDFObject::Own(int32_t ObjNum, int32_t GenNum) {
  FIndObjNum = ObjNum;
  FIndGenNum = GenNum;
  FIsIndirect = true;
}
