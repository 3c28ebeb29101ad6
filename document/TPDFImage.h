#pragma once

#include <string>
#include <vector>

#include "document/TEMFGraphicState.h"

class TPDFIndRef;
class TPDFPattern;

// One image of a document's image list, as the page resources see it: its
// resource name and reference, and the images, graphics states and patterns
// it draws with (none of them owned). The image features (decoding,
// conversion, placing) are not part of this engine; the list exists so that
// selecting a document can select its first image.
class TPDFImage {
public:
  TPDFImage() = default;
  TPDFImage(const TPDFImage&) = delete;
  TPDFImage& operator=(const TPDFImage&) = delete;

  void SetName(const std::string& Name) { FName = Name; }

  std::string FName;
  TPDFIndRef* FIndRef = nullptr;
  std::vector<TPDFImage*> FIncludedBitmaps;
  std::vector<TEMFGraphicState> FIncludedGS;
  std::vector<TPDFPattern*> FIncludedPatterns;
};
