/*
 * Edits, searches and writes an ordered list of object pointers. Edits that add or drop an item
 * also adjust its holder count through CountHolder and set FChanged, so new editing code has to
 * keep all three in step. Replace, Delete and Clear also pass the old items to the owning
 * structure's RemoveObject, while ReplaceNoKill does not. The walk methods carry a visited set
 * that ends cycles, and the typed readers at the end go through GetItemFollowed.
 */
#include "syntax/objects/TPDFArray.h"

#include <algorithm>

#include "platform/EEngineError.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNestingGuard.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/objects/TPDFTextBudget.h"

namespace {

// Real storage set aside for a reservation at most; the spare-slot count
// itself is kept exactly, the vector grows amortised beyond this.
constexpr int32_t kMaxStorageReserve = 65536;

// Items past this many bytes of a line start a new line.
constexpr size_t kOutputLineWidth = 80;

}  // namespace

TPDFArray::TPDFArray(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

TPDFObject* TPDFArray::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)];
}

void TPDFArray::TakeSlot() {
  // FReserved is a count of promised slots and never drops below 0; an Add with none left just
  // grows the vector.
  if (FReserved > 0) --FReserved;
}

void TPDFArray::Add(TPDFObject* Value) {
  TakeSlot();
  FItems.push_back(Value);
  CountHolder(Value, 1);
  FChanged = true;
}

void TPDFArray::Insert(int32_t Index, TPDFObject* Value) {
  // Index equal to Count is allowed and appends; beyond it the call does nothing.
  if (Index < 0 || Index > Count()) return;
  TakeSlot();
  FItems.insert(FItems.begin() + Index, Value);
  CountHolder(Value, 1);
  FChanged = true;
}

void TPDFArray::Replace(int32_t Index, TPDFObject* Obj) {
  if (Index < 0 || Index >= Count()) return;
  if (FOwner != nullptr) FOwner->RemoveObject(FItems[static_cast<size_t>(Index)]);
  ReplaceNoKill(Index, Obj);
}

void TPDFArray::ReplaceNoKill(int32_t Index, TPDFObject* Obj) {
  if (Index < 0 || Index >= Count()) return;
  CountHolder(FItems[static_cast<size_t>(Index)], -1);
  FItems[static_cast<size_t>(Index)] = Obj;
  CountHolder(Obj, 1);
  FChanged = true;
}

void TPDFArray::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  if (FOwner != nullptr) FOwner->RemoveObject(FItems[static_cast<size_t>(Index)]);
  CountHolder(FItems[static_cast<size_t>(Index)], -1);
  FItems.erase(FItems.begin() + Index);
  // The freed place counts as a spare slot again, so a Delete followed by an Add leaves Reserved
  // unchanged.
  ++FReserved;
  FChanged = true;
}

void TPDFArray::DeleteObj(TPDFObject* Obj, bool ByOutput) {
  if (Obj == nullptr) return;
  // Written once, ahead of the loop. With ByOutput a different object with the same text matches
  // too, and the first match in order is the one deleted.
  const std::string Text = ByOutput ? Obj->Output() : std::string();
  for (int32_t I = 0; I < Count(); ++I) {
    const TPDFObject* Item = FItems[static_cast<size_t>(I)];
    if (Item == Obj || (ByOutput && Item != nullptr && Item->Output() == Text)) {
      Delete(I);
      return;
    }
  }
}

void TPDFArray::Move(int32_t Index, int32_t NewPos) {
  if (Index < 0 || Index >= Count() || NewPos < 0 || NewPos >= Count()) return;
  TPDFObject* Item = FItems[static_cast<size_t>(Index)];
  FItems.erase(FItems.begin() + Index);
  // NewPos is the place in the finished list: moving 0 to 2 in a, b, c gives b, c after the erase
  // and b, c, a after the insert. The item stays held, so its holder count is untouched.
  FItems.insert(FItems.begin() + NewPos, Item);
  FChanged = true;
}

void TPDFArray::Clear() {
  if (FOwner != nullptr) {
    for (TPDFObject* Item : FItems) FOwner->RemoveObject(Item);
  }
  // Has to precede clear, since it walks FItems to find whom to uncount.
  CountChildHolders(-1);
  FItems.clear();
  FItems.shrink_to_fit();
  FReserved = 0;
  FChanged = true;
}

void TPDFArray::ReserveItems(int32_t ACount) {
  if (FReserved >= ACount) return;
  FReserved = ACount;
  // A request for 100000 sets FReserved to 100000 but asks for room for 65536 more items. Negative
  // counts have returned above, as FReserved is at least 0.
  FItems.reserve(FItems.size() + static_cast<size_t>(std::min(ACount, kMaxStorageReserve)));
}

