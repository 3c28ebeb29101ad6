// Walking and reshaping the page tree: every walk over /Kids and /Parent
// links keeps the nodes it met, so a cyclic file ends the walk.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/trees/TWskTreeBalancer.h"

namespace {

// Nodes are matched by object and generation number, because separate reference objects can name
// the same node. Null does not match.
bool SameNumbers(const TPDFIndRef* Ref, int32_t ObjNum, int32_t GenNum) {
  return Ref != nullptr && Ref->ObjNum == ObjNum && Ref->GenNum == GenNum;
}

// The content references of a page: its /Contents array (direct or behind a
// reference) or its one stream reference; the array is nullptr for the latter.
struct TPageContents {
  TPDFArray* Array = nullptr;
  TPDFIndRef* Single = nullptr;
};

// At most one of the two fields is set. Both stay null when /Contents is missing or leads to
// neither an array nor a stream, so callers test each.
TPageContents ContentsOf(const TPDFDictionary* Page) {
  TPageContents Result;
  TPDFObject* Stored = Page->FindValueByKeyName("Contents", false);
  if (auto* Ref = As<TPDFIndRef>(Stored)) {
    TPDFObject* Target = Ref->Obj();
    if (auto* Array = As<TPDFArray>(Target))
      Result.Array = Array;
    else if (As<TPDFStream>(Target) != nullptr)
      Result.Single = Ref;
  } else {
    Result.Array = As<TPDFArray>(Stored);
  }
  return Result;
}

}  // namespace

TPDFDictionary* TPDFDocument::FirstPage() {
  return FirstPageFrom(As<TPDFDictionary>(GetRootDict()->FindValueByKeyName("Pages", true)));
}

// Depth first: a node that leads to no page (an empty /Kids, a kid that does
// not resolve) gives way to the next sibling.
TPDFDictionary* TPDFDocument::FirstPageFrom(TPDFDictionary* Start) {
  // Start is treated as a node whose kids are searched. It is not itself tested for being a page,
  // which is why NextPage checks a kid's type before calling this.
  if (Start == nullptr) return nullptr;
  struct TFrame {
    const TPDFArray* Kids;
    int32_t Index;
  };
  std::unordered_set<const TPDFDictionary*> Visited{Start};
  std::vector<TFrame> Stack;
  if (const auto* Kids = As<TPDFArray>(Start->FindValueByKeyName("Kids", true))) Stack.push_back({Kids, 0});
  while (!Stack.empty()) {
    TFrame& Frame = Stack.back();
    if (Frame.Index >= Frame.Kids->Count()) {
      Stack.pop_back();
      continue;
    }
    // The index moves on before a deeper level is pushed. The push may relocate the vector and
    // leave Frame dangling, so Frame is not used after it.
    const auto* Ref = As<TPDFIndRef>(Frame.Kids->GetItem(Frame.Index++));
    auto* Kid = Ref != nullptr ? As<TPDFDictionary>(Ref->Obj()) : nullptr;
    // The set spans the whole walk, so a node listed twice is entered once and a kid that points
    // back up does not loop.
    if (Kid == nullptr || !Visited.insert(Kid).second) continue;
    if (Kid->DictType() == "Page") return Kid;
    if (const auto* Kids = As<TPDFArray>(Kid->FindValueByKeyName("Kids", true))) Stack.push_back({Kids, 0});
  }
  return nullptr;
}

// Looks for a later sibling that is a page or holds one, and climbs to the parent when there is
// none. With nodes [P1, P2] and [P3], going on from P2 climbs to the first node, steps to the
// second and finds P3 inside it. A node has to be an indirect object, as it is found in /Kids by
// its numbers.
TPDFDictionary* TPDFDocument::NextPage(TPDFDictionary* Start, TKidsPositions* Positions) {
  std::unordered_set<const TPDFDictionary*> Visited;
  for (TPDFDictionary* Node = Start; Node != nullptr && Node->IsIndirect() && Visited.insert(Node).second;) {
    auto* Parent = As<TPDFDictionary>(Node->FindValueByKeyName("Parent", true));
    const auto* Kids = Parent != nullptr ? As<TPDFArray>(Parent->FindValueByKeyName("Kids", true)) : nullptr;
    if (Kids == nullptr || Kids->Count() == 0) return nullptr;
    int32_t At = -1;
    if (Positions != nullptr) {
      // The optional cache maps object numbers to positions and is filled once per /Kids array,
      // which spares a scan for each page of a wide node. It does not notice later changes to the
      // array, so it must not outlive them.
      auto [It, Added] = Positions->First.try_emplace(Kids);
      if (Added) {
        // try_emplace keeps the first position of a repeated reference, the same one the plain
        // scan below finds.
        for (int32_t I = 0; I < Kids->Count(); ++I)
          if (const auto* Ref = As<TPDFIndRef>(Kids->GetItem(I))) It->second.try_emplace(TPDFIndRef::NumbersKey(Ref->ObjNum, Ref->GenNum), I);
      }
      const auto Found = It->second.find(TPDFIndRef::NumbersKey(Node->IndObjNum(), Node->IndGenNum()));
      if (Found != It->second.end()) At = Found->second;
    } else {
      for (int32_t I = 0; I < Kids->Count() && At < 0; ++I) {
        if (SameNumbers(As<TPDFIndRef>(Kids->GetItem(I)), Node->IndObjNum(), Node->IndGenNum())) At = I;
      }
    }
    // The parent does not list this node, so there is no position to go on from and the walk ends.
    if (At < 0) return nullptr;
    if (At == Kids->Count() - 1) {
      Node = Parent;
      continue;
    }
    // Siblings that hold no page are stepped over.
    for (int32_t Next = At + 1; Next < Kids->Count(); ++Next) {
      const auto* Ref = As<TPDFIndRef>(Kids->GetItem(Next));
      auto* Kid = Ref != nullptr ? As<TPDFDictionary>(Ref->Obj()) : nullptr;
      if (Kid == nullptr) continue;
      if (Kid->DictType() == "Page") return Kid;
      if (TPDFDictionary* First = FirstPageFrom(Kid)) return First;
    }
    Node = Parent;
  }
  return nullptr;
}

