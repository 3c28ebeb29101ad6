#include "syntax/trees/NameNumberTrees.h"

#include <algorithm>
#include <set>
#include <vector>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// The dictionary a kid refers to; direct dictionaries do not count as kids.
TPDFDictionary* KidDict(TPDFObject* Kid) {
  const auto* Ref = As<TPDFIndRef>(Kid);
  return Ref != nullptr ? As<TPDFDictionary>(Ref->Obj()) : nullptr;
}

// Whether Kid's /Limits are two strings that bracket Key.
bool LimitsHold(const TPDFDictionary* Kid, std::string_view Key) {
  const auto* Limits = As<TPDFArray>(Kid->FindValueByKeyName("Limits", true));
  if (Limits == nullptr || Limits->Count() != 2) return false;
  const auto* Low = As<TPDFString>(Limits->GetItem(0));
  const auto* High = As<TPDFString>(Limits->GetItem(1));
  if (Low == nullptr || High == nullptr) return false;
  // Byte order: unsigned bytes, a prefix first.
  return std::string_view(Low->AsString()) <= Key && Key <= std::string_view(High->AsString());
}

}  // namespace

TPDFObject* NameTreeLookup(TPDFObject* Node, std::string_view Key) {
  std::set<const TPDFDictionary*> Visited;
  auto* Dict = As<TPDFDictionary>(Node);
  while (Dict != nullptr && Visited.insert(Dict).second) {
    const bool HasKids = Dict->FindIndexByKeyName("Kids") >= 0;
    const bool HasNames = Dict->FindIndexByKeyName("Names") >= 0;
    if (HasKids == HasNames) return nullptr;
    if (HasNames) {
      const auto* Names = As<TPDFArray>(Dict->FindValueByKeyName("Names", true));
      if (Names == nullptr) return nullptr;
      TPDFObject* Result = nullptr;
      // No early stop: of a key given twice the last pair wins.
      for (int32_t I = 0; I + 1 < Names->Count(); I += 2) {
        const auto* Name = As<TPDFString>(Names->GetItem(I));
        if (Name != nullptr && Name->AsString() == Key) Result = Names->GetItem(I + 1);
      }
      return Result;
    }
    const auto* Kids = As<TPDFArray>(Dict->FindValueByKeyName("Kids", true));
    if (Kids == nullptr) return nullptr;
    TPDFDictionary* Next = nullptr;
    for (TPDFObject* Kid : Kids->Items()) {
      TPDFDictionary* KidNode = KidDict(Kid);
      if (KidNode != nullptr && LimitsHold(KidNode, Key)) {
        Next = KidNode;
        break;
      }
    }
    Dict = Next;
  }
  return nullptr;
}

void NumberTreeInsert(TPDFObject* Node, int32_t Key, TPDFObject* Value) {
  auto* Dict = As<TPDFDictionary>(Node);
  if (Dict == nullptr || Value == nullptr) return;
  auto* Nums = As<TPDFArray>(Dict->FindValueByKeyName("Nums", true));
  if (Nums == nullptr) {
    TPDFStructure* Arena = Dict->Owner();
    Dict->Add("Nums", Arena->NewArray({Arena->NewNumeric(Key), Value}));
    return;
  }
  int32_t At = -1;
  bool Replace = false;
  // Every element is looked at, values too; a later one overrides.
  for (int32_t I = 0; I < Nums->Count(); ++I) {
    const auto* Num = As<TPDFNumeric>(Nums->GetItem(I));
    if (Num == nullptr) continue;
    if (Num->AsInteger() < Key) {
      At = I;
      Replace = false;
    } else if (Num->AsInteger() == Key) {
      At = I;
      Replace = true;
    }
  }
  if (Replace) {
    Nums->Replace(At + 1, Value);
    return;
  }
  // After the value of the smaller key, or in front; an odd array whose last
  // key is smaller gets the pair at its end.
  const int32_t Insert = At < 0 ? 0 : std::min(At + 2, Nums->Count());
  Nums->Insert(Insert, Value);
  Nums->Insert(Insert, Dict->Owner()->NewNumeric(Key));
}

void NumberTreeFlatten(TPDFObject* Node, TPDFNumTreeList& List) {
  std::set<const TPDFDictionary*> Visited;
  std::vector<TPDFDictionary*> Stack;
  if (auto* Root = As<TPDFDictionary>(Node)) Stack.push_back(Root);
  while (!Stack.empty()) {
    TPDFDictionary* Dict = Stack.back();
    Stack.pop_back();
    if (!Visited.insert(Dict).second) continue;
    if (const auto* Kids = As<TPDFArray>(Dict->FindValueByKeyName("Kids", true))) {
      for (int32_t I = Kids->Count() - 1; I >= 0; --I)
        if (TPDFDictionary* Kid = KidDict(Kids->GetItem(I))) Stack.push_back(Kid);
      continue;
    }
    const auto* Nums = As<TPDFArray>(Dict->FindValueByKeyName("Nums", true));
    if (Nums == nullptr) continue;
    // Step by one element: the usual alternation yields each pair once.
    for (int32_t I = 0; I + 1 < Nums->Count(); ++I)
      if (const auto* Num = As<TPDFNumeric>(Nums->GetItem(I))) List.push_back({Num->AsInteger(), Nums->GetItem(I + 1)});
  }
}