bool TPDFArray::HasChild(const TPDFObject* AObject) const {
  return std::find(FItems.begin(), FItems.end(), AObject) != FItems.end();
}

bool TPDFArray::HasMatchingChild(const std::string& Test) const {
  for (const TPDFObject* Item : FItems) {
    if (Item != nullptr && Item->Output() == Test) return true;
  }
  return false;
}

int32_t TPDFArray::ItemIndexMatch(const TPDFObject* AObject) const {
  if (AObject == nullptr) return -1;
  const std::string Text = AObject->Output();
  for (int32_t I = 0; I < Count(); ++I) {
    const TPDFObject* Item = FItems[static_cast<size_t>(I)];
    if (Item != nullptr && Item->Output() == Text) return I;
  }
  return -1;
}

bool TPDFArray::AllItemsNumeric() const {
  // An empty array counts as numeric, and references are not followed.
  return std::all_of(FItems.begin(), FItems.end(),
                     [](const TPDFObject* Item) { return As<TPDFNumeric>(Item) != nullptr; });
}

void TPDFArray::CountChildHolders(int32_t Delta) const {
  for (TPDFObject* Item : FItems) CountHolder(Item, Delta);
}

void TPDFArray::ShiftWalk(int32_t Offset, TPDFVisited& Visited) {
  if (!Visited.insert(this).second) return;
  TPDFNestingGuard Guard;
  if (Guard.TooDeep()) return;
  for (TPDFObject* Item : FItems) ShiftStep(Item, Offset, Visited);
  if (!FItems.empty()) FChanged = true;
}

void TPDFArray::PurgeWalk(TPDFVisited& Visited) {
  if (!Visited.insert(this).second) return;
  if (FOwner != nullptr) {
    // Items are handed over directly, without walking into what they hold.
    for (TPDFObject* Item : FItems) FOwner->RemoveObject(Item);
  }
  FChanged = true;
  TPDFObject::PurgeWalk(Visited);
}

bool TPDFArray::ChangedWalk(TPDFVisited& Visited) const {
  // Checked ahead of the visited set, so a changed array is reported each time it is reached.
  if (FChanged) return true;
  if (!Visited.insert(this).second) return false;
  TPDFNestingGuard Guard;
  if (Guard.TooDeep()) return false;
  for (const TPDFObject* Item : FItems) {
    if (ChangedStep(Item, Visited)) return true;
  }
  return false;
}

std::string TPDFArray::Output() const {
  TPDFNestingGuard Guard;
  // Throws instead of returning a cut-off text; a dictionary that holds this array catches the
  // error and gives up just that entry.
  if (Guard.TooDeep()) throw EEngineError("Array nested too deep to write");
  TPDFTextBudget Budget(FOwner != nullptr ? FOwner->TextBound : kDefaultDecodeCap);
  std::string Result = "[ ";
  size_t LineStart = 0;
  for (const TPDFObject* Item : FItems) {
    const size_t Mark = Result.size();
    if (Item != nullptr) Result += Item->Output();
    Budget.Spend(Result.size() - Mark);
    if (Result.back() != '\n') Result += ' ';
    // Width is counted from the last break added here, and line ends inside an item's text do not
    // reset it: 81 bytes break the line, 80 do not.
    if (Result.size() - LineStart > kOutputLineWidth) {
      Result += '\n';
      LineStart = Result.size();
    }
  }
  Result += ']';
  return Result;
}

TPDFObject* TPDFArray::GetItemFollowed(int32_t Index) const {
  TPDFObject* Item = GetItem(Index);
  if (const TPDFIndRef* Ref = As<TPDFIndRef>(Item)) return Ref->Obj();
  return Item;
}

int32_t TPDFArray::GetIntegerAt(int32_t Index, int32_t Default) const {
  const TPDFNumeric* Value = As<TPDFNumeric>(GetItemFollowed(Index));
  return Value != nullptr ? Value->AsInteger() : Default;
}

double TPDFArray::GetNumberAt(int32_t Index, double Default) const {
  const TPDFNumeric* Value = As<TPDFNumeric>(GetItemFollowed(Index));
  return Value != nullptr ? Value->AsDouble() : Default;
}

std::string TPDFArray::GetNameAt(int32_t Index, const std::string& Default) const {
  const TPDFName* Value = As<TPDFName>(GetItemFollowed(Index));
  return Value != nullptr ? Value->Name() : Default;
}

TPDFDictionary* TPDFArray::GetDictAt(int32_t Index) const { return As<TPDFDictionary>(GetItemFollowed(Index)); }

TPDFArray* TPDFArray::GetArrayAt(int32_t Index) const { return As<TPDFArray>(GetItemFollowed(Index)); }

TPDFStream* TPDFArray::GetStreamAt(int32_t Index) const { return As<TPDFStream>(GetItemFollowed(Index)); }
