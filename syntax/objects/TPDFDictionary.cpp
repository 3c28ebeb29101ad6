/*
 * Maps names to values in an ordered entry list and looks keys up by their bytes, through a hash
 * index built on demand once kIndexFrom entries are held and by scanning otherwise. The typed
 * readers and the editors that replace or delete an entry share FindIndexByKeyName. An edit must
 * keep FEntries, the holder counts of key and value, and FKeyIndex in step. Appending can extend
 * the index, whereas erasing or renaming drops it because positions or names no longer match.
 * AddDict and Assign bring in a dictionary of another arena by way of its text.
 */
#include "syntax/objects/TPDFDictionary.h"

#include <unordered_map>

#include "platform/EEngineError.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/EObjectTextTooLong.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNestingGuard.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/objects/TPDFTextBudget.h"

// Key bytes to the first entry holding them. The views point into the key
// names, which live as long as their arena; a name whose bytes change moves
// the arena's edit count, and the index is built again before its next use.
struct TPDFDictionary::TKeyIndex {
  std::unordered_map<std::string_view, int32_t> First;
  // The arena's edit count at the time of building; a different count now means the views can no
  // longer be used.
  uint64_t NameEdits = 0;
  // False while a key of another arena is held: its edits are counted there.
  bool Usable = true;

  // The emptied index stays in place as a marker, so later lookups scan instead of rebuilding it
  // each time.
  void Disable() {
    Usable = false;
    First.clear();
  }
};

