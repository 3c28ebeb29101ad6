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

  // One key for a pair of object and generation numbers, the object number in
  // the low half: a 32-bit build hashes a 64-bit key by its low half alone, and
  // generation numbers are nearly all 0.
  static constexpr uint64_t NumbersKey(int32_t ObjNum, int32_t GenNum) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(GenNum)) << 32) | static_cast<uint32_t>(ObjNum);
  }

  int32_t GenNum = 0;
  int32_t ObjNum = 0;

protected:
  // Leaves the changed flag alone; a reference held twice moves once.
  void ShiftWalk(int32_t Offset, TPDFVisited& Visited) override;
};
