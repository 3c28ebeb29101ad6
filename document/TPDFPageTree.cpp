/*
 * Finds pages by number in a PDF page tree, selects one of them, and edits its boxes, annotations
 * and content streams. A flat tree is read by index; a nested one is descended by /Count as long
 * as each node entered has a count that fits its kids. When a count does not fit, FNumberByWalk
 * switches lookup, page list and reverse map together to numbers from a full walk. SetPage finds
 * the dictionary, attaches the annotations, turns /Contents into an array and loads its last
 * stream into the painter, whose changes are written back to stream FLayer. The caches describe
 * the tree as it stood, so a change to the tree must be followed by ForgetPages.
 */
#include "document/TPDFPageTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

#include "document/TPDFPainter.h"
#include "interactive/TPDFAnnots.h"
#include "syntax/filters/Flate.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFScratchSpan.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/trees/TPDFRectangle.h"

namespace {

constexpr double kDefaultWidth = 612.0;
constexpr double kDefaultHeight = 792.0;

// A /Kids entry's node kind: a dictionary without /Type that has /Kids is an
// inner node.
std::string NodeType(const TPDFDictionary* Node) {
  // A /Type that is present is taken at its word, so a node marked Page stays a page even with
  // /Kids. A dictionary with neither key gives an empty string and is numbered as nothing.
  std::string Type = Node->DictType();
  if (Type.empty() && Node->FindValueByKeyName("Kids", false) != nullptr) Type = "Pages";
  return Type;
}

// An inner node's /Count, 0 when it is not a number.
int64_t NodeCount(const TPDFDictionary* Node) {
  const auto* Count = As<TPDFNumeric>(Node->FindValueByKeyName("Count", true));
  return Count != nullptr ? Count->AsInteger() : 0;
}

// Asks for a /Kids that resolves to an array, while NodeType is content with the bare key. A node
// can therefore be of type Pages and still have nothing to enter.
bool HasKids(const TPDFDictionary* Node) { return As<TPDFArray>(Node->FindValueByKeyName("Kids", true)) != nullptr; }

// A /Count read in 64 bits; INT64_MAX for a number no 64-bit integer holds.
int64_t WideCount(const TPDFNumeric* Count) {
  // 9e18 lies below 2^63, about 9.22e18, so the conversion cannot overflow. A value such as -1e19
  // gives INT64_MAX too, which both callers turn down by range just the same.
  return std::fabs(Count->AsDouble()) <= 9e18 ? Count->AsInt64() : std::numeric_limits<int64_t>::max();
}

// A node's /Count when it can be a number of pages (0 when absent or not a
// number), -1 when it cannot: negative, or past what a page number holds.
int64_t UsableCount(const TPDFDictionary* Node) {
  const auto* Count = As<TPDFNumeric>(Node->FindValueByKeyName("Count", true));
  if (Count == nullptr) return 0;
  const int64_t Value = WideCount(Count);
  // The limit is that of an int32_t page number: 2147483647 passes, 2147483648 gives -1.
  return Value >= 0 && Value <= std::numeric_limits<int32_t>::max() ? Value : -1;
}

// Differs from the -1 of an impossible claim, but is negative as well, so callers must test for it
// first.
constexpr int64_t kMissingKid = -2;

// The pages a /Kids entry claims to hold: 1 for a page, a node's /Count; -1
// when that claim cannot hold; kMissingKid for a kid that is no dictionary
// (a placeholder page may come to stand for it). Only inner nodes stay read.
int64_t KidClaim(TPDFStructure& Arena, const TPDFIndRef* Ref) {
  TPDFScratchSpan Peek(Arena);
  const auto* Node = As<TPDFDictionary>(Ref->Obj());
  if (Node == nullptr) {
    Peek.Release();
    return kMissingKid;
  }
  // Copied into a string of its own, because Node must not be used after the release below.
  const std::string Type = NodeType(Node);
  if (Type != "Pages") {
    Peek.Release();
    return Type == "Page" ? 1 : 0;
  }
  const int64_t Claim = UsableCount(Node);
  // Pages claimed without a /Kids array to hold them cannot exist. A node with /Count 0 and no
  // /Kids is consistent and claims 0.
  return Claim > 0 && !HasKids(Node) ? -1 : Claim;
}

// The mark is looked up without following references, so it has to be stored directly as a name,
// the way NewLayerStream writes it.
bool HasLayerMark(const TPDFStream* Stream) {
  const auto* Mark = As<TPDFName>(Stream->Dictionary()->FindValueByKeyName(TPDFPageTree::kLayerMarkKey, false));
  return Mark != nullptr && Mark->Name() == TPDFPageTree::kLayerMarkName;
}

}  // namespace

TPDFPageTree::TPDFPageTree(TPDFDictionary* APages, TPDFFontList* AIncludedFonts)
    : FPainter(std::make_unique<TPDFPainter>()), FIncludedFonts(AIncludedFonts), FAnnots(std::make_unique<TPDFAnnots>()) {
  // Both callbacks capture this, so they hold only while the object stays at its address. They are
  // set before SetPage, which already loads the painter and attaches annotations.
  FPainter->OnChange = [this](TPDFPainter*) { PainterChange(); };
  FAnnots->OnFindPage = [this](TPDFIndRef* PageRef) { return FindPage(PageRef); };
  if (APages != nullptr) {
    FStructure = APages->Owner();
    FPagesDict = APages;
    SetPage(1);
  }
  // SetUpLayers sets this as well, but it does not run when there is no tree or no first page.
  FPainter->PDFPrecNum = FStructure != nullptr ? FStructure->PDFPrecNum : 4;
}

TPDFPageTree::~TPDFPageTree() {
  // Reset by hand so that both go while the other members still exist: the painter's OnChange
  // writes into FPageContent.
  FPainter.reset();
  FAnnots.reset();
}

TPDFObject* TPDFPageTree::Resolve(TPDFObject* Obj) const {
  if (const auto* Ref = As<TPDFIndRef>(Obj)) return Ref->Obj();
  return Obj;
}

// ---- Pages and selection ------------------------------------------------------

int32_t TPDFPageTree::GetPageCount() {
  // The root's claim is returned even in walk mode if it fits a page number, so it can exceed the
  // pages that the walk finds. WalkedPage therefore checks its own bounds.
  if (FPagesDict == nullptr) return 0;
  int32_t Count = 0;
  if (const auto* Number = As<TPDFNumeric>(FPagesDict->FindValueByKeyName("Count", true))) {
    const int64_t Claimed = WideCount(Number);
    if (Claimed >= std::numeric_limits<int32_t>::min() && Claimed <= std::numeric_limits<int32_t>::max()) {
      Count = std::max(static_cast<int32_t>(Claimed), 0);
    } else {
      // No tree holds that many pages: count those it does hold.
      if (!FNumberByWalk) NumberByWalk();
      // Returns at once when the walk is already built, so asking for the count again costs
      // nothing more.
      WalkPages();
      Count = static_cast<int32_t>(FWalked.size());
    }
  }
  // With a count of 5, entries from page 6 up are dropped. SelectPageDict falls back to FPage
  // without a range check and could otherwise be handed such an entry.
  FKnownPages.erase(FKnownPages.upper_bound(Count), FKnownPages.end());
  return Count;
}

// /Contents alone is enough, so a page without /Type still counts in a flat tree. The descent in
// FindPageInKids is stricter and goes by NodeType.
bool TPDFPageTree::IsFlatPage(const TPDFDictionary* Dict) {
  return Dict->DictType() == "Page" || Dict->FindValueByKeyName("Contents", false) != nullptr;
}

