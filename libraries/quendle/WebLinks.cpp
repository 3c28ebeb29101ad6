#include "libraries/quendle/WebLinks.h"

#include <algorithm>
#include <unordered_set>

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "facade/TTrelliq.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"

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
      if (auto* Child = As<TPDFDictionary>(Ref->Obj())) Stack.push_back(Child);
    }
  }
  std::sort(Numbers.begin(), Numbers.end());
  Numbers.erase(std::unique(Numbers.begin(), Numbers.end()), Numbers.end());
  return Numbers;
}

std::u16string CollectWebLinks(TTrelliq& Facade) {
  std::u16string Links;
  TPDFDocument* Doc = Facade.SelectedDocument();
  TPDFPageTree* Tree = Doc != nullptr ? Doc->PageTree() : nullptr;
  if (Tree == nullptr) return Links;
  for (const int32_t Page : PageNumbersHeld(*Tree)) {
    if (Facade.SelectPage(Page) != 1) continue;
    const int32_t Annotations = Facade.AnnotationCount();
    for (int32_t J = 1; J <= Annotations; ++J) {
      const std::u16string Subtype = Facade.GetAnnotStrProperty(J, 101);
      if (Subtype != u"Link" && Subtype != u"LINK") continue;
      const std::u16string URI = Facade.GetAnnotStrProperty(J, 111);
      if (Links.empty())
        Links = URI;
      else
        Links += u";" + URI;
    }
  }
  return Links;
}
