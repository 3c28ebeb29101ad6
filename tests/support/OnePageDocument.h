#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "document/TPDFDocument.h"

class TPDFIndRef;
class TPDFObject;

// A document loaded from a small file: object 1 the catalog with
// CatalogEntries, 2 the pages node, 4 its one page, and Objects besides.
struct OnePageDocument {
  OnePageDocument(std::map<int32_t, std::string> Objects, const std::string& CatalogEntries);

  // A new reference to object Num.
  TPDFIndRef* Ref(int32_t Num);
  // The object's text, "nil" for none.
  static std::string Out(const TPDFObject* Obj);

  TPDFDocument Doc;
};
