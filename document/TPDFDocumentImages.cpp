// The document's image list.
#include "document/TPDFDocument.h"

#include "document/TPDFImage.h"

int32_t TPDFDocument::ImageCount() const { return static_cast<int32_t>(FImages.size()); }

// Index counts from 0; outside the list the result is null. The document keeps ownership of the
// image returned.
TPDFImage* TPDFDocument::Image(int32_t Index) const {
  return Index >= 0 && static_cast<std::size_t>(Index) < FImages.size() ? FImages[static_cast<std::size_t>(Index)].get()
                                                                          : nullptr;
}