// Besides returning the dictionary, this records where the page was found in FPagePointerArray,
// FPagePointer, PageObjNum, PageGenNum and FParentNode. GetPageRef relies on that, so a lookup
// made only for its answer still moves this state.
TPDFDictionary* TPDFPageTree::GetPage(int32_t PageNum) {
  const int32_t Count = GetPageCount();
  if (PageNum < 1 || PageNum > Count) return nullptr;
  // Pages listed directly by the root have it as parent; the descent and the walk overwrite this
  // when they go deeper. A placeholder takes its /Parent from here.
  FParentNode = FPagesDict;
  FPlaceholderMade = false;
  TPDFDictionary* Result = nullptr;
  if (auto* Kids = As<TPDFArray>(FPagesDict->FindValueByKeyName("Kids", true))) {
    auto* Ref = As<TPDFIndRef>(Kids->GetItem(PageNum - 1));
    if (FNumberByWalk) {
      Result = WalkedPage(PageNum);
    } else if (Kids->Count() == Count && Ref != nullptr) {
      // A flat tree: the page sits at its index.
      FPagePointerArray = Kids;
      FPagePointer = Ref;
      PageObjNum = Ref->ObjNum;
      PageGenNum = Ref->GenNum;
      TPDFObject* Target = Ref->Obj();
      // A target that is neither a dictionary nor an array leaves Result null: no placeholder is
      // made on this path, and PagesByNumber gives such an entry no number either.
      if (auto* Dict = As<TPDFDictionary>(Target)) {
        if (!IsFlatPage(Dict))
          Result = FindPageInKids(Kids, PageNum);
        else
          Result = Dict;
      } else if (auto* Array = As<TPDFArray>(Target)) {
        // The array is numbered from 1 on its own: if entry 3 points to an array, page 3 is the
        // third page inside that array. PagesByNumber repeats this rule in Note.
        Result = FindPageInKids(Array, PageNum);
      }
    } else if (CountsHold(FPagesDict, Kids)) {
      // Only the root's count has been checked so far; FindPageInKids checks each node below it
      // before entering.
      Result = FindPageInKids(Kids, PageNum);
    } else {
      NumberByWalk();
      Result = WalkedPage(PageNum);
    }
  }
  // A placeholder made during this lookup shifts the pages behind it, so the number just used may
  // belong to another page next time and is not remembered.
  if (Result != nullptr && !FPlaceholderMade) {
    FKnownPages[PageNum] = Result;
    // The log tells ReleasingScratch which entries may point to objects read inside the scratch
    // span.
    if (FLogKnown) FKnownSince.push_back(PageNum);
  } else
    FKnownPages.erase(PageNum);
  return Result;
}

// Descends one path: /Count picks the subtree that holds the page, and the
// walk never goes back up, so each node on the way is entered once.
TPDFDictionary* TPDFPageTree::FindPageInKids(TPDFArray* Kids, int32_t PageNum) {
  // Starts with the root, so that a kid pointing back to it is refused like any other cycle.
  std::unordered_set<const TPDFDictionary*> Path{FPagesDict};
  TPDFDictionary* Answer = nullptr;
  TPDFIndRef* AnswerRef = nullptr;
  TPDFArray* AnswerArray = nullptr;
  int64_t Counter = 0;
  for (TPDFArray* Current = Kids; Current != nullptr;) {
    TPDFArray* Next = nullptr;
    for (int32_t I = 0; I < Current->Count() && Next == nullptr; ++I) {
      auto* Ref = As<TPDFIndRef>(Current->GetItem(I));
      if (Ref == nullptr) continue;
      FPagePointerArray = Current;
      FPagePointer = Ref;
      PageObjNum = Ref->ObjNum;
      PageGenNum = Ref->GenNum;
      auto* Node = As<TPDFDictionary>(Ref->Obj());
      if (Node == nullptr) {
        // A placeholder is a fallback and does not raise Counter: the scan goes on, and a real
        // page that reaches PageNum is returned instead. If none does, the last placeholder made
        // is the answer.
        TPDFDictionary* Placeholder = MakePlaceholderPage();
        if (Placeholder == nullptr) continue;
        // MakePlaceholderPage has just stored the new object's numbers in PageObjNum and
        // PageGenNum. FPagePointer has to move to the new reference, since the old one leaves the
        // array here.
        auto* NewRef = FStructure->NewIndirectRef(PageObjNum, PageGenNum);
        Current->Replace(I, NewRef);
        FPagePointer = NewRef;
        Answer = Placeholder;
        AnswerRef = NewRef;
        AnswerArray = Current;
        continue;
      }
      const std::string Type = NodeType(Node);
      if (Type == "Pages") {
        const int64_t N = NodeCount(Node);
        // With Counter 10 and N 5 the node holds pages 11 to 15. Page 16 steps over it and Counter
        // becomes 15; page 15 goes on into it.
        if (PageNum > Counter + N) {
          Counter += N;
          continue;
        }
        auto* NodeKids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true));
        // A node without kids or already on the path is passed over without adding its count.
        // NumberPages does the same, which keeps both numberings equal.
        if (NodeKids == nullptr || !Path.insert(Node).second) continue;
        if (!CountsHold(Node, NodeKids)) {
          // Counter rests on claims that are now in doubt, so the search is not resumed here but
          // answered from the walk, which starts again at the root.
          NumberByWalk();
          return WalkedPage(PageNum);
        }
        // Set before the descent, because a placeholder made among these kids names this node as
        // its /Parent.
        FParentNode = Node;
        Next = NodeKids;
      } else if (Type == "Page") {
        // Returns with FPagePointer and the object numbers still set to this very entry, so
        // nothing needs to be restored.
        if (Counter + 1 == PageNum) return Node;
        ++Counter;
      }
    }
    Current = Next;
  }
  // The placeholder answers: its entry, not the last one visited, names the page.
  if (AnswerRef != nullptr) {
    FPagePointerArray = AnswerArray;
    FPagePointer = AnswerRef;
    PageObjNum = AnswerRef->ObjNum;
    PageGenNum = AnswerRef->GenNum;
  }
  return Answer;
}

// Stands in for a kid that does not resolve to a dictionary; registered, so
// later lookups find it as an ordinary page.
TPDFDictionary* TPDFPageTree::MakePlaceholderPage() {
  // Without the handler the page could get no object number, and the /Kids entry would have
  // nothing to refer to.
  if (FStructure == nullptr || !FStructure->OnNewIndObj) return nullptr;
  TPDFDictionary* Page = FStructure->NewDictionary();
  Page->Add("Type", FStructure->NewCommonName("Page"));
  const int32_t ParentNum = FParentNode != nullptr ? FParentNode->IndObjNum() : 0;
  const int32_t ParentGen = FParentNode != nullptr ? FParentNode->IndGenNum() : 0;
  Page->Add("Parent", FStructure->NewIndirectRef(ParentNum, ParentGen));
  Page->Add("Resources", FStructure->NewDictionary());
  Page->Add("MediaBox", FStructure->NewDoubleArray({0, 0, kDefaultWidth, kDefaultHeight}));
  Page->Add("CropBox", FStructure->NewDoubleArray({0, 0, kDefaultWidth, kDefaultHeight}));
  Page->Add("Rotate", FStructure->NewNumeric(0));
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  FStructure->OnNewIndObj(this, ObjNum, GenNum, Page);
  PageObjNum = ObjNum;
  PageGenNum = GenNum;
  // Page numbers behind this kid have moved: the placeholder counts from now on.
  FKnownPages.clear();
  // Tells GetPage, further up the call chain, not to store the answer in the cache that was just
  // cleared.
  FPlaceholderMade = true;
  FPageNumbers.clear();
  FPagesWithKids.clear();
  FPageNumbersBuilt = false;
  // The missing kid now claims one page, so counts have to be checked anew. This also leaves walk
  // mode, and the next lookup tries the counts again.
  ForgetWalk();
  return Page;
}

