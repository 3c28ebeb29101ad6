/*
 * Builds a page tree from the bottom up: each pass groups the current level into nodes of at most
 * NodeSize kids, and the nodes become the next level until one is left. Callbacks supply object
 * numbers for new nodes and find the dictionaries behind references, which then receive their new
 * parent.
 */
#include "syntax/trees/TWskTreeBalancer.h"

#include <algorithm>
#include <set>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"

TPDFIndRef* TWskTreeBalancer::Balance(const std::vector<TPDFIndRef*>& Pages, int32_t NodeSize) {
  struct TEntry {
    TPDFIndRef* Ref;
    int64_t Count;
  };
  if (Structure == nullptr) return nullptr;
  // A node of one kid would never shrink a level.
  NodeSize = std::max(NodeSize, 2);
  std::vector<TEntry> Level;
  for (TPDFIndRef* Page : Pages)
    if (Page != nullptr) Level.push_back({Page, 1});
  if (Level.empty()) return nullptr;

  // With 25 pages and NodeSize 10 the first pass makes nodes counting 10, 10 and 5, and the second
  // a root counting 25. A single page still gets a node above it.
  for (;;) {
    std::vector<TEntry> Nodes;
    for (size_t First = 0; First < Level.size(); First += static_cast<size_t>(NodeSize)) {
      TPDFDictionary* Node = Structure->NewDictionary();
      int32_t ObjNum = 0;
      int32_t GenNum = 0;
      // Comes before the reference is made, since the callback fills in the numbers it needs.
      if (OnNewIndObj) OnNewIndObj(this, ObjNum, GenNum, Node);
      TPDFIndRef* NodeRef = Structure->NewIndirectRef(ObjNum, GenNum);
      TPDFArray* Kids = Structure->NewArray();
      Node->Add("Kids", Kids);
      int64_t Count = 0;
      const size_t Last = std::min(Level.size(), First + static_cast<size_t>(NodeSize));
      for (size_t I = First; I < Last; ++I) {
        Count += Level[I].Count;
        Kids->Add(Level[I].Ref);
        TPDFObject* Obj = nullptr;
        if (OnIndObjLookup) OnIndObjLookup(this, Level[I].Ref->ObjNum, Level[I].Ref->GenNum, Obj);
        if (auto* Kid = As<TPDFDictionary>(Obj)) {
          // Must run before /Parent is changed: inherited values are found through the old chain,
          // which the next line cuts off.
          CopyInherited(Kid);
          Kid->Add("Parent", NodeRef);
        }
      }
      Node->Add("Count", Structure->NewNumeric(static_cast<double>(Count)));
      Node->Add("Type", Structure->NewCommonName("Pages"));
      Nodes.push_back({NodeRef, Count});
    }
    if (Nodes.size() == 1) return Nodes.front().Ref;
    Level = std::move(Nodes);
  }
}

void TWskTreeBalancer::CopyInherited(TPDFDictionary* D) {
  for (const char* Key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
    // The page's own entry wins over inherited ones.
    if (D->FindIndexByKeyName(Key) >= 0) continue;
    // Up the old /Parent chain; a chain that comes back on itself ends.
    std::set<const TPDFDictionary*> Seen = {D};
    for (auto* Node = As<TPDFDictionary>(D->FindValueByKeyName("Parent", true));
         Node != nullptr && Seen.insert(Node).second;
         Node = As<TPDFDictionary>(Node->FindValueByKeyName("Parent", true))) {
      if (Node->FindValueByKeyName(Key, true) != nullptr) {
        // No direct object gets a second holder: an indirect value is
        // referred to anew, a direct one copied.
        D->Add(Key, Structure->CopyDirect(Node->FindValueByKeyName(Key, false)));
        // The nearest ancestor with a value wins, so the climb ends here.
        break;
      }
    }
  }
}
