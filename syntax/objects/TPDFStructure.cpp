/*
 * Makes, registers and frees the objects of one arena, and parses, copies and tidies PDF text. The
 * factory methods go through Make, which takes memory from a slot pool where the size allows and
 * adds the object to FObjects. Each object knows its index there, so that removal needs no search;
 * removed objects are parked in FRemoved instead of being freed at once. A scratch span remembers
 * the registry's size, and its release frees what was added since, unless FScratchSpoiled was set
 * meanwhile. Names share their bytes through InternName.
 */
#include "syntax/objects/TPDFStructure.h"

#include <cstdint>
#include "platform/EEngineError.h"

#include <algorithm>

#include "syntax/filters/ASCIIHex.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNestingGuard.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFScratchClient.h"
#include "syntax/parsing/TPDFParser.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/lists/TTrelliqStringList.h"
#include "syntax/text/PDFCharClasses.h"

namespace {

// Keys shared as one name object by every dictionary that adds them.
constexpr std::string_view kCommonNames =
    "[MediaBox][Length][CropBox][Type][Subtype][Name][Pages][Page][Parent][Font][Contents][BaseFont][PDF][Text]"
    "[ImageB][ImageC][ImageI][Resources][ProcSet][ExtGState][Type1][TrueType][WinAnsiEncoding][Filter]"
    "[FlateDecode][Annot][URI][Goto][XYZ][wGnB][Trelliq]";

// The registry grows by this many slots once fewer than kRegistryLowWater
// spare ones remain.
constexpr int32_t kRegistryGrowth = 1000;
constexpr int32_t kRegistryLowWater = 100;

}  // namespace

TPDFStructure::TPDFStructure() = default;

TPDFStructure::~TPDFStructure() = default;

template <class T, class... Args>
T* TPDFStructure::Make(Args&&... args) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  // The size is rounded up to whole steps: with a step of 16, an object of 40 bytes gets class (40
  // + 15) / 16 = 3, a slot of 48.
  constexpr std::size_t SlotClass = (sizeof(T) + kSlotStep - 1) / kSlotStep;
  // Objects too large for the pools keep FSlotClass 0, which sends their delete to the global
  // allocator.
  if constexpr (SlotClass > kSlotClasses) {
    auto Obj = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* Result = Obj.get();
    AddObject(std::move(Obj));
    return Result;
  } else {
    auto& Pool = FSlots[SlotClass - 1];
    if (!Pool) Pool = std::make_unique<TFixedSizePool>(SlotClass * kSlotStep);
    void* Slot = Pool->Take();
    T* Result;
    // A constructor that throws leaves no object whose delete would return the slot, so it is
    // given back by hand.
    try {
      Result = ::new (Slot) T(this, std::forward<Args>(args)...);
    } catch (...) {
      Pool->Give(Slot);
      throw;
    }
    // Set before ownership passes on: if registering throws, the unique_ptr deletes the object,
    // and that delete must already know its slot class.
    Result->FSlotClass = static_cast<uint8_t>(SlotClass);
    AddObject(std::unique_ptr<TPDFObject>(Result));
    return Result;
  }
}

// Classes count from 1, since 0 means no slot; the pool exists because the slot was taken from it.
void TPDFStructure::GiveSlot(uint8_t SlotClass, void* Slot) { FSlots[SlotClass - 1]->Give(Slot); }

bool TPDFStructure::IsCommonName(std::string_view Name) {
  // Every dictionary entry made asks this: the table's entries are looked up
  // whole, and only a name holding a bracket (which could span entries) is
  // searched for in the table's text.
  static const std::unordered_set<std::string_view> Entries = [] {
    std::unordered_set<std::string_view> Result;
    for (size_t Open = kCommonNames.find('['); Open != std::string_view::npos;) {
      const size_t Close = kCommonNames.find(']', Open);
      Result.insert(kCommonNames.substr(Open + 1, Close - Open - 1));
      Open = kCommonNames.find('[', Close);
    }
    return Result;
  }();
  if (Name.find_first_of("[]") == std::string_view::npos) return Entries.count(Name) != 0;
  // With brackets put around it, a name such as Type][Subtype matches across two neighbouring
  // entries and so counts as common.
  std::string Bracketed;
  Bracketed.reserve(Name.size() + 2);
  Bracketed += '[';
  Bracketed += Name;
  Bracketed += ']';
  return kCommonNames.find(Bracketed) != std::string_view::npos;
}

