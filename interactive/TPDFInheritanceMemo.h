#pragma once

#include <string>
#include <unordered_map>

#include "syntax/objects/PDFEvents.h"

class TPDFDictionary;
class TPDFObject;

// Inherited values of field dictionaries remembered while a form loads, so a
// deep /Parent chain is walked once for all the fields on it.
class TPDFInheritanceMemo {
public:
  // The value of Name in Dict or up its /Parent chain (references resolved
  // through Resolve); nullptr at the end of the chain or when it loops.
  TPDFObject* Lookup(TPDFDictionary* Dict, const std::string& Name, const TPDFFindObjectEvent& Resolve);

  // Drops what is known of Dict itself.
  void Forget(const TPDFDictionary* Dict);

private:
  std::unordered_map<std::string, std::unordered_map<const TPDFDictionary*, TPDFObject*>> FValues;
};