// Compares a node's /Count with what its direct kids claim. Deeper levels are not looked at here:
// they are checked when the descent reaches them.
bool TPDFPageTree::CountsHold(const TPDFDictionary* Node, const TPDFArray* Kids) {
  // Only success is remembered. Callers answer a failure with NumberByWalk, after which the counts
  // are not consulted again until ForgetWalk.
  if (FCountsChecked.count(Node) != 0) return true;
  const int64_t Count = UsableCount(Node);
  if (Count < 0) return false;
  int64_t Claimed = 0;
  int64_t Missing = 0;
  // Claims are never negative at this point, so once the sum passes Count it cannot come back and
  // the remaining kids need not be read.
  for (int32_t I = 0; I < Kids->Count() && Claimed <= Count; ++I) {
    const auto* Ref = As<TPDFIndRef>(Kids->GetItem(I));
    if (Ref == nullptr) continue;
    const int64_t Claim = KidClaim(*FStructure, Ref);
    if (Claim == kMissingKid)
      ++Missing;
    else if (Claim < 0)
      return false;
    else
      Claimed += Claim;
  }
  // Missing kids may or may not have been counted by whoever wrote the file. With 4 pages claimed
  // and one kid missing, a /Count of 4 or 5 holds, while 3 or 6 does not.
  if (Count < Claimed || Count > Claimed + Missing) return false;
  FCountsChecked.insert(Node);
  if (FLogKnown) FCheckedSince.push_back(Node);
  return true;
}

// Each inner node is entered once, whatever its /Count says, so a cyclic or
// shared subtree ends the walk.
void TPDFPageTree::WalkPages() {
  if (FWalkBuilt) return;
  // Set before the early return, so a tree without kids is also remembered as walked.
  FWalkBuilt = true;
  // A walk made inside a scratch span may hold arrays and nodes that are released with it;
  // ReleasingScratch reads this flag to drop it.
  FWalkBuiltInSpan = FLogKnown;
  FWalked.clear();
  FWalkedWithKids.clear();
  TPDFArray* RootKids = KidsArray();
  if (RootKids == nullptr || FStructure == nullptr) return;
  // One inner node in progress: its kids, the node itself as parent of the pages found there, and
  // the next entry to read.
  struct TFrame {
    TPDFArray* Kids;
    TPDFDictionary* Node;
    int32_t Index;
  };
  std::unordered_set<const TPDFDictionary*> Entered{FPagesDict};
  std::vector<TFrame> Stack{{RootKids, FPagesDict, 0}};
  while (!Stack.empty()) {
    TFrame& Frame = Stack.back();
    if (Frame.Index >= Frame.Kids->Count()) {
      Stack.pop_back();
      continue;
    }
    // Advanced before anything is pushed, because push_back may move the frames and leave this
    // reference dangling.
    const int32_t Index = Frame.Index++;
    auto* Ref = As<TPDFIndRef>(Frame.Kids->GetItem(Index));
    if (Ref == nullptr) continue;
    TPDFScratchSpan Peek(*FStructure);
    auto* Node = As<TPDFDictionary>(Ref->Obj());
    const std::string Type = Node != nullptr ? NodeType(Node) : std::string();
    if (Type != "Pages") {
      if (Type == "Page") {
        if (HasKids(Node)) FWalkedWithKids.insert(TPDFIndRef::NumbersKey(Ref->ObjNum, Ref->GenNum));
        // Records the entry's place and not the page dictionary, which is released just below.
        // WalkedPage reads the page again through that place.
        FWalked.push_back({Frame.Kids, Index, Frame.Node});
      }
      Peek.Release();
      continue;
    }
    auto* NodeKids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true));
    // Pushed and continued at once, so the pages of this node come before those of its later
    // siblings, which is the order of the document.
    if (NodeKids != nullptr && Entered.insert(Node).second) Stack.push_back({NodeKids, Node, 0});
  }
}

// Drops what was derived from /Count, since those numbers may differ from the walk's. A walk
// already made is kept, and the mode lasts until ForgetWalk.
void TPDFPageTree::NumberByWalk() {
  FNumberByWalk = true;
  FKnownPages.clear();
  FPageNumbers.clear();
  FPagesWithKids.clear();
  FPageNumbersBuilt = false;
}

TPDFDictionary* TPDFPageTree::WalkedPage(int32_t PageNum) {
  WalkPages();
  // If /Count says 10 and the walk found 7, pages 8 to 10 pass the check in GetPage and end here
  // with nullptr.
  if (PageNum < 1 || static_cast<size_t>(PageNum) > FWalked.size()) return nullptr;
  const TWalkedPage& Walked = FWalked[static_cast<size_t>(PageNum - 1)];
  auto* Ref = As<TPDFIndRef>(Walked.Kids->GetItem(Walked.Index));
  if (Ref == nullptr) return nullptr;
  FPagePointerArray = Walked.Kids;
  FPagePointer = Ref;
  PageObjNum = Ref->ObjNum;
  PageGenNum = Ref->GenNum;
  FParentNode = Walked.Parent;
  return As<TPDFDictionary>(Ref->Obj());
}

// Clears the checked counts and the walk mode along with the walk. ReleasingScratch has to save
// the mode around this call.
void TPDFPageTree::ForgetWalk() {
  FWalkBuilt = false;
  FWalked.clear();
  FWalkedWithKids.clear();
  FCountsChecked.clear();
  FNumberByWalk = false;
}

// The stream is neither registered nor listed on the page yet; callers do both, passing it through
// RegisterStream into /Contents.
TPDFStream* TPDFPageTree::NewLayerStream(bool Marked) {
  TPDFStream* Stream = FStructure->NewStream(std::string(), false);
  if (Marked) Stream->Dictionary()->Add(kLayerMarkKey, FStructure->NewName(kLayerMarkName));
  return Stream;
}

// PDF requires streams to be indirect objects, so /Contents receives the reference made here and
// not the stream itself.
TPDFIndRef* TPDFPageTree::RegisterStream(TPDFStream* Stream) {
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  if (FStructure->OnNewIndObj) FStructure->OnNewIndObj(this, ObjNum, GenNum, Stream);
  return FStructure->NewIndirectRef(ObjNum, GenNum);
}

// OnPageAccess is called even when no page could be selected, so its handler must accept a null
// dictionary.
void TPDFPageTree::SetPage(int32_t Value) {
  if (SelectPageDict(Value)) SetUpLayers();
  if (OnPageAccess) OnPageAccess(FPageDict);
}

// Selects the page and its annotations without loading any content: apart from the case below,
// FCanDraw stays false and FPageContent empty until SetPage.
void TPDFPageTree::ViewPageAnnotations(int32_t Value) {
  if (SelectPageDict(Value)) {
    // Setting up the layers touches no annotation unless /Contents names
    // the very array /Annots names: only then are they set up here too.
    const auto* Annots = As<TPDFIndRef>(FPageDict->FindValueByKeyName("Annots", false));
    const auto* Contents = As<TPDFIndRef>(FPageDict->FindValueByKeyName("Contents", false));
    if (Annots != nullptr && Contents != nullptr && Annots->ObjNum == Contents->ObjNum) SetUpLayers();
  }
  if (OnPageAccess) OnPageAccess(FPageDict);
}

bool TPDFPageTree::SelectPageDict(int32_t Value) {
  GotPageWidth = false;
  GotPageHeight = false;
  FPageWidth = 0.0;
  FPageHeight = 0.0;
  // A number out of range reselects the current page: 99 in a document of ten pages keeps FPage.
  const int32_t N = Value >= 1 && Value <= GetPageCount() ? Value : FPage;
  FCanDraw = false;
  const auto Known = FKnownPages.find(N);
  FPageDict = Known != FKnownPages.end() && Known->second != nullptr ? Known->second : GetPage(N);
  if (FPageDict == nullptr) return false;
  // Stored only after a dictionary was found, so a failed lookup leaves the current page number
  // unchanged.
  FPage = N;
  FPageContent.clear();
  if (auto* Annots = As<TPDFArray>(FPageDict->FindValueByKeyName("Annots", true)))
    FAnnots->Attach(Annots);
  else
    FAnnots->Clear();
  return true;
}

