#pragma once

#include <cstdint>
#include <vector>

#include "syntax/objects/PDFEvents.h"

class TPDFDictionary;
class TPDFIndRef;
class TPDFStructure;

// Builds a new, balanced /Pages tree over a list of page references. The
// caller sets Structure (the document's arena) and binds both handlers to
// the document's own.
class TWskTreeBalancer {
public:
  TWskTreeBalancer() = default;

  // The reference of the new root; nullptr for an empty list. Nodes hold at
  // most NodeSize kids (at least 2).
  TPDFIndRef* Balance(const std::vector<TPDFIndRef*>& Pages, int32_t NodeSize);

  TNewIndObjEvent OnNewIndObj;
  TIndObjLookupEvent OnIndObjLookup;
  TPDFStructure* Structure = nullptr;

private:
  // Copies /Resources, /MediaBox, /CropBox and /Rotate that D inherits
  // through its old /Parent chain into D itself: a reference as a new
  // reference, a direct value as a deep copy.
  void CopyInherited(TPDFDictionary* D);
};