void TPDFStructure::Clear() {
  // An open span's mark means nothing in an emptied registry, so its release has to be refused.
  if (FScratchMark >= 0) FScratchSpoiled = true;
  FObjects.clear();
  FObjects.shrink_to_fit();
  FRemoved.clear();
  FRemoved.shrink_to_fit();
  // This table holds plain pointers to names that have just been freed.
  FCommonNames.clear();
  // No object is left to point at them.
  FNameCache.fill(nullptr);
  FNameBytes.clear();
  FReserved = 0;
  PDFPrecision = "0.0000";
  PDFPrecNum = 4;
  OldFormat = true;
}

void TPDFStructure::ReserveObjects(int32_t Count) {
  if (FReserved >= Count) return;
  // The spare count follows the registry's rule; the storage itself grows
  // geometrically so that large files do not copy the registry over and over.
  const size_t Needed = FObjects.size() + static_cast<size_t>(Count);
  // With room for 1000 objects and 1950 needed, 2000 are reserved; doubling keeps the number of
  // moves low.
  if (FObjects.capacity() < Needed) FObjects.reserve(std::max(Needed, FObjects.capacity() * 2));
  FReserved = Count;
}

void TPDFStructure::AddObject(std::unique_ptr<TPDFObject> Obj) {
  if (Obj == nullptr) return;
  if (FReserved < kRegistryLowWater) ReserveObjects(kRegistryGrowth);
  TPDFObject* Added = Obj.get();
  Added->FRegistryIndex = static_cast<int32_t>(FObjects.size());
  FObjects.push_back(std::move(Obj));
  // Has to follow the setting of the index, since CountHolder skips unregistered containers.
  // Places filled during construction are counted here.
  Added->CountChildHolders(1);
  --FReserved;
}

// Takes an object off the registry if it is registered here, is not a common name and has no
// registered holder; otherwise nothing happens.
void TPDFStructure::RemoveObject(TPDFObject* Obj) {
  if (Obj == nullptr || Obj->FRegistryIndex < 0) return;
  const auto Index = static_cast<size_t>(Obj->FRegistryIndex);
  if (Index >= FObjects.size() || FObjects[Index].get() != Obj) return;  // another arena's
  // Common names can be keys of many dictionaries at once, so purging one dictionary must not take
  // them away.
  if (const TPDFName* Name = As<TPDFName>(Obj); Name != nullptr && Name->Common()) return;
  if (Obj->FHolders > 0) return;
  // Done while the index is still set; after that CountHolder would ignore this container and its
  // children would stay counted as held.
  Obj->CountChildHolders(-1);
  // An older object's place goes to a newer one, which the span would then
  // miss; a newer one may still be held from outside the arena.
  if (FScratchMark >= 0) FScratchSpoiled = true;
  // Parked rather than freed, so that pointers still kept to it, such as a stream's to its old
  // dictionary, do not dangle at once.
  FRemoved.push_back(std::move(FObjects[Index]));
  // The last object fills the gap: removing index 2 of 6 moves the object at 5 to 2. When the
  // removed object is itself the last, there is nothing to move.
  if (Index + 1 != FObjects.size()) {
    FObjects[Index] = std::move(FObjects.back());
    FObjects[Index]->FRegistryIndex = static_cast<int32_t>(Index);
  }
  FObjects.pop_back();
  Obj->FRegistryIndex = -1;
  ++FReserved;
}

bool TPDFStructure::BeginScratch() {
  // A nested call gets false and must not end the span, which belongs to the outer caller.
  if (FScratchMark >= 0) return false;
  // Objects from this index onwards belong to the span.
  FScratchMark = GetObjectCount();
  FScratchSpoiled = false;
  if (ScratchClient != nullptr) ScratchClient->ScratchBegun();
  return true;
}

