/*
 * Builds, walks and rearranges the outline tree, whose items are dictionaries tied together by
 * /First, /Last, /Next, /Prev and /Parent references. New items go through AddOutlineItem, which
 * appends them to a parent, while removing and moving both begin with UnlinkOutline. These paths
 * use SetOutlineLink to rewire neighbours and AdjustOutlineCounts to carry a changed /Count up the
 * ancestors. No index is kept beside the tree, so a lookup by position walks it again from the
 * root that GetOutlinesRef finds or creates. The walks remember the object numbers they met, which
 * ends them on cyclic links.
 */
#include "document/TPDFDocument.h"

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "document/TPDFPageTree.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

using TRefKey = std::pair<int32_t, int32_t>;

// Visited sets hold numbers and not pointers, because each link has its own reference object and
// two pointers can stand for the same item.
TRefKey KeyOf(const TPDFIndRef* Ref) { return {Ref->ObjNum, Ref->GenNum}; }

// Compares what the references print, for the same reason. Null matches nothing, not even another
// null, so a missing /First or /Last is never taken for the item sought.
bool SameRef(const TPDFIndRef* A, const TPDFIndRef* B) {
  return A != nullptr && B != nullptr && A->Output() == B->Output();
}

// Accepts null and then returns null, so the result of Link can be passed straight in. Callers
// need one test for a missing link, an unresolved one and a target of the wrong kind.
TPDFDictionary* DictOf(TPDFIndRef* Ref) { return Ref != nullptr ? As<TPDFDictionary>(Ref->Obj()) : nullptr; }

// A link counts only when it is a reference.
TPDFIndRef* Link(const TPDFDictionary* Dict, const char* Key) {
  return Dict != nullptr ? As<TPDFIndRef>(Dict->FindValueByKeyName(Key, false)) : nullptr;
}

// A direct /Count, 0 when absent or of another kind.
int32_t DirectCount(const TPDFDictionary* Dict) {
  const auto* Count = As<TPDFNumeric>(Dict->FindValueByKeyName("Count", false));
  return Count != nullptr ? Count->AsInteger() : 0;
}

// Items an item takes with it: itself and its counted descendants, open or closed.
int32_t ItemsTaken(const TPDFDictionary* Item) {
  const auto* Count = As<TPDFNumeric>(Item->FindValueByKeyName("Count", true));
  // An item with /Count -3 is closed over three descendants and takes 4 with it. The value is
  // widened before llabs because the lowest 32-bit integer has no positive counterpart in 32 bits.
  const int64_t Below = Count != nullptr ? std::llabs(static_cast<int64_t>(Count->AsInteger())) : 0;
  return static_cast<int32_t>(std::min<int64_t>(1 + Below, INT32_MAX));
}

}  // namespace

// Returns the reference to the outline root, creating an empty root if /Outlines is missing, is
// not a reference or leads to a dictionary of a foreign type. Callers that only read, such as
// OutlineCount, can therefore add a root to the document.
TPDFIndRef* TPDFDocument::GetOutlinesRef() {
  TPDFDictionary* Root = GetRootDict();
  TPDFObject* Entry = Root->FindValueByKeyName("Outlines", false);
  if (auto* Ref = As<TPDFIndRef>(Entry)) {
    TPDFDictionary* Outlines = DictOf(Ref);
    // A reference that leads to no dictionary is kept and returned, so callers still have to test
    // it with DictOf before they write.
    if (Outlines == nullptr) return Ref;
    std::string Type = Outlines->DictType();
    // The singular type name is tolerated and corrected in place, which keeps the existing tree.
    if (Type == "Outline") {
      Outlines->PurgeKey("Type");
      Outlines->Add("Type", FStructure->NewName("Outlines"));
      Type = "Outlines";
    }
    if (Type.empty() || Type == "Outlines") return Ref;
  }
  TPDFIndRef* NewRoot = NewObjRef(FStructure->NewDictionary());
  Root->PurgeKey("Outlines");
  Root->Add("Outlines", NewRoot);
  return NewRoot;
}

