#pragma once

#include "syntax/objects/TPDFObject.h"

// A reference to object ObjNum of generation GenNum; resolved on every call of
// Obj through the arena's lookup, nothing cached.
class TPDFIndRef : public TPDFObject {
public:
  static constexpr char KindLetter = 'I';
  explicit TPDFIndRef(TPDFStructure* AOwner);

  // The referenced object; nullptr without a lookup handler or object.
  TPDFObject* Obj() const;
  void CopyRef(const TPDFIndRef* Source);
  std::string Output() const override;

  int32_t GenNum = 0;
  int32_t ObjNum = 0;

protected:
  // Leaves the changed flag alone; a reference held twice moves once.
  void ShiftWalk(int32_t Offset, TPDFVisited& Visited) override;
};
