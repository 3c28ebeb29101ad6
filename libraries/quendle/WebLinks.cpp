#include "libraries/quendle/WebLinks.h"

#include <algorithm>
#include <unordered_set>

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "facade/TTrelliq.h"
#include "interactive/TPDFAnnots.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFScratchSpan.h"

std::vector<int32_t> PageNumbersHeld(TPDFPageTree& Tree) {
  // Every reference in every /Kids array reached, each node walked once; the
  // tree's own numbering says which of them are pages and their numbers.
  const int32_t Count = Tree.GetPageCount();
  std::vector<int32_t> Numbers;
  // Only nodes with /Kids are remembered: a leaf met again adds nothing.
  std::unordered_set<const TPDFDictionary*> Walked;
  std::vector<TPDFDictionary*> Stack;
  if (TPDFDictionary* Root = Tree.PagesDict()) Stack.push_back(Root);
  while (!Stack.empty()) {
    TPDFDictionary* Node = Stack.back();
    Stack.pop_back();
    const auto* Kids = As<TPDFArray>(Node->FindValueByKeyName("Kids", true));
    if (Kids == nullptr || !Walked.insert(Node).second) continue;
    for (TPDFObject* Kid : Kids->Items()) {
      auto* Ref = As<TPDFIndRef>(Kid);
      if (Ref == nullptr) continue;
      const int32_t Number = Tree.FindPageInTree(Ref);
      if (Number >= 1 && Number <= Count) Numbers.push_back(Number);
      // A page the numbering found without kids adds nothing more; any
      // other node without kids is looked at and let go.
      if (Number >= 1 && !Tree.PageHasKids(Ref)) continue;
      TPDFScratchSpan Peek(*Tree.Structure());
      auto* Child = As<TPDFDictionary>(Ref->Obj());
      if (Child != nullptr && As<TPDFArray>(Child->FindValueByKeyName("Kids", true)) != nullptr)
        Stack.push_back(Child);
      else
        Peek.Release();
    }
  }
  std::sort(Numbers.begin(), Numbers.end());
  Numbers.erase(std::unique(Numbers.begin(), Numbers.end()), Numbers.end());
  return Numbers;
}

namespace {

// Entries whose values reading links never asks for, and that make most of
// the dictionaries it reads: a page's resources, boxes, parent and rotation,
// an annotation's place, border, colour and appearance (of an annotation it
// asks only the subtype and the action).
constexpr std::string_view kUnreadPageKeys[] = {"Resources", "MediaBox", "CropBox", "BleedBox",
                                                "TrimBox",   "ArtBox",   "Parent",  "Rotate"};
constexpr std::string_view kUnreadAnnotKeys[] = {"Rect", "BS", "Border", "C", "AP", "QuadPoints"};

// Appends the URIs of page Page's link annotations; nothing when the page
// cannot be selected. Only the annotations are read: the page is not set up
// for drawing, which would parse its content streams and add a layer to it.
void AddPageLinks(TTrelliq& Facade, TPDFDocument& Doc, TPDFPageTree& Tree, int32_t Page, std::u16string& Links) {
  Tree.ViewPageAnnotations(Page);
  if (Tree.Page() != Page) return;
  const int32_t Annotations = Facade.AnnotationCount();
  const TPDFArray* Annots = Tree.Annots()->Annots();
  for (int32_t J = 1; J <= Annotations; ++J) {
    // The facade reads the annotation as a reference to it finds it.
    if (const auto* Ref = Annots != nullptr ? As<TPDFIndRef>(Annots->GetItem(J - 1)) : nullptr)
      Doc.SkimObj(Ref->ObjNum, kUnreadAnnotKeys);
    const std::u16string Subtype = Facade.GetAnnotStrProperty(J, 101);
    if (Subtype != u"Link" && Subtype != u"LINK") continue;
    const std::u16string URI = Facade.GetAnnotStrProperty(J, 111);
    if (!Links.empty()) Links += u';';
    Links += URI;
  }
}

// A flat tree whose every kid is a page without kids of its own holds its
// pages in /Kids order, a reference met again being the page of its first
// place: each page is parsed once, read and let go, with no numbering walk
// before. False, with Links left empty, for any other tree.
bool CollectFlatTreeLinks(TTrelliq& Facade, TPDFDocument& Doc, TPDFPageTree& Tree, std::u16string& Links) {
  TPDFDictionary* Root = Tree.PagesDict();
  const auto* Kids = Root != nullptr ? As<TPDFArray>(Root->FindValueByKeyName("Kids", true)) : nullptr;
  const int32_t Count = Tree.GetPageCount();
  if (Kids == nullptr || Count < 1 || Kids->Count() != Count) return false;
  std::unordered_set<uint64_t> Seen;
  int32_t I = 0;
  for (; I < Count; ++I) {
    const auto* Ref = As<TPDFIndRef>(Kids->GetItem(I));
    if (Ref == nullptr) break;
    if (!Seen.insert(TPDFIndRef::NumbersKey(Ref->ObjNum, Ref->GenNum)).second) continue;
    TPDFScratchSpan Scratch(*Tree.Structure());
    // The page, read without the entries left out, goes with the span.
    const auto* Page = As<TPDFDictionary>(Doc.SkimObj(Ref->ObjNum, kUnreadPageKeys));
    if (Page == nullptr || !TPDFPageTree::IsFlatPage(Page) ||
        As<TPDFArray>(Page->FindValueByKeyName("Kids", true)) != nullptr) {
      // The walk that takes over reads it again, whole.
      Scratch.Release();
      break;
    }
    AddPageLinks(Facade, Doc, Tree, I + 1, Links);
    Scratch.Release();
  }
  if (I == Count) return true;
  Links.clear();
  return false;
}

}  // namespace

std::u16string CollectWebLinks(TTrelliq& Facade) {
  std::u16string Links;
  TPDFDocument* Doc = Facade.SelectedDocument();
  TPDFPageTree* Tree = Doc != nullptr ? Doc->PageTree() : nullptr;
  if (Tree == nullptr) return Links;
  if (CollectFlatTreeLinks(Facade, *Doc, *Tree, Links)) return Links;
  for (const int32_t Page : PageNumbersHeld(*Tree)) {
    // Each page is let go once its links are read: a file of many pages is
    // never held whole.
    TPDFScratchSpan Scratch(*Doc->Structure());
    AddPageLinks(Facade, *Doc, *Tree, Page, Links);
    Scratch.Release();
  }
  return Links;
}