// The root is the first reference handed to Visit, and callers must allow for it when they count.
// A false result from Visit ends the whole walk.
void TPDFDocument::WalkOutlines(const std::function<bool(TPDFIndRef*)>& Visit) {
  // Depth first in document order without recursion; each reference once.
  std::set<TRefKey> Visited;
  std::vector<TPDFIndRef*> Stack{GetOutlinesRef()};
  while (!Stack.empty()) {
    TPDFIndRef* Ref = Stack.back();
    Stack.pop_back();
    if (!Visited.insert(KeyOf(Ref)).second) continue;
    if (!Visit(Ref)) return;
    const TPDFDictionary* Item = DictOf(Ref);
    if (Item == nullptr) continue;
    // /Next is pushed before /First so that the child comes off the stack first. For A with child
    // B and sibling C the order is A, B, C.
    if (TPDFIndRef* Next = Link(Item, "Next")) Stack.push_back(Next);
    if (TPDFIndRef* First = Link(Item, "First")) Stack.push_back(First);
  }
}

int32_t TPDFDocument::OutlineCount() {
  int64_t Count = 0;
  WalkOutlines([&](TPDFIndRef*) {
    ++Count;
    return true;
  });
  // The root was counted too, so three items make four visits and a result of 3.
  return static_cast<int32_t>(std::min<int64_t>(Count - 1, INT32_MAX));
}

TPDFIndRef* TPDFDocument::GetOutlineFromIndex(int32_t Index) {
  if (Index < 1) return nullptr;
  // Starting at -1 gives the root position 0 and the first item position 1, which matches the
  // one-based Index. An index past the last item leaves Result null.
  int64_t Position = -1;
  TPDFIndRef* Result = nullptr;
  WalkOutlines([&](TPDFIndRef* Ref) {
    if (++Position == Index) Result = Ref;
    return Result == nullptr;
  });
  return Result;
}

TPDFIndRef* TPDFDocument::FirstOutline() { return Link(DictOf(GetOutlinesRef()), "First"); }

TPDFIndRef* TPDFDocument::FirstChildOutline(TPDFIndRef* OutlineRef) { return Link(DictOf(OutlineRef), "First"); }

TPDFIndRef* TPDFDocument::NextOutline(TPDFIndRef* OutlineRef) { return Link(DictOf(OutlineRef), "Next"); }

TPDFIndRef* TPDFDocument::PrevOutline(TPDFIndRef* OutlineRef) { return Link(DictOf(OutlineRef), "Prev"); }

// Returns null for a top-level item. Its parent is the outline root, recognised by having no
// /Parent of its own.
TPDFIndRef* TPDFDocument::ParentOutline(TPDFIndRef* OutlineRef) {
  TPDFIndRef* Parent = Link(DictOf(OutlineRef), "Parent");
  if (Parent == nullptr) return nullptr;
  const TPDFDictionary* ParentDict = DictOf(Parent);
  if (ParentDict == nullptr || Link(ParentDict, "Parent") != nullptr) return Parent;
  return nullptr;
}

// A null Value removes the link, and an Item without a dictionary is passed over. UnlinkOutline
// relies on both at the ends of a sibling list, where one neighbour is missing.
void TPDFDocument::SetOutlineLink(TPDFIndRef* Item, const char* Key, TPDFIndRef* Value) {
  TPDFDictionary* Dict = DictOf(Item);
  if (Dict == nullptr) return;
  Dict->PurgeKey(Key);
  // Each link gets its own reference object.
  if (Value != nullptr) Dict->Add(Key, FStructure->NewIndirectRef(Value->ObjNum, Value->GenNum));
}