int32_t TPDFDocument::FindPage(TPDFIndRef* PageRef) {
  return FPageTree != nullptr ? FPageTree->FindPageInTree(PageRef) : 0;
}

// Returns how many pages come before the node, so the first page gives 0, as does a null
// reference. At each level the earlier siblings are added up, then the parent takes the node's
// place. With a root over a node of 3 pages and a node [P4, P5], P5 gives 1 + 3 = 4.
int32_t TPDFDocument::GetPageFromRef(TPDFIndRef* Ref) {
  if (Ref == nullptr) return 0;
  int64_t Before = 0;
  std::unordered_set<const TPDFDictionary*> Visited;
  const TPDFIndRef* Current = Ref;
  while (Current != nullptr) {
    const auto* Node = As<TPDFDictionary>(Current->Obj());
    if (Node == nullptr || !Visited.insert(Node).second) break;
    const auto* ParentRef = As<TPDFIndRef>(Node->FindValueByKeyName("Parent", false));
    const auto* Parent = ParentRef != nullptr ? As<TPDFDictionary>(ParentRef->Obj()) : nullptr;
    const auto* Kids = Parent != nullptr ? As<TPDFArray>(Parent->FindValueByKeyName("Kids", true)) : nullptr;
    if (Kids == nullptr) break;
    for (int32_t I = 0; I < Kids->Count(); ++I) {
      TPDFObject* Item = Kids->GetItem(I);
      if (SameNumbers(As<TPDFIndRef>(Item), Current->ObjNum, Current->GenNum)) break;
      const auto* Kid = As<TPDFDictionary>(Kids->GetItemFollowed(I));
      if (Kid == nullptr) continue;
      const std::string Type = Kid->DictType();
      if (Type == "Page") {
        ++Before;
      } else if (Type == "Pages") {
        // The stored /Count stands in for a walk through the subtree.
        if (const auto* Count = As<TPDFNumeric>(Kid->FindValueByKeyName("Count", true))) Before += Count->AsInteger();
      }
    }
    Current = ParentRef;
  }
  // The sum is kept in 64 bits because several large counts from a file can exceed the 32-bit
  // result.
  return static_cast<int32_t>(std::clamp<int64_t>(Before, INT32_MIN, INT32_MAX));
}

// The value nearest to the page wins: a /Rotate on the page itself hides one on the nodes above
// it. Null means that no node up to the root has the key.
TPDFObject* TPDFDocument::GetPageInheritedValue(TPDFDictionary* Start, const std::string& Key) {
  std::unordered_set<const TPDFDictionary*> Visited;
  for (const TPDFDictionary* Node = Start; Node != nullptr && Visited.insert(Node).second;) {
    if (TPDFObject* Value = Node->FindValueByKeyName(Key, true)) return Value;
    Node = As<TPDFDictionary>(Node->FindValueByKeyName("Parent", true));
  }
  return nullptr;
}

// Returns the stored angle without bringing it into 0 to 270, so -90 or 450 come back as they are.
int32_t TPDFDocument::PageRotation() {
  if (FPageTree == nullptr) return 0;
  const auto* Rotate = As<TPDFNumeric>(GetPageInheritedValue(FPageTree->ThisPage(), "Rotate"));
  return Rotate != nullptr ? Rotate->AsInteger() : 0;
}