// Brings /Contents into the form that the layer methods expect: an array whose last entry is a
// stream to draw on. This changes the page dictionary, so merely selecting a page can modify the
// document.
void TPDFPageTree::SetUpLayers() {
  TPDFArray* Contents = nullptr;
  TPDFObject* Stored = FPageDict->FindValueByKeyName("Contents", false);
  if (Stored == nullptr) {
    Contents = FStructure->NewArray();
    FPageDict->Add("Contents", Contents);
    Contents->Add(RegisterStream(NewLayerStream(true)));
  } else if (auto* Ref = As<TPDFIndRef>(Stored)) {
    Contents = As<TPDFArray>(Ref->Obj());
    // The reference names a single stream, or nothing usable. It becomes the first entry of a new
    // array, so that further layers can follow it.
    if (Contents == nullptr) {
      Contents = FStructure->NewArray();
      Contents->Add(Ref);
      FPageDict->DeleteEntryByKeyName("Contents");
      FPageDict->Add("Contents", Contents);
    }
  } else {
    // Anything but an array gives null here; the page then has no layers and nothing is loaded for
    // drawing.
    Contents = As<TPDFArray>(Stored);
  }

  if (Contents != nullptr) {
    const auto* Last = As<TPDFStream>(Resolve(Contents->GetItem(Contents->Count() - 1)));
    // A new layer is needed when the last entry is no stream, or when it lacks the mark and
    // FUseUnsafeLayers does not permit drawing into it.
    bool Append = Last == nullptr || (!FUseUnsafeLayers && !HasLayerMark(Last));
    if (!Append)
      Append = static_cast<int64_t>(Last->Stream().size()) > kMaxReusedLayerSize && !LayersCombined;
    if (Append) Contents->Add(RegisterStream(NewLayerStream(true)));

    FPageContent.reserve(static_cast<size_t>(Contents->Count()));
    for (int32_t I = 0; I < Contents->Count(); ++I) {
      auto* Layer = As<TPDFStream>(Resolve(Contents->GetItem(I)));
      // An entry that is no stream is replaced and not skipped: FPageContent must match the
      // /Contents array index for index, because moving and deleting layers use one position for
      // both.
      if (Layer == nullptr) {
        Layer = NewLayerStream(false);
        Contents->Replace(I, RegisterStream(Layer));
      }
      FPageContent.push_back(Layer);
    }
    FPainter->PDFPrecNum = FStructure->PDFPrecNum;
    // There is at least one entry to load, since an array without a usable last stream had a layer
    // appended above.
    LoadPainter(FPageContent.back()->GetDecodedStream());
    // The last stream was loaded, so it must also be the current layer: PainterChange writes to
    // whichever stream FLayer names.
    FLayer = GetLayerCount();
  }
}

void TPDFPageTree::LoadPainter(const std::string& Text) {
  FCanDraw = true;
  // Detached while the painter is cleared, or a change reported by Clear would store the emptied
  // text in the current layer's stream.
  FPainter->OnChange = nullptr;
  FPainter->Clear();
  FPainter->OnChange = [this](TPDFPainter*) { PainterChange(); };
  FPainter->SetSource(Text);
}

void TPDFPageTree::PainterChange() {
  // FLayer counts from 1. At 0, as after ReleasingScratch drops the selection, a change in the
  // painter has no stream to go to and is ignored.
  if (FLayer >= 1 && FLayer <= GetLayerCount())
    FPageContent[static_cast<size_t>(FLayer - 1)]->SetTo(FPainter->Source(), false);
}

// Answers from the position in /Kids when the tree is flat, so a match at index 2 is page 3, and
// otherwise asks OnFindPage. The result is 0 when neither knows the reference.
int32_t TPDFPageTree::FindPage(TPDFIndRef* PageRef) {
  if (PageRef == nullptr) return 0;
  const TPDFArray* Kids = KidsArray();
  if (Kids == nullptr) return 0;
  if (Kids->Count() == GetPageCount()) {
    for (int32_t I = 0; I < Kids->Count(); ++I) {
      const auto* Ref = As<TPDFIndRef>(Kids->GetItem(I));
      if (Ref != nullptr && Ref->ObjNum == PageRef->ObjNum && Ref->GenNum == PageRef->GenNum) return I + 1;
    }
  }
  return OnFindPage ? OnFindPage(PageRef) : 0;
}

// A page without an object number cannot be referred to and gives nullptr.
TPDFIndRef* TPDFPageTree::PageRef() {
  if (FPageDict == nullptr || !FPageDict->IsIndirect()) return nullptr;
  return FStructure->NewIndirectRef(FPageDict->IndObjNum(), FPageDict->IndGenNum());
}

// Returns the very entry of the /Kids array and not a new reference. The second GetPage puts the
// lookup state back on the selected page, which is why FPagePointer is taken before it.
TPDFIndRef* TPDFPageTree::GetPageRef(int32_t PageNumber) {
  const int32_t Remembered = FPage;
  TPDFIndRef* Taken = GetPage(PageNumber) != nullptr ? FPagePointer : nullptr;
  GetPage(Remembered);
  return Taken;
}

TPDFIndRef* TPDFPageTree::CreatePageRef(int32_t PageNum) {
  TPDFDictionary* Page = nullptr;
  // An exception raised while the page is read becomes the same nullptr as a page that does not
  // exist.
  try {
    Page = GetPage(PageNum);
  } catch (...) {
    return nullptr;
  }
  if (Page == nullptr) return nullptr;
  return FStructure->NewIndirectRef(Page->IndObjNum(), Page->IndGenNum());
}

TPDFArray* TPDFPageTree::KidsArray() const {
  return FPagesDict != nullptr ? As<TPDFArray>(FPagesDict->FindValueByKeyName("Kids", true)) : nullptr;
}

// Drops everything learned about the tree but keeps the selected page, its layers and its
// annotations.
void TPDFPageTree::ForgetPages() {
  FKnownPages.clear();
  FPageNumbers.clear();
  FPagesWithKids.clear();
  FPageNumbersBuilt = false;
  ForgetWalk();
}

// Starts logging what the lookups cache from now on. ReleasingScratch works from these two lists,
// and ScratchEnded empties them and stops the log.
void TPDFPageTree::ScratchBegun() {
  FKnownSince.clear();
  FCheckedSince.clear();
  FLogKnown = true;
}

// The other pointers into a span can be dropped or reset, but the root cannot be replaced: if it
// was read inside the span, the release is refused.
bool TPDFPageTree::CanReleaseScratch() { return FStructure == nullptr || !FStructure->IsScratch(FPagesDict); }

void TPDFPageTree::ReleasingScratch() {
  if (FStructure == nullptr) return;
  // A logged page may have been erased or replaced since, so the entry is looked up and tested
  // again. FPageNumbers and FPagesWithKids hold numbers, not pointers, and need no care here.
  for (const int32_t Number : FKnownSince) {
    const auto It = FKnownPages.find(Number);
    if (It != FKnownPages.end() && FStructure->IsScratch(It->second)) FKnownPages.erase(It);
  }
  const auto InSpan = [this](const TPDFObject* Obj) { return FStructure->IsScratch(Obj); };
  // Dictionary, annotations and layers describe one page, so if any of them is about to go, the
  // whole selection is dropped.
  if (InSpan(FPageDict) || InSpan(FAnnots->Annots()) ||
      std::any_of(FPageContent.begin(), FPageContent.end(), InSpan)) {
    // The page stays the current number, with nothing selected on it.
    FPageDict = nullptr;
    FPageContent.clear();
    FAnnots->Clear();
    FLayer = 0;
    FCanDraw = false;
  }
  if (InSpan(FPagePointer) || InSpan(FPagePointerArray)) {
    FPagePointer = nullptr;
    FPagePointerArray = nullptr;
  }
  // The root is a sound fallback because CanReleaseScratch has ruled out that it belongs to the
  // span.
  if (InSpan(FParentNode)) FParentNode = FPagesDict;
  // Checked nodes are known by address. An entry left behind could match a different node read
  // later into the same memory, and its count would then go unchecked.
  for (const TPDFDictionary* Node : FCheckedSince)
    if (FStructure->IsScratch(Node)) FCountsChecked.erase(Node);
  // A walk made inside the span goes with it; the tree is unchanged, so
  // whether its counts hold stays known.
  if (FWalkBuiltInSpan) {
    // ForgetWalk would also switch back to counting by /Count, so the mode is carried across it.
    const bool ByWalk = FNumberByWalk;
    ForgetWalk();
    FNumberByWalk = ByWalk;
  }
}

