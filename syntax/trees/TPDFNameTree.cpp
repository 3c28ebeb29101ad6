/*
 * Walks a name tree once, depth first, into two parallel lists: the arrays of key/value pairs and
 * the dictionaries that hold them, where one index names one leaf. Counting, listing, finding and
 * deleting scan those arrays from front to back and do not consult /Limits. Adding uses /Limits to
 * choose a leaf, then refreshes the ranges from that leaf upwards through the parent map filled by
 * the same walk. Keys are compared as raw bytes.
 */
#include "syntax/trees/TPDFNameTree.h"

#include <algorithm>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// Only a kid held by reference counts; a direct dictionary gives nullptr, so the walk passes over
// it and whatever lies below it.
TPDFDictionary* KidDict(TPDFObject* Kid) {
  const auto* Ref = As<TPDFIndRef>(Kid);
  return Ref != nullptr ? As<TPDFDictionary>(Ref->Obj()) : nullptr;
}

// The key at an even position, or nullptr when that item is no string.
const TPDFString* KeyAt(const TPDFArray* Names, int32_t Index) {
  return As<TPDFString>(Names->GetItem(Index));
}

std::string FirstKey(const TPDFArray* Names) {
  for (int32_t I = 0; I < Names->Count(); I += 2)
    if (const TPDFString* Key = KeyAt(Names, I)) return Key->AsString();
  return std::string();
}

std::string LastKey(const TPDFArray* Names) {
  // Rounds down to the last even index: six items start at 4, and five items also start at 4, so a
  // trailing key without a value is still considered.
  for (int32_t I = (Names->Count() - 1) / 2 * 2; I >= 0; I -= 2)
    if (const TPDFString* Key = KeyAt(Names, I)) return Key->AsString();
  return std::string();
}

// Two strings as /Limits; false when the node has no such pair.
bool ReadLimits(const TPDFDictionary* Node, std::string& Low, std::string& High) {
  const auto* Limits = As<TPDFArray>(Node->FindValueByKeyName("Limits", true));
  if (Limits == nullptr || Limits->Count() != 2) return false;
  const auto* L = As<TPDFString>(Limits->GetItem(0));
  const auto* H = As<TPDFString>(Limits->GetItem(1));
  // Low and High are written only after both strings are found, so a false result leaves the
  // caller's values alone.
  if (L == nullptr || H == nullptr) return false;
  Low = L->AsString();
  High = H->AsString();
  return true;
}

}  // namespace

TPDFNameTree::TPDFNameTree(TPDFStructure* Parent, TPDFDictionary* Root) : FRoot(Root), FStructure(Parent) {
  // Without a root the leaf lists stay empty: lookups find nothing, and AddKey and DeleteKey
  // return before they reach FRoot.
  if (FRoot == nullptr) return;
  // Has to precede the next two steps, so that an empty root counts as a single node and is
  // collected as a leaf AddKey can fill.
  if (FRoot->Count() == 0) FRoot->Add("Names", FStructure->NewArray());
  FSingleNode = FRoot->FindIndexByKeyName("Names") >= 0;
  CollectLeaves();
}

void TPDFNameTree::CollectLeaves() {
  // Depth first with an explicit stack; every node is taken once, so shared
  // kids, cycles and deep chains all end.
  std::vector<std::pair<TPDFDictionary*, TPDFDictionary*>> Stack = {{FRoot, nullptr}};
  while (!Stack.empty()) {
    const auto [Node, From] = Stack.back();
    Stack.pop_back();
    // FParents doubles as the visited set: a node reached a second time keeps its first parent and
    // is not expanded again.
    if (!FParents.emplace(Node, From).second) continue;
    // /Kids takes precedence: a node that also has /Names is treated as an inner node and its
    // names are not collected.
    if (const auto* Kids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true))) {
      // Pushed last to first, so the first kid is popped first and leaves are listed in the order
      // of /Kids.
      for (int32_t I = Kids->Count() - 1; I >= 0; --I)
        if (TPDFDictionary* Kid = KidDict(Kids->GetItem(I))) Stack.emplace_back(Kid, Node);
    } else if (auto* Names = As<TPDFArray>(Node->FindValueByKeyName("Names", true))) {
      Arrays.push_back(Names);
      Dicts.push_back(Node);
    }
  }
}