void TPDFStructure::EndScratch() {
  if (FScratchMark < 0) return;
  FScratchMark = -1;
  if (ScratchClient != nullptr) ScratchClient->ScratchEnded();
}

// Ends the open span and frees its objects when nothing forbids it. False means that they were
// kept, or that no span was open.
bool TPDFStructure::ReleaseScratch() {
  const int32_t Mark = FScratchMark;
  if (Mark < 0) return false;
  // Objects looked up were handed to the lookup's owner: only a client can
  // let go of them.
  const bool Vouched = ScratchClient != nullptr ? ScratchClient->CanReleaseScratch() : !OnIndObjLookup;
  // The span is over even when the release is refused; its objects then live on as ordinary ones.
  if (FScratchSpoiled || !Vouched) {
    EndScratch();
    return false;
  }
  // The client is told of both the release and the end while the objects still exist, so it can
  // still look at them when letting go.
  if (ScratchClient != nullptr) ScratchClient->ReleasingScratch();
  EndScratch();
  // Older objects they hold count one holder less; then newest first, as
  // an object goes before those it was made from.
  for (size_t I = static_cast<size_t>(Mark); I < FObjects.size(); ++I) FObjects[I]->CountChildHolders(-1);
  // All counts are settled before the first object is freed, because uncounting writes to children
  // that may lie in the span too.
  while (FObjects.size() > static_cast<size_t>(Mark)) {
    FObjects.pop_back();
    ++FReserved;
  }
  return true;
}

// An index is no lasting handle, as a removal moves the last object into the gap.
TPDFObject* TPDFStructure::GetObject(int32_t Index) const {
  if (Index < 0 || Index >= GetObjectCount()) return nullptr;
  return FObjects[static_cast<size_t>(Index)].get();
}

// Searches the whole registry, so the time grows with the number of objects; of several equal
// names the first in registry order is returned.
TPDFName* TPDFStructure::FindName(std::string_view Name) const {
  for (const auto& Obj : FObjects)
    if (TPDFName* Candidate = As<TPDFName>(Obj.get()); Candidate != nullptr && Candidate->Name() == Name)
      return Candidate;
  return nullptr;
}

void TPDFStructure::ShiftIndRef(int32_t Offset, bool ZeroGen) {
  for (const auto& Obj : FObjects) {
    if (TPDFIndRef* Ref = As<TPDFIndRef>(Obj.get())) {
      // The registry lists each reference once, so each is shifted once however many containers
      // hold it.
      Ref->ShiftIndRef(Offset);
      if (ZeroGen) Ref->GenNum = 0;
    }
  }
}

void TPDFStructure::ReplaceIndRef(const TTrelliqStringList& AddedObjects, int32_t Offset) {
  for (const auto& Obj : FObjects) {
    if (TPDFIndRef* Ref = As<TPDFIndRef>(Obj.get())) {
      // The reference's own text is the search key. If "12 0 R" stands at index 3 and Offset is
      // 100, it becomes 103 0 R; a reference not in the list becomes 0 0 R, a number no PDF object
      // in use has.
      const int32_t Index = AddedObjects.IndexOf(Ref->Output());
      Ref->ObjNum = Index >= 0 ? static_cast<int32_t>(static_cast<uint32_t>(Index) + static_cast<uint32_t>(Offset)) : 0;
      Ref->GenNum = 0;
    }
  }
}

TPDFNull* TPDFStructure::NewNull() { return Make<TPDFNull>(); }

TPDFBoolean* TPDFStructure::NewBoolean(bool Value) {
  auto* Result = Make<TPDFBoolean>();
  Result->SetTo(Value);
  return Result;
}

TPDFNumeric* TPDFStructure::NewNumeric(double Value) {
  auto* Result = Make<TPDFNumeric>();
  Result->SetTo(Value);
  return Result;
}