void TPDFPageTree::ScratchEnded() {
  FKnownSince.clear();
  FCheckedSince.clear();
  FLogKnown = false;
}

void TPDFPageTree::Decrypt() {
  if (OnDecrypt) OnDecrypt(PageObjNum, PageGenNum);
}

// ---- Page numbers of references ------------------------------------------------

namespace {

// Numbers rise along a walk unless a node claims a negative /Count; then the
// first entry found for a number is the one that counts.
void InPageOrder(TPDFPageTree::TNumberedPages& Pages) {
  const auto Rising = [](const auto& A, const auto& B) { return A.first < B.first; };
  const auto NotRising = [](const auto& A, const auto& B) { return A.first >= B.first; };
  // Equal neighbours count as disorder too, since duplicates must go. The binary search in
  // PagesByNumber depends on strictly rising numbers.
  if (std::adjacent_find(Pages.begin(), Pages.end(), NotRising) == Pages.end()) return;
  // Being stable, the sort keeps entries of one number in the order found. Numbers 1, 2, 2, 1 for
  // pages a, b, c, d become 1 for a and 2 for b.
  std::stable_sort(Pages.begin(), Pages.end(), Rising);
  Pages.erase(std::unique(Pages.begin(), Pages.end(), [](const auto& A, const auto& B) { return A.first == B.first; }),
              Pages.end());
}

// Numbers the pages below Kids as the lookup does, up to Hi: one walk with an
// explicit stack, each inner node entered once; a node met again is stepped
// over by its /Count (its pages already have smaller numbers), a node on the
// current path or without /Kids is passed over without counting.
// The numbers of pages whose dictionary has /Kids of its own go to WithKids.
// Hold is cleared when a node's /Count is not what its kids claim (as the
// lookup checks it): then these numbers are not the lookup's.
TPDFPageTree::TNumberedPages NumberPages(TPDFStructure& Arena, TPDFArray* Kids, const TPDFDictionary* Root,
                                         int64_t Hi, std::unordered_set<uint64_t>& WithKids, bool& Hold) {
  // One inner node in progress. Counter is the last number given out, Start its value on entry, so
  // their difference is what the kids have claimed; Hi is the last number this node may give out.
  struct TFrame {
    TPDFArray* Kids;
    const TPDFDictionary* Node;
    int32_t Index;
    int64_t Counter;
    int64_t Hi;
    int64_t Start;
    int64_t Missing;
  };
  TPDFPageTree::TNumberedPages Pages;
  std::unordered_set<const TPDFDictionary*> Entered{Root};
  std::unordered_set<const TPDFDictionary*> Path{Root};
  std::vector<TFrame> Stack{{Kids, Root, 0, 0, Hi, 0, 0}};
  while (!Stack.empty()) {
    TFrame& Frame = Stack.back();
    if (Frame.Index >= Frame.Kids->Count() && Frame.Counter < Frame.Hi) {
      const int64_t Count = UsableCount(Frame.Node);
      const int64_t Claimed = Frame.Counter - Frame.Start;
      // Reached when the kids ran out before Hi. With Start 4, Counter 7 and one missing kid, a
      // /Count of 3 or 4 agrees and a larger one clears Hold.
      if (Count < Claimed || Count > Claimed + Frame.Missing) Hold = false;
    }
    if (Frame.Index >= Frame.Kids->Count() || Frame.Counter >= Frame.Hi) {
      // Leaves the path but stays in Entered. That tells a node shared by two parents, which is
      // still counted, from a cycle, which is not.
      Path.erase(Frame.Node);
      Stack.pop_back();
      continue;
    }
    auto* Ref = As<TPDFIndRef>(Frame.Kids->GetItem(Frame.Index++));
    if (Ref == nullptr) continue;
    // Only inner nodes are kept: a page is looked at and let go, so that
    // numbering a large tree does not hold every page.
    TPDFScratchSpan Peek(Arena);
    const auto* Node = As<TPDFDictionary>(Ref->Obj());
    const std::string Type = Node != nullptr ? NodeType(Node) : std::string();
    if (Node == nullptr) ++Frame.Missing;
    if (Type == "Page" && HasKids(Node)) WithKids.insert(TPDFIndRef::NumbersKey(Ref->ObjNum, Ref->GenNum));
    // Type was copied and Ref belongs to the kids array read earlier, so both stay usable after
    // the release.
    if (Type != "Pages") Peek.Release();
    if (Type == "Page") {
      const int64_t Number = ++Frame.Counter;
      // A negative /Count can pull Counter below zero, so the lower bound is tested as well.
      if (Number >= 1 && Number <= Frame.Hi) Pages.emplace_back(Number, Ref);
    } else if (Type == "Pages") {
      const int64_t N = NodeCount(Node);
      auto* NodeKids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true));
      // The lookup would not trust such a node either: its count is impossible, or it claims pages
      // but offers no kids that can be entered.
      if (UsableCount(Node) < 0 || (N != 0 && (NodeKids == nullptr || Path.count(Node) != 0))) Hold = false;
      if (Path.count(Node) != 0) continue;
      if (NodeKids == nullptr) continue;
      const int64_t Start = Frame.Counter;
      // The parent moves on by the whole claim before the kids are read. With Counter 10, N 5 and
      // Hi 12 it goes to 15, while the child frame numbers from 11 and stops at 12.
      Frame.Counter += N;
      // A shared node met again has now been counted, but its pages keep the numbers from the
      // first visit.
      if (!Entered.insert(Node).second) continue;
      Path.insert(Node);
      Stack.push_back({NodeKids, Node, 0, Start, std::min(Frame.Hi, Start + N), Start, 0});
    }
  }
  InPageOrder(Pages);
  return Pages;
}

}  // namespace

TPDFPageTree::TNumberedPages TPDFPageTree::PagesByNumber() {
  // Cleared first because the routes below refill it as they read the pages; PageHasKids depends
  // on that by-product.
  FPagesWithKids.clear();
  TPDFArray* Kids = KidsArray();
  // Must come before FNumberByWalk is tested, since GetPageCount itself switches to the walk when
  // the root's claim is too large.
  const int32_t Count = GetPageCount();
  if (Kids == nullptr || Count < 1) return {};
  if (!FNumberByWalk && Kids->Count() != Count) {
    bool Hold = true;
    TNumberedPages Numbered = NumberPages(*FStructure, Kids, FPagesDict, Count, FPagesWithKids, Hold);
    if (Hold) return Numbered;
    // The numbers just made are thrown away, and the switch also clears the FPagesWithKids entries
    // gathered with them.
    NumberByWalk();
  }
  if (FNumberByWalk) {
    WalkPages();
    TNumberedPages Pages;
    // Limited to Count, beyond which GetPage answers nothing: a walk of 12 pages under a /Count of
    // 10 yields 10 entries.
    Pages.reserve(std::min(FWalked.size(), static_cast<size_t>(Count)));
    for (size_t I = 0; I < FWalked.size() && I < static_cast<size_t>(Count); ++I) {
      if (auto* Ref = As<TPDFIndRef>(FWalked[I].Kids->GetItem(FWalked[I].Index)))
        Pages.emplace_back(static_cast<int64_t>(I + 1), Ref);
    }
    FPagesWithKids = FWalkedWithKids;
    return Pages;
  }
  // A flat tree: entry n-1 is page n unless the lookup walks instead.
  TNumberedPages Pages;
  Pages.reserve(static_cast<size_t>(Count));
  // Numberings already made, by array: several entries of a flat tree may need the same array, and
  // each array is walked just once.
  std::map<const TPDFArray*, TNumberedPages> Walked;
  auto Note = [&](TPDFArray* Array, int64_t Number) {
    auto It = Walked.find(Array);
    if (It == Walked.end()) {
      // The lookup trusts a flat tree's entries; so do these numbers.
      bool Hold = true;
      It = Walked.emplace(Array, NumberPages(*FStructure, Array, FPagesDict, Count, FPagesWithKids, Hold)).first;
    }
    const TNumberedPages& Numbered = It->second;
    const auto Found = std::lower_bound(Numbered.begin(), Numbered.end(), Number,
                                        [](const auto& Entry, int64_t Wanted) { return Entry.first < Wanted; });
    // An array with fewer pages than Number has no match. The number is then left out, so the
    // result can have gaps.
    if (Found != Numbered.end() && Found->first == Number) Pages.emplace_back(Number, Found->second);
  };
  for (int32_t I = 0; I < Count; ++I) {
    auto* Ref = As<TPDFIndRef>(Kids->GetItem(I));
    TPDFArray* Array = nullptr;
    bool IsPage = false;
    bool IsDict = false;
    {
      // What is looked at is let go again, but for an array walked below.
      TPDFScratchSpan Peek(*FStructure);
      TPDFObject* Target = Ref != nullptr ? Ref->Obj() : nullptr;
      const auto* Dict = As<TPDFDictionary>(Target);
      IsDict = Dict != nullptr;
      IsPage = IsDict && IsFlatPage(Dict);
      if (IsPage && HasKids(Dict)) FPagesWithKids.insert(TPDFIndRef::NumbersKey(Ref->ObjNum, Ref->GenNum));
      Array = As<TPDFArray>(Target);
      if (Array == nullptr) Peek.Release();
    }
    // Follows the choices in GetPage: a page by its index, a missing reference or another
    // dictionary by searching the root's kids, an array by searching that array. Anything else
    // gets no number.
    if (IsPage)
      Pages.emplace_back(I + 1, Ref);
    else if (Ref == nullptr || IsDict)
      Note(Kids, I + 1);
    else if (Array != nullptr)
      Note(Array, I + 1);
  }
  return Pages;
}

