/*
 * Declares the null object, which carries only its kind letter.
 */
#pragma once

#include "syntax/objects/TPDFObject.h"

class TPDFNull : public TPDFObject {
public:
  static constexpr char KindLetter = '0';
  explicit TPDFNull(TPDFStructure* AOwner);

  std::string Output() const override;
};