// Changes /Count by N on Start and on each ancestor above it. The sign, which tells open from
// closed, is kept by moving away from zero on insertion and towards it on removal. A missing count
// is 0 and becomes positive on insertion. The set stops a cyclic /Parent chain.
void TPDFDocument::AdjustOutlineCounts(TPDFIndRef* Start, int32_t N, bool Insertion) {
  std::set<TRefKey> Adjusted;
  for (TPDFIndRef* Ref = Start; Ref != nullptr && Adjusted.insert(KeyOf(Ref)).second;) {
    TPDFDictionary* Item = DictOf(Ref);
    if (Item == nullptr) return;
    const int64_t B = DirectCount(Item);
    int64_t Count;
    // With B = -4 and N = 2 an insertion gives -6 and a removal -2. Removing 5 from 3 gives 0, not
    // -2, which would turn an open item into a closed one.
    if (Insertion)
      Count = B < 0 ? B - N : B + N;
    else  // a count never crosses zero on the way down
      Count = B < 0 ? std::min<int64_t>(B + N, 0) : std::max<int64_t>(B - N, 0);
    // The range is symmetric so that OpenOutline and CloseOutline can negate any stored count and
    // still have a 32-bit value.
    Count = std::clamp<int64_t>(Count, -INT32_MAX, INT32_MAX);
    Item->PurgeKey("Count");
    Item->Add("Count", FStructure->NewNumeric(static_cast<double>(Count)));
    Ref = Link(Item, "Parent");
  }
}

// Appends Item as the last child of ParentRef, or of the root when that is null. Item must be a
// new dictionary without links or children, since the ancestors are raised by exactly 1. Returns
// null, with nothing registered, if the parent has no dictionary.
TPDFIndRef* TPDFDocument::AddOutlineItem(TPDFIndRef* ParentRef, TPDFDictionary* Item) {
  TPDFIndRef* Parent = ParentRef != nullptr ? ParentRef : GetOutlinesRef();
  TPDFDictionary* ParentDict = DictOf(Parent);
  if (ParentDict == nullptr) return nullptr;
  Item->Add("Parent", FStructure->NewIndirectRef(Parent->ObjNum, Parent->GenNum));
  TPDFIndRef* ItemRef = NewObjRef(Item);
  // The old /Last has to be read before it is overwritten below. Without one the parent was empty,
  // and the item becomes its first child as well.
  if (TPDFIndRef* Last = Link(ParentDict, "Last")) {
    Item->Add("Prev", FStructure->NewIndirectRef(Last->ObjNum, Last->GenNum));
    SetOutlineLink(Last, "Next", ItemRef);
  } else {
    SetOutlineLink(Parent, "First", ItemRef);
  }
  SetOutlineLink(Parent, "Last", ItemRef);
  AdjustOutlineCounts(Parent, 1, true);
  return ItemRef;
}

TPDFIndRef* TPDFDocument::NewOutline(TPDFIndRef* ParentRef, const std::u16string& Title, int32_t DestPage,
                                     double DestPosition) {
  TPDFObject* Target = nullptr;
  if (FPageTree != nullptr && FPageTree->GetPage(DestPage) != nullptr)
    if (const TPDFIndRef* PageRef = FPageTree->GetPageRef(DestPage))
      Target = FStructure->NewIndirectRef(PageRef->ObjNum, PageRef->GenNum);
  // DestPage counts from 1, but a page given as a number in a destination counts from 0: page 5 is
  // written as 4 when the document has no such page to refer to.
  if (Target == nullptr) Target = FStructure->NewNumeric(static_cast<double>(DestPage) - 1);
  TPDFIndRef* Parent = ParentRef != nullptr ? ParentRef : GetOutlinesRef();
  if (DictOf(Parent) == nullptr) return nullptr;
  TPDFDictionary* Item = FStructure->NewDictionary();
  Item->Add("Title", FStructure->NewTextString(Title));
  TPDFArray* Dest = FStructure->NewArray();
  Dest->Add(Target);
  Dest->Add(FStructure->NewName("XYZ"));
  Dest->Add(FStructure->NewNumeric(0));
  Dest->Add(FStructure->NewNumeric(DestPosition));
  // In an /XYZ destination a zoom of 0 leaves the viewer's current magnification as it is.
  Dest->Add(FStructure->NewNumeric(0));
  Item->Add("Dest", Dest);
  return AddOutlineItem(Parent, Item);
}

