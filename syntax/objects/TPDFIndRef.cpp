/*
 * Resolves, copies, renumbers and writes references, asking the arena's OnIndObjLookup for the
 * target each time, so that a handler bound later takes effect at once.
 */
#include "syntax/objects/TPDFIndRef.h"

#include "syntax/objects/TPDFStructure.h"

TPDFIndRef::TPDFIndRef(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

TPDFObject* TPDFIndRef::Obj() const {
  TPDFObject* Result = nullptr;
  if (FOwner != nullptr && FOwner->OnIndObjLookup) FOwner->OnIndObjLookup(this, ObjNum, GenNum, Result);
  return Result;
}

void TPDFIndRef::CopyRef(const TPDFIndRef* Source) {
  if (Source == nullptr) return;
  ObjNum = Source->ObjNum;
  GenNum = Source->GenNum;
  FChanged = true;
}

void TPDFIndRef::ShiftWalk(int32_t Offset, TPDFVisited& Visited) {
  if (!Visited.insert(this).second) return;
  // Added as unsigned, so that a sum past the 32-bit range wraps instead of being undefined
  // behaviour.
  ObjNum = static_cast<int32_t>(static_cast<uint32_t>(ObjNum) + static_cast<uint32_t>(Offset));
}

std::string TPDFIndRef::Output() const {
  return std::to_string(ObjNum) + " " + std::to_string(GenNum) + " R";
}