// Returns the arena's single copy of the bytes. The cache in front of the set keeps the last copy
// used per slot, and the bytes are compared on a hit, so a collision costs a set lookup but never
// gives a wrong name.
const std::string* TPDFStructure::InternName(std::string_view Value) {
  uint64_t Hash = 14695981039346656037ULL;
  for (const char C : Value) Hash = (Hash ^ static_cast<uint8_t>(C)) * 1099511628211ULL;
  // The upper half of the hash is folded in so that it also affects the slot. The mask needs
  // kNameCacheSlots to be a power of two.
  const std::string*& Slot = FNameCache[static_cast<size_t>(Hash ^ (Hash >> 32)) & (kNameCacheSlots - 1)];
  if (Slot != nullptr && *Slot == Value) return Slot;
  // Names and cache keep this address, so the set must not move its elements when it grows.
  Slot = &*FNameBytes.emplace(Value).first;
  return Slot;
}

// Gives a new name something to point at until its first SetTo.
const std::string& TPDFStructure::EmptyName() {
  static const std::string Empty;
  return Empty;
}

TPDFName* TPDFStructure::NewName(std::string_view Value) {
  auto* Result = Make<TPDFName>();
  Result->SetTo(Value);
  return Result;
}

TPDFName* TPDFStructure::NewCommonName(const std::string& Value) {
  const bool Shared = IsCommonName(Value);
  if (Shared) {
    const auto It = FCommonNames.find(Value);
    // A shared name whose bytes someone set since is shared no more.
    if (It != FCommonNames.end() && It->second->Name() == Value) return It->second;
  }
  TPDFName* Result = NewName(Value);
  // Set for names outside the table too, so RemoveObject leaves every name made here in place.
  Result->SetCommon(true);
  if (Shared) {
    // The table outlives any span.
    if (FScratchMark >= 0) FScratchSpoiled = true;
    // Also replaces an entry whose name object has been given other bytes since.
    FCommonNames[Value] = Result;
  }
  return Result;
}

// Copies a value with all it holds directly into this arena. Nothing remembers what was copied, so
// an object held in two places becomes two objects, and a cycle of containers ends in an
// exception.
TPDFObject* TPDFStructure::CopyDirect(const TPDFObject* Source) {
  // One is spent per value visited: a TextBound of 1600 would allow 100.
  int64_t Left = TextBound / 16;
  // Explicit recursion over the source's containers, bounded in depth by the
  // nesting guard and in size by Left.
  struct TCopier {
    TPDFStructure& Arena;
    int64_t& Left;
    TPDFObject* Copy(const TPDFObject* Obj) {
      // Copies made before a throw stay in the registry.
      if (--Left < 0) throw EEngineError("Object too large to copy");
      TPDFNestingGuard Guard;
      if (Guard.TooDeep()) throw EEngineError("Object nested too deep to copy");
      // A null pointer is treated as the null kind, so each call returns an object.
      switch (Obj != nullptr ? Obj->SpyType() : '0') {
        case TPDFBoolean::KindLetter: return Arena.NewBoolean(static_cast<const TPDFBoolean*>(Obj)->AsBoolean());
        case TPDFNumeric::KindLetter: return Arena.NewNumeric(static_cast<const TPDFNumeric*>(Obj)->AsDouble());
        case TPDFName::KindLetter: return Arena.NewName(static_cast<const TPDFName*>(Obj)->Name());
        case TPDFString::KindLetter: {
          const auto* Str = static_cast<const TPDFString*>(Obj);
          return Arena.NewString(Str->AsString(), Str->StringMode);
        }
        case TPDFIndRef::KindLetter: {
          const auto* Ref = static_cast<const TPDFIndRef*>(Obj);
          // Only the numbers are copied; the target is not followed, which also keeps reference
          // cycles out of the recursion.
          return Arena.NewIndirectRef(Ref->ObjNum, Ref->GenNum);
        }
        case TPDFArray::KindLetter: {
          TPDFArray* Result = Arena.NewArray();
          for (const TPDFObject* Item : static_cast<const TPDFArray*>(Obj)->Items()) Result->Add(Copy(Item));
          return Result;
        }
        case TPDFDictionary::KindLetter: {
          TPDFDictionary* Result = Arena.NewDictionary();
          for (const TPDFEntry& Entry : static_cast<const TPDFDictionary*>(Obj)->Entries()) {
            if (Entry.Key != nullptr) Result->Add(Entry.Key->Name(), Copy(Entry.Value));
          }
          return Result;
        }
        case TPDFStream::KindLetter: {
          const auto* Stream = static_cast<const TPDFStream*>(Obj);
          // The data is copied still encoded, matching the copied filter keys. For a stream
          // without a dictionary Copy returns a null object, which the cast turns back into
          // nullptr.
          return Arena.NewStreamWithDict(Stream->Stream(), As<TPDFDictionary>(Copy(Stream->Dictionary())));
        }
        default:
          return Arena.NewNull();
      }
    }
  } Copier{*this, Left};
  TPDFObject* Result = Copier.Copy(Source);
  // Some kinds, such as references, are made without the changed flag, so the top object is marked
  // here whatever its kind.
  Result->SetChanged(true);
  return Result;
}

