#pragma once

#include <string>

class TPDFIndRef;

// A graphics state an image uses: its resource name and reference.
struct TEMFGraphicState {
  std::string Name;
  TPDFIndRef* IndRef = nullptr;
};
