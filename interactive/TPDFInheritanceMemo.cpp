/*
 * Climbs /Parent links to find an inherited key and stores the answer for each dictionary passed,
 * so a later climb stops at the first known one.
 */
#include "interactive/TPDFInheritanceMemo.h"

#include <unordered_set>
#include <vector>

#include "interactive/TPDFField.h"
#include "syntax/objects/TPDFDictionary.h"

TPDFObject* TPDFInheritanceMemo::Lookup(TPDFDictionary* Dict, const std::string& Name,
                                        const TPDFFindObjectEvent& Resolve) {
  if (Dict == nullptr) return nullptr;
  auto& Known = FValues[Name];
  std::vector<const TPDFDictionary*> Walked;
  std::unordered_set<const TPDFDictionary*> Seen;
  TPDFObject* Result = nullptr;
  for (TPDFDictionary* D = Dict; D != nullptr && Seen.insert(D).second;) {
    // A stored nullptr counts as known too, so an absent key also ends the climb early.
    if (auto It = Known.find(D); It != Known.end()) {
      Result = It->second;
      break;
    }
    Walked.push_back(D);
    if (TPDFObject* Value = D->FindValueByKeyName(Name, false)) {
      Result = Value;
      break;
    }
    D = TPDFField::ResolveParent(D, Resolve);
  }
  // Every dictionary passed on the way lacks Name, so each inherits the same value.
  for (const TPDFDictionary* D : Walked) Known[D] = Result;
  return Result;
}

// Values already stored for its descendants stay, so call this before they are looked up.
void TPDFInheritanceMemo::Forget(const TPDFDictionary* Dict) {
  for (auto& Entry : FValues) Entry.second.erase(Dict);
}