// A page listed twice appears once, at its first place: kids A, B, A give A, B. An index into the
// result is therefore not a page number.
std::vector<TPDFIndRef*> TPDFPageTree::PageRefsInOrder() {
  std::vector<TPDFIndRef*> Result;
  std::set<std::pair<int32_t, int32_t>> Seen;
  for (const auto& [Number, Ref] : PagesByNumber()) {
    if (Seen.insert(std::make_pair(Ref->ObjNum, Ref->GenNum)).second) Result.push_back(Ref);
  }
  return Result;
}

void TPDFPageTree::BuildPageNumbers() {
  // Must run before the flag is set: PagesByNumber can call NumberByWalk, which clears the map and
  // FPageNumbersBuilt.
  const TNumberedPages Pages = PagesByNumber();
  FPageNumbers.clear();
  FPageNumbersBuilt = true;
  FPageNumbers.reserve(Pages.size());
  // emplace does not overwrite, so a page listed more than once keeps its lowest number.
  for (const auto& [Number, Ref] : Pages)
    FPageNumbers.emplace(TPDFIndRef::NumbersKey(Ref->ObjNum, Ref->GenNum), static_cast<int32_t>(Number));
}

// Reads the set that numbering the pages fills as it goes, so the first call may cost a pass over
// the tree.
bool TPDFPageTree::PageHasKids(const TPDFIndRef* PageRef) {
  if (PageRef == nullptr) return false;
  if (!FPageNumbersBuilt) BuildPageNumbers();
  return FPagesWithKids.count(TPDFIndRef::NumbersKey(PageRef->ObjNum, PageRef->GenNum)) != 0;
}

// Returns 0 for null and for a reference that is not a numbered page. The map is kept until the
// tree caches are dropped, so later calls are single hash lookups.
int32_t TPDFPageTree::FindPageInTree(const TPDFIndRef* PageRef) {
  if (PageRef == nullptr) return 0;
  if (!FPageNumbersBuilt) BuildPageNumbers();
  const auto It = FPageNumbers.find(TPDFIndRef::NumbersKey(PageRef->ObjNum, PageRef->GenNum));
  return It != FPageNumbers.end() ? It->second : 0;
}

// ---- Geometry ---------------------------------------------------------------------

TPDFArray* TPDFPageTree::FindMediaBox() const {
  std::unordered_set<const TPDFDictionary*> Visited;
  for (const TPDFDictionary* Node = FPageDict; Node != nullptr && Visited.insert(Node).second;) {
    // An entry that is not an array is passed over and the search goes on upward, unlike
    // InheritedEntry, which stops at the first node that has the key.
    if (auto* Box = As<TPDFArray>(Node->FindValueByKeyName("MediaBox", true))) return Box;
    Node = As<TPDFDictionary>(Node->FindValueByKeyName("Parent", true));
  }
  return nullptr;
}

// Needs a selected page, which both callers check. If no box is found, measuring writes the
// default one into the page, so reading a size can change the document.
double TPDFPageTree::MeasureBox(bool Width) {
  double Answer = 0.0;
  if (const TPDFArray* Box = FindMediaBox()) {
    const int32_t First = Width ? 0 : 1;
    // A box may name its corners in either order: [612 792 0 0] still has width 612 and height
    // 792.
    Answer = std::fabs(Box->GetNumberAt(First + 2, 0.0) - Box->GetNumberAt(First, 0.0));
  } else {
    GetDefaultPageSize();
    FPageDict->PurgeKey("MediaBox");
    FPageDict->Add("MediaBox", FStructure->NewDoubleArray({0, 0, DefaultPageWidth, DefaultPageHeight}));
    Answer = Width ? DefaultPageWidth : DefaultPageHeight;
  }
  return Answer;
}

double TPDFPageTree::GetPageWidth() {
  // The measured value is kept until SelectPageDict clears the flag. A width of 0 is a valid
  // result too, which is why a flag is used and not the value.
  if (GotPageWidth || FPageDict == nullptr) return FPageWidth;
  FPageWidth = MeasureBox(true);
  GotPageWidth = true;
  return FPageWidth;
}

double TPDFPageTree::GetPageHeight() {
  if (GotPageHeight || FPageDict == nullptr) return FPageHeight;
  FPageHeight = MeasureBox(false);
  GotPageHeight = true;
  return FPageHeight;
}

void TPDFPageTree::GetDefaultPageSize() {
  DefaultPageWidth = kDefaultWidth;
  DefaultPageHeight = kDefaultHeight;
  if (FPagesDict == nullptr) return;
  // Matters when the page's /Parent chain does not lead to the root, since FindMediaBox would
  // otherwise have found this array. A box stored as a reference is not followed.
  if (const auto* Box = As<TPDFArray>(FPagesDict->FindValueByKeyName("MediaBox", false))) {
    DefaultPageWidth = std::fabs(Box->GetNumberAt(2, 0.0) - Box->GetNumberAt(0, 0.0));
    DefaultPageHeight = std::fabs(Box->GetNumberAt(3, 0.0) - Box->GetNumberAt(1, 0.0));
  }
}

// Replaces both boxes by one that starts at the origin: a media box of [10 10 110 210] set to
// width 300 becomes [0 0 300 200].
void TPDFPageTree::SetPageWidth(double Value) {
  if (FPageDict == nullptr) return;
  // Read before the boxes are purged, because the height is measured from the one about to be
  // replaced.
  const double Height = GetPageHeight();
  GotPageWidth = true;
  FPageWidth = Value;
  FPageDict->PurgeKey("MediaBox");
  FPageDict->PurgeKey("CropBox");
  FPageDict->Add("MediaBox", FStructure->NewDoubleArray({0, 0, Value, Height}));
  FPageDict->Add("CropBox", FStructure->NewDoubleArray({0, 0, Value, Height}));
}

void TPDFPageTree::SetPageHeight(double Value) {
  if (FPageDict == nullptr) return;
  // Has to be measured while the old media box is still in place.
  const double Width = GetPageWidth();
  GotPageHeight = true;
  FPageHeight = Value;
  FPageDict->PurgeKey("MediaBox");
  FPageDict->PurgeKey("CropBox");
  FPageDict->Add("MediaBox", FStructure->NewDoubleArray({0, 0, Width, Value}));
  FPageDict->Add("CropBox", FStructure->NewDoubleArray({0, 0, Width, Value}));
}