TPDFDictionary::TPDFDictionary(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

TPDFDictionary::~TPDFDictionary() = default;

const TPDFDictionary::TKeyIndex* TPDFDictionary::KeyIndex() const {
  // Every edit that takes a dictionary below the bound drops its index.
  if (FEntries.size() < kIndexFrom || FOwner == nullptr) return nullptr;
  // The count is arena-wide, so a name edited elsewhere in the arena also costs a rebuild here.
  if (FKeyIndex != nullptr && FKeyIndex->NameEdits != FOwner->NameEdits()) FKeyIndex.reset();
  if (FKeyIndex == nullptr) {
    auto Index = std::make_unique<TKeyIndex>();
    Index->NameEdits = FOwner->NameEdits();
    Index->First.reserve(FEntries.size());
    // emplace keeps the entry already there, so of two equal keys the lower position wins, just as
    // in the linear scan. Null keys are left out, and a foreign key ends the loop.
    for (size_t I = 0; I < FEntries.size() && Index->Usable; ++I) {
      const TPDFName* Key = FEntries[I].Key;
      if (Key == nullptr) continue;
      if (Key->Owner() != FOwner)
        Index->Disable();
      else
        Index->First.emplace(Key->Name(), static_cast<int32_t>(I));
    }
    FKeyIndex = std::move(Index);
  }
  return FKeyIndex->Usable ? FKeyIndex.get() : nullptr;
}

void TPDFDictionary::DropKeyIndex() { FKeyIndex.reset(); }

// Call right after push_back: it reads the last entry. Without an index there is nothing to
// extend, and the next lookup builds one if needed.
void TPDFDictionary::IndexAppended() {
  if (FKeyIndex == nullptr) return;
  // A stale index holds views that may dangle: drop it before hashing anything.
  if (FOwner == nullptr || FKeyIndex->NameEdits != FOwner->NameEdits()) {
    DropKeyIndex();
    return;
  }
  const TPDFName* Key = FEntries.back().Key;
  if (!FKeyIndex->Usable || Key == nullptr) return;
  if (Key->Owner() != FOwner)
    FKeyIndex->Disable();
  else
    FKeyIndex->First.emplace(Key->Name(), static_cast<int32_t>(FEntries.size() - 1));
}

int32_t TPDFDictionary::FindIndexByKeyName(std::string_view Key) const {
  if (FEntries.size() >= kIndexFrom) {
    if (const TKeyIndex* Index = KeyIndex()) {
      // The index covers every non-null key, so a miss here is final and needs no scan.
      const auto It = Index->First.find(Key);
      return It != Index->First.end() ? It->second : -1;
    }
  }
  for (size_t I = 0; I < FEntries.size(); ++I) {
    const TPDFName* Name = FEntries[I].Key;
    if (Name != nullptr && Name->Name() == Key) return static_cast<int32_t>(I);
  }
  return -1;
}

TPDFObject* TPDFDictionary::FindValueByKeyName(std::string_view Key, bool FollowRef) const {
  const int32_t Index = FindIndexByKeyName(Key);
  if (Index < 0) return nullptr;
  TPDFObject* Value = FEntries[static_cast<size_t>(Index)].Value;
  if (FollowRef) {
    if (const TPDFIndRef* Ref = As<TPDFIndRef>(Value)) return Ref->Obj();
  }
  return Value;
}

TPDFEntry TPDFDictionary::GetEntry(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return TPDFEntry{};
  return FEntries[static_cast<size_t>(Index)];
}

void TPDFDictionary::Add(const std::string& KeyName, TPDFObject* Value) {
  // Storing a dictionary directly in itself is refused.
  if (Value != this && FOwner != nullptr) SetEntry(FOwner->NewCommonName(KeyName), Value);
  FChanged = true;
}

// Writes Dict as text and has this arena decode it, so the entries taken over do not belong to the
// source's arena; nullptr when there is no owner or the text does not decode to a dictionary.
TPDFDictionary* TPDFDictionary::Reparse(const TPDFDictionary* Dict) const {
  if (FOwner == nullptr) return nullptr;
  return As<TPDFDictionary>(FOwner->Decode(Dict->Output()));
}

void TPDFDictionary::AddDict(TPDFDictionary* Dict) {
  // Adding a dictionary to itself must stop here, as push_back below would upset the loop over the
  // same vector.
  if (Dict == nullptr || Dict == this) return;
  if (Dict->Owner() != FOwner) {
    Dict = Reparse(Dict);
    if (Dict == nullptr) return;
  }
  bool Appended = false;
  for (const TPDFEntry& Entry : Dict->FEntries) {
    // Existing keys win: merging A 1 with A 2 and B 3 gives A 1 and B 3. The search also sees
    // entries appended in this loop, so duplicates in Dict are taken once.
    if (Entry.Key == nullptr || FindIndexByKeyName(Entry.Key->Name()) >= 0) continue;
    FEntries.push_back(Entry);
    IndexAppended();
    CountEntry(Entry, 1);
    Appended = true;
  }
  if (Appended) FChanged = true;
}

void TPDFDictionary::Assign(TPDFDictionary* Dict) {
  if (Dict != nullptr && Dict != this) {
    if (Dict->Owner() != FOwner) Dict = Reparse(Dict);
    if (Dict != nullptr) {
      // The old entries are uncounted before the list is overwritten and the new ones counted
      // after, as CountChildHolders reads FEntries.
      CountChildHolders(-1);
      FEntries = Dict->FEntries;
      DropKeyIndex();
      CountChildHolders(1);
    }
  }
  FChanged = true;
}

void TPDFDictionary::DeleteEntryByKeyName(std::string_view Key) {
  const int32_t Index = FindIndexByKeyName(Key);
  if (Index < 0) return;
  CountEntry(FEntries[static_cast<size_t>(Index)], -1);
  FEntries.erase(FEntries.begin() + Index);
  // Later entries have moved down by one, so their positions in the index no longer hold.
  DropKeyIndex();
  FChanged = true;
}

void TPDFDictionary::PurgeKey(std::string_view Key) {
  const int32_t Index = FindIndexByKeyName(Key);
  if (Index < 0) return;
  // Copied because Purge may edit this dictionary; the closing delete searches by name again
  // rather than reusing Index.
  const TPDFEntry Entry = FEntries[static_cast<size_t>(Index)];
  if (Entry.Value != nullptr && (As<TPDFDictionary>(Entry.Value) != nullptr || As<TPDFArray>(Entry.Value) != nullptr))
    Entry.Value->Purge();
  if (FOwner != nullptr && Entry.Key != nullptr && !TPDFStructure::IsCommonName(Key)) FOwner->RemoveObject(Entry.Key);
  DeleteEntryByKeyName(Key);
  FChanged = true;
}

void TPDFDictionary::RenameKey(std::string_view OldName, const std::string& NewName) {
  if (FOwner == nullptr) return;
  // Goes through all entries, so duplicates are renamed as well, each keeping its position and
  // value.
  for (TPDFEntry& Entry : FEntries) {
    if (Entry.Key != nullptr && Entry.Key->Name() == OldName) {
      // A new key object: the old one may be shared with other dictionaries.
      CountHolder(Entry.Key, -1);
      Entry.Key = FOwner->NewCommonName(NewName);
      CountHolder(Entry.Key, 1);
      DropKeyIndex();
      FChanged = true;
    }
  }
}

// Unlike Clear, hands nothing to the arena and leaves FChanged as it was.
void TPDFDictionary::RemoveKeys() {
  CountChildHolders(-1);
  FEntries.clear();
  DropKeyIndex();
}

void TPDFDictionary::Clear() {
  if (FOwner != nullptr) {
    for (const TPDFEntry& Entry : FEntries) {
      FOwner->RemoveObject(Entry.Key);
      FOwner->RemoveObject(Entry.Value);
    }
  }
  CountChildHolders(-1);
  FEntries.clear();
  DropKeyIndex();
  FChanged = true;
}

void TPDFDictionary::SetEntry(TPDFName* Key, TPDFObject* Value) {
  const int32_t Index = Key != nullptr ? FindIndexByKeyName(Key->Name()) : -1;
  const TPDFEntry Entry{Key, Value};
  if (Index >= 0) {
    // Overwriting in place keeps the entry's position, so the index still leads to it.
    TPDFEntry& Old = FEntries[static_cast<size_t>(Index)];
    // The index may keep viewing the old key's bytes (it stays in the arena);
    // a key of another arena stops the index.
    if (FKeyIndex != nullptr && Key->Owner() != FOwner) FKeyIndex->Disable();
    CountEntry(Old, -1);
    Old = Entry;
  } else {
    FEntries.push_back(Entry);
    IndexAppended();
  }
  CountEntry(Entry, 1);
  FChanged = true;
}

std::string TPDFDictionary::DictType() const {
  // A Type given through a reference is not followed and yields an empty string.
  const TPDFName* Type = As<TPDFName>(FindValueByKeyName("Type", false));
  return Type != nullptr ? Type->Name() : std::string();
}

int32_t TPDFDictionary::IntValue(std::string_view Key, int32_t Default) const {
  const TPDFNumeric* Value = As<TPDFNumeric>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsInteger() : Default;
}

std::string TPDFDictionary::StringValue(std::string_view Key) const {
  const TPDFObject* Value = FindValueByKeyName(Key, true);
  if (const TPDFName* Name = As<TPDFName>(Value)) return Name->Name();
  if (const TPDFString* Str = As<TPDFString>(Value)) return Str->AsString();
  // An array is returned as its written text; other kinds, numbers included, give an empty string.
  if (const TPDFArray* Array = As<TPDFArray>(Value)) return Array->Output();
  return std::string();
}

bool TPDFDictionary::HasChild(const TPDFObject* AObject) const {
  for (const TPDFEntry& Entry : FEntries) {
    if (Entry.Key == AObject || Entry.Value == AObject) return true;
  }
  return false;
}

void TPDFDictionary::CountEntry(const TPDFEntry& Entry, int32_t Delta) const {
  CountHolder(Entry.Key, Delta);
  CountHolder(Entry.Value, Delta);
}

void TPDFDictionary::CountChildHolders(int32_t Delta) const {
  for (const TPDFEntry& Entry : FEntries) CountEntry(Entry, Delta);
}

void TPDFDictionary::ShiftWalk(int32_t Offset, TPDFVisited& Visited) {
  if (!Visited.insert(this).second) return;
  TPDFNestingGuard Guard;
  if (Guard.TooDeep()) return;
  for (const TPDFEntry& Entry : FEntries) ShiftStep(Entry.Value, Offset, Visited);
  FChanged = true;
}

void TPDFDictionary::PurgeWalk(TPDFVisited& Visited) {
  if (!Visited.insert(this).second) return;
  {
    TPDFNestingGuard Guard;
    // Past the depth limit the children are skipped, yet the walk still goes on to the base step
    // for the dictionary itself.
    if (!Guard.TooDeep()) {
      // A copy: purging may edit what this dictionary holds.
      const std::vector<TPDFEntry> Entries = FEntries;
      for (const TPDFEntry& Entry : Entries) {
        PurgeStep(Entry.Key, Visited);
        PurgeStep(Entry.Value, Visited);
      }
    }
  }
  FChanged = true;
  TPDFObject::PurgeWalk(Visited);
}

bool TPDFDictionary::ChangedWalk(TPDFVisited& Visited) const {
  if (FChanged) return true;
  if (!Visited.insert(this).second) return false;
  TPDFNestingGuard Guard;
  if (Guard.TooDeep()) return false;
  for (const TPDFEntry& Entry : FEntries) {
    if (ChangedStep(Entry.Value, Visited)) return true;
  }
  return false;
}

std::string TPDFDictionary::Output() const {
  TPDFNestingGuard Guard;
  if (Guard.TooDeep()) throw EEngineError("Dictionary nested too deep to write");
  TPDFTextBudget Budget(FOwner != nullptr ? FOwner->TextBound : kDefaultDecodeCap);
  const bool OldFormat = FOwner == nullptr || FOwner->OldFormat;
  // Several entries, or OldFormat, put each entry on its own line. Otherwise a single entry with
  // key text /A and value text 1 gives << /A 1 >>, and an empty dictionary gives << >>.
  const bool Lines = FEntries.size() > 1 || OldFormat;
  std::string Result = "<<";
  Result += Lines ? '\n' : ' ';
  for (const TPDFEntry& Entry : FEntries) {
    const size_t Mark = Result.size();
    try {
      if (Entry.Key != nullptr) Result += Entry.Key->Output();
      Result += ' ';
      if (Entry.Value != nullptr) Result += Entry.Value->Output();
      if (Lines && Result.back() != '\n') Result += '\n';
    } catch (const EObjectTextTooLong&) {
      // Has to come before the handler for EEngineError, its base class, or a passed bound would
      // be written off as one bad entry.
      throw;
    } catch (const EEngineError&) {
      // Half-written text is cut back to Mark and a PDF comment takes its place; its line end
      // keeps the closing >> out of the comment.
      Result.resize(Mark);
      Result += "% bug \n";
    }
    Budget.Spend(Result.size() - Mark);
  }
  if (FEntries.size() == 1 && !Lines) Result += ' ';
  Result += ">>\n";
  return Result;
}

int32_t TPDFDictionary::GetIntegerFor(std::string_view Key, int32_t Default) const {
  const TPDFNumeric* Value = As<TPDFNumeric>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsInteger() : Default;
}

int64_t TPDFDictionary::GetInt64For(std::string_view Key, int64_t Default) const {
  const TPDFNumeric* Value = As<TPDFNumeric>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsInt64() : Default;
}

double TPDFDictionary::GetNumberFor(std::string_view Key, double Default) const {
  const TPDFNumeric* Value = As<TPDFNumeric>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsDouble() : Default;
}

bool TPDFDictionary::GetBooleanFor(std::string_view Key, bool Default) const {
  const TPDFBoolean* Value = As<TPDFBoolean>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsBoolean() : Default;
}

std::string TPDFDictionary::GetNameFor(std::string_view Key, const std::string& Default) const {
  const TPDFName* Value = As<TPDFName>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->Name() : Default;
}

// Stricter than StringValue: a name or an array gives Default.
std::string TPDFDictionary::GetStringFor(std::string_view Key, const std::string& Default) const {
  const TPDFString* Value = As<TPDFString>(FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsString() : Default;
}

TPDFDictionary* TPDFDictionary::GetDictFor(std::string_view Key) const {
  return As<TPDFDictionary>(FindValueByKeyName(Key, true));
}

TPDFArray* TPDFDictionary::GetArrayFor(std::string_view Key) const {
  return As<TPDFArray>(FindValueByKeyName(Key, true));
}

TPDFStream* TPDFDictionary::GetStreamFor(std::string_view Key) const {
  return As<TPDFStream>(FindValueByKeyName(Key, true));
}

TPDFDictionary* TPDFDictionary::EnsureDictFor(const std::string& Key, bool* Added) {
  TPDFDictionary* Sub = GetDictFor(Key);
  const bool Make = Sub == nullptr && FOwner != nullptr;
  // Also true when the key exists with another kind of value, which is then replaced. Without an
  // owner nothing is made: Added is false and the result can be nullptr.
  if (Added != nullptr) *Added = Make;
  if (Make) {
    PurgeKey(Key);
    Sub = FOwner->NewDictionary();
    Add(Key, Sub);
  }
  return Sub;
}
