/*
 * Gives PDF null objects their own kind letter and text output.
 */
#pragma once

#include "syntax/TPDFObject.h"

class TPDFNull : public TPDFObject {
public:
  static constexpr char KindLetter = '0';
  explicit TPDFNull(TPDFStructure* AOwner);

  std::string Output() const override;
};