// Top is the upper edge, as PDF coordinates grow upward: Left 50, Top 700, Width 200, Height 100
// gives [50 600 250 700].
void TPDFPageTree::SetCropBox(double Left, double Top, double Width, double Height) {
  if (FPageDict == nullptr) return;
  FPageDict->PurgeKey("CropBox");
  FPageDict->Add("CropBox", FStructure->NewDoubleArray({Left, Top - Height, Left + Width, Top}));
}

// Looks for a key on the page and then up the /Parent chain; Visited ends the search if the chain
// loops.
TPDFObject* TPDFPageTree::InheritedEntry(const std::string& Name, bool FollowOnce) const {
  std::unordered_set<const TPDFDictionary*> Visited;
  const TPDFDictionary* Node = FPageDict;
  while (Node != nullptr && Visited.insert(Node).second) {
    // The key is tested without following it, so the nearest node that has it decides, even if its
    // reference leads to nothing.
    if (Node->FindValueByKeyName(Name, false) != nullptr) return Node->FindValueByKeyName(Name, FollowOnce);
    Node = As<TPDFIndRef>(Node->FindValueByKeyName("Parent", false)) != nullptr
               ? As<TPDFDictionary>(Node->FindValueByKeyName("Parent", true))
               : nullptr;
  }
  return nullptr;
}

// Returns 1 for a box on the page itself, 2 for an inherited one and 0 for none.
int32_t TPDFPageTree::HasPageBox(const std::string& BoxName) {
  if (FPageDict == nullptr) return 0;
  if (As<TPDFArray>(FPageDict->FindValueByKeyName(BoxName, true)) != nullptr) return 1;
  // The page's own entry hides an inherited one even when it is not an array.
  if (FPageDict->FindValueByKeyName(BoxName, false) != nullptr) return 0;
  return As<TPDFArray>(InheritedEntry(BoxName, true)) != nullptr ? 2 : 0;
}

// Works on the page's own entry; a box inherited from a parent is left alone and gives 0.
int32_t TPDFPageTree::RemovePageBox(const std::string& BoxName) {
  if (FPageDict == nullptr || As<TPDFArray>(FPageDict->FindValueByKeyName(BoxName, true)) == nullptr) return 0;
  FPageDict->DeleteEntryByKeyName(BoxName);
  return 1;
}

// Falls back from the named box to /CropBox and then to /MediaBox, each with inheritance, so an
// absent /TrimBox reports the crop box.
double TPDFPageTree::PageBoxProperties(const std::string& BoxName, TPDFDimension Dimension) {
  if (FPageDict == nullptr) return 0.0;
  TPDFObject* Box = nullptr;
  if (BoxName != "MediaBox" && BoxName != "CropBox") Box = InheritedEntry(BoxName, true);
  if (Box == nullptr && BoxName != "MediaBox") Box = InheritedEntry("CropBox", true);
  if (Box == nullptr) Box = InheritedEntry("MediaBox", true);
  // The fallback ends at the first entry found: if that one is no rectangle, the result is 0.
  const TPDFRectangle Rect(As<TPDFArray>(Box));
  return Rect.IsRectangle() ? Rect.GetDimension(Dimension) : 0.0;
}

void TPDFPageTree::SetPageBoxProperties(const std::string& BoxName, double Left, double Top, double Width,
                                        double Height) {
  if (FPageDict == nullptr) return;
  auto* Box = As<TPDFArray>(FPageDict->FindValueByKeyName(BoxName, true));
  // A usable box is changed in place through Rect below. Otherwise a zero rectangle is put into
  // the page first, so that there is something to set.
  if (!TPDFRectangle(Box).IsRectangle()) {
    Box = FStructure->NewDoubleArray({0, 0, 0, 0});
    FPageDict->PurgeKey(BoxName);
    FPageDict->Add(BoxName, Box);
  }
  TPDFRectangle Rect(Box);
  Rect.SetLeft(Left);
  Rect.SetTop(Top);
  Rect.SetRight(Left + Width);
  Rect.SetBottom(Top - Height);
}

double TPDFPageTree::GetUserUnit() const {
  if (FPageDict == nullptr) return 1.0;
  const auto* Unit = As<TPDFNumeric>(FPageDict->FindValueByKeyName("UserUnit", true));
  return Unit != nullptr ? Unit->AsDouble() : 1.0;
}

void TPDFPageTree::SetUserUnit(double Value) {
  if (FPageDict == nullptr) return;
  FPageDict->PurgeKey("UserUnit");
  FPageDict->Add("UserUnit", FStructure->NewNumeric(Value));
}

int32_t TPDFPageTree::GetViewPortCount() const {
  if (FPageDict == nullptr) return 0;
  const auto* ViewPorts = As<TPDFArray>(FPageDict->FindValueByKeyName("VP", true));
  return ViewPorts != nullptr ? ViewPorts->Count() : 0;
}

TPDFDictionary* TPDFPageTree::GetViewPort(int32_t Index) const {
  if (FPageDict == nullptr) return nullptr;
  const auto* ViewPorts = As<TPDFArray>(FPageDict->FindValueByKeyName("VP", true));
  // Index counts from 0, unlike page and layer numbers.
  if (ViewPorts == nullptr || Index < 0 || Index >= ViewPorts->Count()) return nullptr;
  return As<TPDFDictionary>(ViewPorts->GetItemFollowed(Index));
}

// Copies what the page inherits into the page itself, so that it no longer depends on its parents
// for these entries.
void TPDFPageTree::CloneResources(bool AllBoxes) {
  if (FPageDict == nullptr) return;
  // The order matters: /MediaBox is settled first because the other boxes take it when they are
  // found nowhere.
  std::vector<std::string> Names{"Resources", "MediaBox", "CropBox", "Rotate"};
  if (AllBoxes) Names.insert(Names.end(), {"BleedBox", "TrimBox", "ArtBox"});
  for (const std::string& Name : Names) {
    if (FPageDict->FindValueByKeyName(Name, false) != nullptr) continue;
    TPDFObject* Found = nullptr;
    std::unordered_set<const TPDFDictionary*> Visited;
    for (const TPDFDictionary* Node = FPageDict; Node != nullptr && Visited.insert(Node).second;) {
      Found = Node->FindValueByKeyName(Name, true);
      if (Found != nullptr) break;
      Node = As<TPDFDictionary>(Node->FindValueByKeyName("Parent", true));
    }
    if (Found != nullptr) {
      // Writing the value out and decoding it again makes a separate object, so later edits on
      // this page do not reach the ancestor's entry.
      FPageDict->Add(Name, FStructure->Decode(Found->Output()));
    } else if (Name == "MediaBox") {
      FPageDict->Add(Name, FStructure->NewDoubleArray({0, 0, kDefaultWidth, kDefaultHeight}));
    } else if (Name == "Rotate") {
      FPageDict->Add(Name, FStructure->NewNumeric(0));
    } else if (Name != "Resources") {
      if (TPDFObject* MediaBox = FPageDict->FindValueByKeyName("MediaBox", false)) FPageDict->Add(Name, MediaBox);
    }
  }
}

// ---- Content layers -------------------------------------------------------------

void TPDFPageTree::SetLayer(int32_t Value) {
  const int32_t Count = GetLayerCount();
  // The lower bound is applied first, so that a page without layers gives 0. With three layers, 7
  // becomes 3 and -2 becomes 1.
  Value = std::min(std::max(Value, 1), Count);
  FLayer = Value;
  // Stays false unless the stream is loaded below, so a layer with a filter not handled here is
  // current but cannot be drawn on.
  FCanDraw = false;
  if (Count == 0) return;
  const TPDFStream* Stream = FPageContent[static_cast<size_t>(Value - 1)];
  TPDFObject* Filter = Stream->Dictionary()->FindValueByKeyName("Filter", false);
  if (Filter == nullptr) {
    LoadPainter(Stream->Stream());
    return;
  }
  // An array with one filter is treated like the bare name. A chain of several becomes null and
  // the layer is not loaded.
  if (const auto* Array = As<TPDFArray>(Filter)) Filter = Array->Count() == 1 ? Array->GetItem(0) : nullptr;
  const auto* Name = As<TPDFName>(Filter);
  if (Name != nullptr && Name->Name() == "FlateDecode") LoadPainter(FlateDecompress(Stream->Stream()));
}