TPDFString* TPDFStructure::NewString(const std::string& Value, TPDFStringMode Mode) {
  auto* Result = Make<TPDFString>();
  Result->SetTo(Value);
  Result->StringMode = Mode;
  return Result;
}

TPDFString* TPDFStructure::NewTextString(const std::u16string& Value) {
  auto* Result = Make<TPDFString>();
  Result->SetToTextString(Value);
  return Result;
}

TPDFIndRef* TPDFStructure::NewIndirectRef(int32_t ObjNum, int32_t GenNum) {
  auto* Result = Make<TPDFIndRef>();
  // Written straight to the fields, so a new reference does not count as changed, unlike a new
  // number or name.
  Result->ObjNum = ObjNum;
  Result->GenNum = GenNum;
  return Result;
}

TPDFDictionary* TPDFStructure::NewDictionary() { return Make<TPDFDictionary>(); }

TPDFArray* TPDFStructure::NewArray() { return Make<TPDFArray>(); }

TPDFArray* TPDFStructure::NewArray(const std::vector<TPDFObject*>& Value) {
  auto* Result = Make<TPDFArray>();
  for (TPDFObject* Item : Value) Result->Add(Item);
  return Result;
}

TPDFArray* TPDFStructure::NewIntArray(const std::vector<int32_t>& Value) {
  std::vector<TPDFObject*> Items;
  Items.reserve(Value.size());
  for (const int32_t Item : Value) Items.push_back(NewNumeric(Item));
  return NewArray(Items);
}

TPDFArray* TPDFStructure::NewDoubleArray(const std::vector<double>& Value) {
  std::vector<TPDFObject*> Items;
  Items.reserve(Value.size());
  for (const double Item : Value) Items.push_back(NewNumeric(Item));
  return NewArray(Items);
}

TPDFStream* TPDFStructure::NewStream(const std::string& Value, bool Compress) {
  auto* Result = Make<TPDFStream>();
  Result->SetTo(Value, Compress);
  return Result;
}

TPDFStream* TPDFStructure::NewStream(const TYztByteArray& Value, bool Compress) {
  return NewStream(std::string(Value.begin(), Value.end()), Compress);
}

TPDFStream* TPDFStructure::NewTextStream(const std::u16string& Value, bool Compress) {
  auto* Result = Make<TPDFStream>();
  Result->SetToTextString(Value, Compress);
  return Result;
}

// Neither /Length nor /Filter is set here, so StreamDict must already describe Value.
TPDFStream* TPDFStructure::NewStreamWithDict(const std::string& Value, TPDFDictionary* StreamDict) {
  return Make<TPDFStream>(Value, StreamDict);
}

TPDFObject* TPDFStructure::DecodeWithLength(std::string_view Source, int64_t& ObjectLength, int64_t StartPos,
                                            std::span<const std::string_view> SkippedKeys) {
  // The parser lives for this call only, but the objects it makes belong to this arena and outlast
  // it.
  TPDFParser Parser(*this, Source);
  Parser.SkipValuesOf(SkippedKeys);
  return Parser.DecodeWithLength(ObjectLength, StartPos);
}