// Duplicates count separately, and so does a final key without a value; KeyName numbers keys by
// the same rule, so 1 to KeyCount() are its valid indexes.
int32_t TPDFNameTree::KeyCount() const {
  int32_t Count = 0;
  for (const TPDFArray* Names : Arrays)
    for (int32_t I = 0; I < Names->Count(); I += 2)
      if (KeyAt(Names, I) != nullptr) ++Count;
  return Count;
}

std::string TPDFNameTree::KeyName(int32_t Index) const {
  int32_t Seen = 0;
  for (const TPDFArray* Names : Arrays)
    for (int32_t I = 0; I < Names->Count(); I += 2)
      if (const TPDFString* Key = KeyAt(Names, I))
        if (++Seen == Index) return Key->AsString();
  return std::string();
}

// The value is not looked at, so this can be true for a name whose value is a direct object while
// FindKey gives nullptr.
bool TPDFNameTree::HasKey(const std::string& Name) const {
  for (const TPDFArray* Names : Arrays)
    for (int32_t I = 0; I < Names->Count(); I += 2)
      if (const TPDFString* Key = KeyAt(Names, I))
        if (Key->AsString() == Name) return true;
  return false;
}

// The scan goes on after a match, which is what makes the last pair win across leaves as well as
// within one.
TPDFIndRef* TPDFNameTree::FindKey(const std::string& Name) const {
  TPDFIndRef* Result = nullptr;
  for (const TPDFArray* Names : Arrays)
    for (int32_t I = 0; I + 1 < Names->Count(); I += 2) {
      const TPDFString* Key = KeyAt(Names, I);
      auto* Value = As<TPDFIndRef>(Names->GetItem(I + 1));
      if (Key != nullptr && Value != nullptr && Key->AsString() == Name) Result = Value;
    }
  return Result;
}

void TPDFNameTree::AddKey(const std::string& Name, TPDFIndRef* Value) {
  if (Arrays.empty() || Value == nullptr) return;
  // A key already there keeps its place; its first pair takes the value.
  for (TPDFArray* Names : Arrays)
    for (int32_t I = 0; I + 1 < Names->Count(); I += 2)
      if (const TPDFString* Key = KeyAt(Names, I))
        if (Key->AsString() == Name) {
          Names->Replace(I + 1, Value);
          return;
        }

  int32_t Leaf = -1;
  for (int32_t L = 0; L < LeafCount() && Leaf < 0; ++L) {
    TPDFArray* Names = Arrays[static_cast<size_t>(L)];
    std::string Low, High;
    if (FSingleNode || !ReadLimits(Dicts[static_cast<size_t>(L)], Low, High)) {
      Low = FirstKey(Names);
      High = LastKey(Names);
    }
    // The first leaf whose upper bound lies above Name takes it, even if Name falls in the gap
    // before that leaf: with ranges a to f and k to p, "h" goes to the front of the second. A leaf
    // without string keys has no usable bounds here and is passed over.
    if (Low.empty() || High.empty() || !(Name < High)) continue;
    int32_t At = 0;
    for (int32_t I = 0; I < Names->Count(); I += 2)
      if (const TPDFString* Key = KeyAt(Names, I))
        if (Key->AsString() < Name) At = std::min(I + 2, Names->Count());
    // The value goes in first; inserting the key at the same index then pushes it one place right,
    // giving key, value.
    Names->Insert(At, Value);
    Names->Insert(At, FStructure->NewString(Name, smLiteral));
    Leaf = L;
  }
  if (Leaf < 0) {
    // After every range: the end of the last leaf.
    Leaf = LeafCount() - 1;
    Arrays.back()->Add(FStructure->NewString(Name, smLiteral));
    Arrays.back()->Add(Value);
  }
  // A root that is itself the leaf carries no /Limits, so there is nothing to refresh.
  if (!FSingleNode && Dicts[static_cast<size_t>(Leaf)] != FRoot) {
    SetLeafLimits(Leaf);
    // Must follow SetLeafLimits, because the ancestors' ranges are computed from the /Limits
    // stored in their kids.
    UpdateAncestorLimits(Leaf);
  }
}