// Sets the angle outright and does not add to the present one. Multiples of 90 are accepted,
// including 0 and negative ones, so -90 passes and 45 fails. The entry goes on the page itself,
// where it overrides an inherited angle without touching other pages.
bool TPDFDocument::RotatePage(int32_t PageRotation) {
  if (PageRotation % 90 != 0 || FPageTree == nullptr) return false;
  TPDFDictionary* Page = FPageTree->ThisPage();
  if (Page == nullptr) return false;
  try {
    Page->PurgeKey("Rotate");
    Page->Add("Rotate", FStructure->NewNumeric(PageRotation));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TPDFDocument::BalancePageTree() {
  if (FPageTree == nullptr) return;
  // Each page once, in page order, from one walk: never one lookup per
  // number /Count claims.
  const std::vector<TPDFIndRef*> Pages = FPageTree->PageRefsInOrder();
  // The balancer has no access to the document, so these two callbacks register the nodes it
  // creates and resolve references for it.
  TWskTreeBalancer Balancer;
  Balancer.Structure = FStructure.get();
  Balancer.OnNewIndObj = [this](const void*, int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj) {
    RegisterNewIndObj(ObjNum, GenNum, Obj);
  };
  Balancer.OnIndObjLookup = [this](const void*, int32_t ObjNum, int32_t GenNum, TPDFObject*& Obj) {
    LookupIndObj(ObjNum, GenNum, Obj);
  };
  TPDFIndRef* Root = Balancer.Balance(Pages, 10);
  // Without pages the catalog keeps what it had.
  if (Root == nullptr) return;
  GetRootDict()->Add("Pages", Root);
  // The selected page number is read before the tree is bound anew and set again afterwards. It
  // still means the same page because balancing keeps the page order.
  const int32_t Selected = FPageTree->Page();
  BindPageTree(GetPagesDict());
  FPageTree->SetPage(Selected);
}

// Gives pages their own copies of content streams that are used more than once, so that editing
// one page does not alter another. The first pass finds the shared streams and the second replaces
// each use. Returns false, with nothing changed, if no stream is shared.
bool TPDFDocument::RemoveSharedLayers() {
  // Walks the pages once each, in tree order.
  auto ForEachPage = [this](auto&& Visit) {
    std::unordered_set<const TPDFDictionary*> Seen;
    for (TPDFDictionary* Page = FirstPage(); Page != nullptr && Seen.insert(Page).second; Page = NextPage(Page))
      Visit(Page);
  };
  std::set<int32_t> Noted;
  std::map<int32_t, std::string> Shared;
  auto Count = [&](const TPDFIndRef* Ref) {
    // The first sighting of a number only notes it. The second gets past this test and stores the
    // decoded data; later ones stop at Shared. A stream listed twice on the same page counts as
    // shared too.
    if (Ref == nullptr || Noted.insert(Ref->ObjNum).second || Shared.count(Ref->ObjNum) != 0) return;
    const auto* Stream = As<TPDFStream>(Ref->Obj());
    Shared[Ref->ObjNum] = Stream != nullptr ? Stream->GetDecodedStream() : std::string();
  };
  ForEachPage([&](TPDFDictionary* Page) {
    const TPageContents Contents = ContentsOf(Page);
    if (Contents.Single != nullptr) Count(Contents.Single);
    if (Contents.Array != nullptr) {
      for (TPDFObject* Item : Contents.Array->Items()) Count(As<TPDFIndRef>(Item));
    }
  });
  if (Shared.empty()) return false;

  // Null tells the caller to leave the reference as it is. Otherwise each call makes a new
  // compressed stream from the data kept by the first pass.
  auto OwnCopy = [&](const TPDFIndRef* Ref) -> TPDFIndRef* {
    if (Ref == nullptr) return nullptr;
    const auto It = Shared.find(Ref->ObjNum);
    if (It == Shared.end()) return nullptr;
    TPDFStream* Stream = FStructure->NewStream(std::string(), false);
    Stream->SetTo(It->second, true);
    return NewObjRef(Stream);
  };
  ForEachPage([&](TPDFDictionary* Page) {
    const TPageContents Contents = ContentsOf(Page);
    if (Contents.Single != nullptr) {
      if (TPDFIndRef* Copy = OwnCopy(Contents.Single)) {
        Page->DeleteEntryByKeyName("Contents");
        Page->Add("Contents", Copy);
      }
    }
    if (Contents.Array != nullptr) {
      // Each copy takes the slot of the reference it replaces. The order must hold because the
      // streams of a page are read one after another as a single sequence of operators.
      for (int32_t I = 0; I < Contents.Array->Count(); ++I) {
        if (TPDFIndRef* Copy = OwnCopy(As<TPDFIndRef>(Contents.Array->GetItem(I))))
          Contents.Array->ReplaceNoKill(I, Copy);
      }
    }
  });
  return true;
}