// The item gets no destination, so it serves as a heading for other items.
TPDFIndRef* TPDFDocument::NewStaticOutline(TPDFIndRef* ParentRef, const std::u16string& Title) {
  TPDFIndRef* Parent = ParentRef != nullptr ? ParentRef : GetOutlinesRef();
  if (DictOf(Parent) == nullptr) return nullptr;
  TPDFDictionary* Item = FStructure->NewDictionary();
  Item->Add("Title", FStructure->NewTextString(Title));
  return AddOutlineItem(Parent, Item);
}

// Takes the item out of its sibling list and its ancestors' counts. Its links and size are read
// first because the links are deleted right after. For siblings A, B, C and B with /Count 2, A and
// C are joined and the ancestors lose 3. MoveOutline passes DropKids as false to keep the subtree
// attached.
void TPDFDocument::UnlinkOutline(TPDFIndRef* OutlineRef, TPDFDictionary* Item, bool DropKids) {
  TPDFIndRef* Next = Link(Item, "Next");
  TPDFIndRef* Prev = Link(Item, "Prev");
  TPDFIndRef* Parent = Link(Item, "Parent");
  const int32_t Taken = ItemsTaken(Item);
  for (const char* Key : {"Next", "Prev", "Parent"}) Item->DeleteEntryByKeyName(Key);
  if (DropKids)
    for (const char* Key : {"First", "Last"}) Item->DeleteEntryByKeyName(Key);
  SetOutlineLink(Next, "Prev", Prev);
  SetOutlineLink(Prev, "Next", Next);
  const TPDFDictionary* ParentDict = DictOf(Parent);
  if (ParentDict == nullptr) return;
  // An only child has neither neighbour, so both links of the parent are removed.
  if (SameRef(Link(ParentDict, "Last"), OutlineRef)) SetOutlineLink(Parent, "Last", Prev);
  if (SameRef(Link(ParentDict, "First"), OutlineRef)) SetOutlineLink(Parent, "First", Next);
  AdjustOutlineCounts(Parent, Taken, false);
}

bool TPDFDocument::RemoveOutline(TPDFIndRef* OutlineRef) {
  TPDFDictionary* Item = DictOf(OutlineRef);
  if (Item == nullptr) return false;
  UnlinkOutline(OutlineRef, Item, true);
  return true;
}

// Guards MoveOutline against hanging an item below itself, which would cut the subtree off from
// the root in a loop. Both directions are tried because the links of a damaged file may disagree.
// Neither argument may be null, since their numbers are read directly.
bool TPDFDocument::OutlineIsWithin(TPDFIndRef* Candidate, TPDFIndRef* OutlineRef) {
  // Candidate is OutlineRef, or lies in its subtree (by /First and /Next, or
  // by its /Parent chain).
  if (SameRef(Candidate, OutlineRef)) return true;
  std::set<TRefKey> Seen{KeyOf(Candidate)};
  for (TPDFIndRef* Up = Link(DictOf(Candidate), "Parent"); Up != nullptr && Seen.insert(KeyOf(Up)).second;
       Up = Link(DictOf(Up), "Parent"))
    if (SameRef(Up, OutlineRef)) return true;
  std::set<TRefKey> Visited{KeyOf(OutlineRef)};
  std::vector<TPDFIndRef*> Stack;
  // The walk starts at the first child, so that siblings of OutlineRef itself do not count as part
  // of its subtree.
  if (TPDFIndRef* First = Link(DictOf(OutlineRef), "First")) Stack.push_back(First);
  while (!Stack.empty()) {
    TPDFIndRef* Ref = Stack.back();
    Stack.pop_back();
    if (!Visited.insert(KeyOf(Ref)).second) continue;
    if (SameRef(Ref, Candidate)) return true;
    const TPDFDictionary* Dict = DictOf(Ref);
    if (Dict == nullptr) continue;
    if (TPDFIndRef* Next = Link(Dict, "Next")) Stack.push_back(Next);
    if (TPDFIndRef* First = Link(Dict, "First")) Stack.push_back(First);
  }
  return false;
}