int32_t TPDFPageTree::NewLayer() {
  if (FPageDict == nullptr) return 0;
  auto* Contents = As<TPDFArray>(FPageDict->FindValueByKeyName("Contents", true));
  if (Contents == nullptr) return 0;
  TPDFStream* Stream = NewLayerStream(true);
  Contents->Add(RegisterStream(Stream));
  // Appended to FPageContent as well as to /Contents, so that both keep the same order.
  FPageContent.push_back(Stream);
  SetLayer(GetLayerCount());
  return FLayer;
}

bool TPDFPageTree::MoveLayer(int32_t FromPos, int32_t ToPos) {
  const int32_t Count = GetLayerCount();
  if (FPageDict == nullptr || FromPos < 1 || FromPos > Count || ToPos < 1 || ToPos > Count) return false;
  auto* Contents = As<TPDFArray>(FPageDict->FindValueByKeyName("Contents", true));
  if (Contents == nullptr) return false;
  Contents->Move(FromPos - 1, ToPos - 1);
  // Selecting the page again rebuilds FPageContent in the new order and makes the last layer
  // current. It can also append a fresh layer if an unmarked stream has come last.
  SetPage(FPage);
  return true;
}

// Streams the other pages of the tree list: a file may list one stream on
// several pages, and a change made for this page must not reach them.
class TPDFPageTree::TOtherPagesContent {
public:
  // An indirect stream is matched by object number, which works without having read the streams of
  // the other pages; a direct one is matched by identity.
  bool Lists(const TPDFStream* Stream) const {
    return Direct.count(Stream) != 0 || (Stream->IsIndirect() && ObjNums.count(Stream->IndObjNum()) != 0);
  }
  std::set<int32_t> ObjNums;
  std::set<const TPDFObject*> Direct;
};

TPDFPageTree::TOtherPagesContent TPDFPageTree::OtherPagesContent() {
  TOtherPagesContent Result;
  if (FPagesDict == nullptr) return Result;
  auto NoteEntry = [&Result](TPDFObject* Entry) {
    if (const auto* Ref = As<TPDFIndRef>(Entry))
      Result.ObjNums.insert(Ref->ObjNum);
    else if (Entry != nullptr)
      Result.Direct.insert(Entry);
  };
  std::unordered_set<const TPDFDictionary*> Visited{FPagesDict};
  std::vector<const TPDFDictionary*> Stack{FPagesDict};
  while (!Stack.empty()) {
    const TPDFDictionary* Node = Stack.back();
    Stack.pop_back();
    // Whatever has a /Kids array is treated as an inner node, regardless of /Type; its own
    // /Contents is not looked at.
    if (const auto* Kids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true))) {
      for (int32_t I = Kids->Count() - 1; I >= 0; --I) {
        const auto* Kid = As<TPDFDictionary>(Kids->GetItemFollowed(I));
        if (Kid != nullptr && Visited.insert(Kid).second) Stack.push_back(Kid);
      }
      continue;
    }
    if (Node == FPageDict) continue;
    TPDFObject* Contents = Node->FindValueByKeyName("Contents", false);
    // Both the entry itself and the items of an array are noted, because a reference here may name
    // a single stream or an array of them.
    NoteEntry(Contents);
    if (const auto* Array = As<TPDFArray>(Resolve(Contents))) {
      for (TPDFObject* Entry : Array->Items()) NoteEntry(Entry);
    }
  }
  return Result;
}

bool TPDFPageTree::DeleteLayer() {
  if (FPageDict == nullptr || FLayer < 1 || FLayer > GetLayerCount()) return false;
  auto* Contents = As<TPDFArray>(FPageDict->FindValueByKeyName("Contents", true));
  if (Contents == nullptr) return false;
  TPDFStream* Stream = FPageContent[static_cast<size_t>(FLayer - 1)];
  // A stream that another page lists is only unlinked from this page; otherwise its text and
  // dictionary are emptied too.
  if (!OtherPagesContent().Lists(Stream)) {
    Stream->SetTo(std::string(), false);
    Stream->Dictionary()->Clear();
  }
  Contents->Delete(FLayer - 1);
  // Must mirror the deletion in /Contents, or later layer numbers would reach the wrong stream.
  FPageContent.erase(FPageContent.begin() + (FLayer - 1));
  if (FLayer >= Contents->Count()) --FLayer;
  if (FLayer < 1) FLayer = 1;
  // No layer is left to load: the deleted text must not stay drawable.
  if (FPageContent.empty()) LoadPainter(std::string());
  // With no layer left this sets FLayer to 0 and turns FCanDraw off.
  SetLayer(FLayer);
  return true;
}

bool TPDFPageTree::CombineLayers() {
  LayersCombined = true;
  if (FPageDict == nullptr) return false;
  auto* Contents = As<TPDFArray>(FPageDict->FindValueByKeyName("Contents", true));
  if (Contents == nullptr) return false;
  if (FPageContent.empty()) return false;
  std::string Text;
  for (int32_t I = 0; I < GetLayerCount(); ++I) {
    FLayer = I + 1;
    // Separates the streams, or the last token of one could join the first of the next: Q followed
    // by q would read as Qq.
    Text += ' ';
    Text += FPageContent[static_cast<size_t>(I)]->GetDecodedStream();
  }
  FLayer = 1;
  const TOtherPagesContent Shared = OtherPagesContent();
  // The text of all layers has been gathered above, so they can be emptied now, except those that
  // other pages list.
  for (TPDFStream* Stream : FPageContent) {
    if (!Shared.Lists(Stream)) Stream->SetStream(std::string());
  }
  // The q and Q pair saves and restores the graphics state, so nothing set inside affects a layer
  // added later.
  const std::string Combined = "q\n" + Text + "\nQ\n";
  TPDFStream* First = FPageContent.front();
  // The first stream is reused unless another page lists it; in that case a new one takes its
  // place and the shared text stays untouched.
  if (!Shared.Lists(First)) {
    First->SetTo(Combined, false);
    First->Dictionary()->PurgeKey(kLayerMarkKey);
    First->Dictionary()->Add(kLayerMarkKey, FStructure->NewName(kLayerMarkName));
  } else {
    First = NewLayerStream(true);
    First->SetTo(Combined, false);
    if (Contents->Count() > 0)
      Contents->Replace(0, RegisterStream(First));
    else
      Contents->Add(RegisterStream(First));
  }
  // Runs backward so that the indexes still to be deleted do not shift, and leaves just the
  // combined stream at 0.
  for (int32_t I = Contents->Count() - 1; I >= 1; --I) Contents->Delete(I);
  FPageContent.assign(1, First);
  SetLayer(1);
  return true;
}

// Tells whether the current layer carries the mark that NewLayerStream sets; false when there is
// no current layer.
bool TPDFPageTree::TrelliqLayer() const {
  if (FLayer < 1 || FLayer > GetLayerCount()) return false;
  return HasLayerMark(FPageContent[static_cast<size_t>(FLayer - 1)]);
}

// Writes straight to the stream and leaves the painter as it is; SetLayer loads the new text into
// it.
void TPDFPageTree::SetContent(const std::string& S) {
  if (FLayer < 1 || FLayer > GetLayerCount()) return;
  FPageContent[static_cast<size_t>(FLayer - 1)]->SetTo(S, false);
}

void TPDFPageTree::Compress() {
  for (TPDFStream* Stream : FPageContent) {
    if (const TPDFObject* Filter = Stream->Dictionary()->FindValueByKeyName("Filter", false)) {
      const std::string Text = Filter->Output();
      // Skips streams whose one filter is already Flate, in either spelling that Output gives. All
      // others are decoded and stored again compressed.
      if (Text == "/FlateDecode" || Text == "[ /FlateDecode ]") continue;
    }
    Stream->SetTo(Stream->GetDecodedStream(), true);
  }
}