void TPDFNameTree::SetLimits(TPDFDictionary* Node, const std::string& Low, const std::string& High) {
  auto* Limits = As<TPDFArray>(Node->FindValueByKeyName("Limits", true));
  if (Limits == nullptr || Limits->Count() != 2) {
    Node->Add("Limits", FStructure->NewArray({FStructure->NewString(Low, smLiteral),
                                              FStructure->NewString(High, smLiteral)}));
    return;
  }
  // A two-item array is kept and its strings are changed in place; an item that is not a string is
  // replaced by a new one.
  const std::string* Values[2] = {&Low, &High};
  for (int32_t I = 0; I < 2; ++I) {
    if (auto* Item = As<TPDFString>(Limits->GetItem(I)))
      Item->SetTo(*Values[I]);
    else
      Limits->Replace(I, FStructure->NewString(*Values[I], smLiteral));
  }
}

void TPDFNameTree::SetLeafLimits(int32_t Leaf) {
  const TPDFArray* Names = Arrays[static_cast<size_t>(Leaf)];
  SetLimits(Dicts[static_cast<size_t>(Leaf)], FirstKey(Names), LastKey(Names));
}

void TPDFNameTree::UpdateAncestorLimits(int32_t Leaf) {
  // Climbs from the leaf's parent and stops below the root, so each level reads the ranges the
  // level beneath has just been given. Kids with a to f and k to p yield a to p.
  for (TPDFDictionary* Node = FParents[Dicts[static_cast<size_t>(Leaf)]]; Node != nullptr && Node != FRoot;
       Node = FParents[Node]) {
    const auto* Kids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true));
    if (Kids == nullptr) break;
    // Needed because Low starts as an empty string, which sorts before other keys and would
    // otherwise win the comparison.
    bool Any = false;
    std::string Low, High;
    for (TPDFObject* Item : Kids->Items()) {
      const TPDFDictionary* Kid = KidDict(Item);
      std::string KidLow, KidHigh;
      if (Kid == nullptr || !ReadLimits(Kid, KidLow, KidHigh)) continue;
      if (!Any || KidLow < Low) Low = KidLow;
      if (!Any || KidHigh > High) High = KidHigh;
      Any = true;
    }
    if (Any) SetLimits(Node, Low, High);
  }
}

bool TPDFNameTree::DeleteKey(const std::string& Name) {
  int32_t Leaf = -1;
  int32_t At = -1;
  for (int32_t L = 0; L < LeafCount(); ++L) {
    const TPDFArray* Names = Arrays[static_cast<size_t>(L)];
    for (int32_t I = 0; I + 1 < Names->Count(); I += 2) {
      const TPDFString* Key = KeyAt(Names, I);
      // Matches by the same rule as FindKey, so the pair removed is the one FindKey would return;
      // earlier duplicates stay.
      if (Key != nullptr && Key->AsString() == Name && As<TPDFIndRef>(Names->GetItem(I + 1)) != nullptr) {
        Leaf = L;
        At = I;
      }
    }
  }
  if (Leaf < 0) return false;
  TPDFArray* Names = Arrays[static_cast<size_t>(Leaf)];
  TPDFDictionary* Node = Dicts[static_cast<size_t>(Leaf)];
  Names->Delete(At);
  // The first deletion moved the value down to At, so the same index is deleted again.
  Names->Delete(At);
  if (Names->Count() == 0) {
    Node->DeleteEntryByKeyName("Limits");
  } else {
    const auto* First = KeyAt(Names, 0);
    const auto* Last = KeyAt(Names, Names->Count() - 2);
    auto* Limits = As<TPDFArray>(Node->FindValueByKeyName("Limits", true));
    // Only an existing pair is rewritten; a leaf without /Limits, such as a single root, does not
    // gain one.
    if (Limits != nullptr && Limits->Count() == 2) {
      // The raw key bytes: a text-string round trip would change them.
      Limits->Replace(0, FStructure->NewString(First != nullptr ? First->AsString() : std::string(), smLiteral));
      Limits->Replace(1, FStructure->NewString(Last != nullptr ? Last->AsString() : std::string(), smLiteral));
    }
  }
  // Emptied kids of the root go, but never the root's last kid.
  if (auto* Kids = As<TPDFArray>(FRoot->FindValueByKeyName("Kids", true))) {
    // Runs backwards so that a deletion does not shift the kids still to be examined.
    for (int32_t I = Kids->Count() - 1; I >= 0; --I) {
      if (Kids->Count() <= 1) break;
      const TPDFDictionary* Kid = KidDict(Kids->GetItem(I));
      const auto* KidNames = Kid != nullptr ? As<TPDFArray>(Kid->FindValueByKeyName("Names", true)) : nullptr;
      if (KidNames != nullptr && KidNames->Count() == 0) Kids->Delete(I);
    }
  }
  return true;
}