bool TPDFDocument::MoveOutline(TPDFIndRef* OutlineRef, TPDFIndRef* SiblingRef, bool Before) {
  TPDFDictionary* Item = DictOf(OutlineRef);
  TPDFDictionary* Sibling = DictOf(SiblingRef);
  // The sibling is checked before anything is unlinked.
  if (Item == nullptr || Sibling == nullptr || OutlineIsWithin(SiblingRef, OutlineRef)) return false;
  const int32_t Taken = ItemsTaken(Item);
  UnlinkOutline(OutlineRef, Item, false);
  // The sibling's links are read after the unlinking because that may have changed them. When B
  // moves behind A in A, B, C, the /Next of A is C by now; read earlier, it would have been B
  // itself.
  TPDFIndRef* SibNext = Link(Sibling, "Next");
  TPDFIndRef* SibPrev = Link(Sibling, "Prev");
  TPDFIndRef* NewParent = Link(Sibling, "Parent");
  if (Before) {
    if (SibPrev != nullptr) {
      SetOutlineLink(SibPrev, "Next", OutlineRef);
      SetOutlineLink(OutlineRef, "Prev", SibPrev);
    }
    SetOutlineLink(SiblingRef, "Prev", OutlineRef);
    SetOutlineLink(OutlineRef, "Next", SiblingRef);
  } else {
    if (SibNext != nullptr) {
      SetOutlineLink(SibNext, "Prev", OutlineRef);
      SetOutlineLink(OutlineRef, "Next", SibNext);
    }
    SetOutlineLink(SiblingRef, "Next", OutlineRef);
    SetOutlineLink(OutlineRef, "Prev", SiblingRef);
  }
  if (const TPDFDictionary* ParentDict = DictOf(NewParent)) {
    if (Before && SameRef(Link(ParentDict, "First"), SiblingRef)) SetOutlineLink(NewParent, "First", OutlineRef);
    if (!Before && SameRef(Link(ParentDict, "Last"), SiblingRef)) SetOutlineLink(NewParent, "Last", OutlineRef);
  }
  if (NewParent != nullptr) {
    // The old ancestors were lowered by the same amount in UnlinkOutline. A move under one parent
    // thus evens out: a count of 5 and an item taking 2 go to 3 and back to 5.
    AdjustOutlineCounts(NewParent, Taken, true);
    SetOutlineLink(OutlineRef, "Parent", NewParent);
  }
  return true;
}

// A negative /Count marks a closed item, so opening turns -3 into 3. An item without a count, or
// with one that is not negative, is left alone.
void TPDFDocument::OpenOutline(TPDFIndRef* OutlineRef) {
  TPDFDictionary* Item = DictOf(OutlineRef);
  auto* Count = Item != nullptr ? As<TPDFNumeric>(Item->FindValueByKeyName("Count", false)) : nullptr;
  if (Count != nullptr && Count->AsDouble() < 0) {
    Count->SetTo(-Count->AsDouble());
    // The number is edited inside the dictionary without replacing the entry, so the dictionary
    // has to be marked as changed by hand.
    Item->SetChanged(true);
  }
}

// The reverse of OpenOutline: 3 becomes -3, and an item that is already closed or has no count
// stays as it is.
void TPDFDocument::CloseOutline(TPDFIndRef* OutlineRef) {
  TPDFDictionary* Item = DictOf(OutlineRef);
  auto* Count = Item != nullptr ? As<TPDFNumeric>(Item->FindValueByKeyName("Count", false)) : nullptr;
  if (Count != nullptr && Count->AsDouble() > 0) {
    Count->SetTo(-Count->AsDouble());
    Item->SetChanged(true);
  }
}