TPDFObject* TPDFStructure::DecodeWithLength(std::string_view Source, int32_t& ObjectLength, int32_t StartPos,
                                            std::span<const std::string_view> SkippedKeys) {
  int64_t Length = 0;
  TPDFObject* Result = DecodeWithLength(Source, Length, int64_t{StartPos}, SkippedKeys);
  // A length past the 32-bit range is capped, not wrapped: 3000000000 is reported as 2147483647.
  ObjectLength = Length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(Length);
  return Result;
}

TPDFObject* TPDFStructure::Decode(std::string_view Source) {
  int64_t ObjectLength = 0;
  return DecodeWithLength(Source, ObjectLength, 1);
}

std::string TPDFStructure::DecodeString(std::string_view Source) { return TPDFParser::DecodeLiteralEscapes(Source); }

std::string TPDFStructure::DecodeHex(std::string_view Source) { return HexDecodeString(std::string(Source)); }

// Puts the tokens of an object's text on lines of their own: "<</A 1>>" becomes the four lines <<,
// /A, 1 and >>. Strings are kept whole, and stream data is copied untouched.
std::string TPDFStructure::KillWhitespace(const std::string& OrigS) {
  auto IsWhite = IsPDFWhiteSpace;
  auto EndsName = [](char C) { return !IsPDFRegular(C); };
  // The added line end closes a last token that has nothing after it.
  const std::string S = OrigS + "\n";
  const size_t N = S.size();
  std::string Out;
  Out.reserve(N);
  auto NewLine = [&] {
    // Never writes a second line end in a row, so callers can ask for a new line freely.
    if (!Out.empty() && Out.back() != '\n') Out += '\n';
  };
  // Comments are dropped only inside a dictionary, and the word stream starts the data only
  // outside one. Unmatched closing brackets do not take the depth below 0.
  int32_t DictDepth = 0;
  size_t I = 0;
  while (I < N) {
    const char C = S[I];
    const char Next = I + 1 < N ? S[I + 1] : '\0';
    if (IsWhite(C)) {
      while (I < N && IsWhite(S[I])) ++I;
      NewLine();
    } else if (C == '<' && Next == '<') {
      NewLine();
      Out += "<<";
      I += 2;
      ++DictDepth;
    } else if (C == '>' && Next == '>') {
      NewLine();
      Out += ">>\n";
      I += 2;
      if (DictDepth > 0) --DictDepth;
    } else if (C == '<') {
      NewLine();
      for (; I < N; ++I) {
        // White space in a hex string means nothing: "<48 65>" becomes "<4865>".
        if (!IsWhite(S[I])) Out += S[I];
        if (S[I] == '>') break;
      }
      ++I;
    } else if (C == '[' || C == ']') {
      NewLine();
      Out += C;
      ++I;
    } else if (C == '(') {
      NewLine();
      int32_t Depth = 0;
      for (; I < N; ++I) {
        Out += S[I];
        // An escaped character is copied together with its backslash, so in "(a\)b)" the first
        // closing parenthesis does not end the string.
        if (S[I] == '\\' && I + 1 < N) {
          Out += S[++I];
        } else if (S[I] == '(') {
          ++Depth;
        } else if (S[I] == ')' && --Depth == 0) {
          break;
        }
      }
      ++I;
    } else if (C == '/') {
      NewLine();
      Out += C;
      for (++I; I < N && !EndsName(S[I]); ++I) Out += S[I];
    } else if (C == '%' && DictDepth > 0 && (Out.empty() || Out.back() == '\n')) {
      while (I < N && S[I] != '\r' && S[I] != '\n') ++I;
    } else if (DictDepth == 0 && S.compare(I, 6, "stream") == 0) {
      // Stream data may hold any bytes, so the rest is taken as it is and the scan stops.
      Out.append(S, I, std::string::npos);
      break;
    } else {
      Out += C;
      ++I;
    }
  }
  size_t Lead = 0;
  while (Lead < Out.size() && IsWhite(Out[Lead])) ++Lead;
  return Out.substr(Lead);
}
