#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/TFixedSizePool.h"
#include "platform/THugePageAllocator.h"
#include "syntax/filters/DecodeLimits.h"
#include "syntax/objects/PDFEvents.h"
#include "syntax/objects/TPDFObject.h"
#include "syntax/objects/TPDFStringMode.h"
#include "syntax/lists/TYztByteArray.h"

class TPDFArray;
class TPDFBoolean;
class TPDFDictionary;
class TPDFIndRef;
class TPDFName;
class TPDFNull;
class TPDFNumeric;
class TPDFObject;
class TPDFStream;
class TPDFString;
class TTrelliqStringList;
class TPDFScratchClient;

// The arena of PDF objects: makes, registers and owns every object; objects
// are freed only when the arena is cleared or destroyed. Also the entry point
// of the parser (Decode...) and the holder of the document's event handlers.
class TPDFStructure {
public:
  TPDFStructure();
  ~TPDFStructure();
  TPDFStructure(const TPDFStructure&) = delete;
  TPDFStructure& operator=(const TPDFStructure&) = delete;

  // Frees every object and restores the output defaults; handlers stay bound.
  void Clear();
  void AddObject(std::unique_ptr<TPDFObject> Obj);
  void ReserveObjects(int32_t Count);
  // Takes Obj off the registry, in constant time, unless it is a common name
  // or still held by a registered dictionary or array. Nothing is freed here:
  // records, the trailer and the page tree may still point at it; it goes
  // with Clear or the arena. The registry's order changes.
  void RemoveObject(TPDFObject* Obj);
  int32_t GetObjectCount() const { return static_cast<int32_t>(FObjects.size()); }
  int32_t ObjectCount() const { return GetObjectCount(); }
  // Spare registry slots before the next growth.
  int32_t Reserved() const { return FReserved; }
  TPDFObject* GetObject(int32_t Index) const;
  // Starts a scratch span: the objects made from now on can be freed
  // together by ReleaseScratch. Spans do not nest: false, and nothing
  // starts, while one is open.
  bool BeginScratch();
  // Frees the objects made since BeginScratch and ends the span, unless
  // something may still point at one of them: an older object took one in,
  // an object left the registry (an older one's place then goes to a newer
  // one), a shared name was made, or the scratch client cannot let go. An arena
  // that looks up indirect objects and has no client frees nothing.
  bool ReleaseScratch();
  // Ends the span and keeps its objects.
  void EndScratch();
  bool InScratch() const { return FScratchMark >= 0; }
  // Whether Obj was made in the open span.
  bool IsScratch(const TPDFObject* Obj) const {
    return Obj != nullptr && FScratchMark >= 0 && Obj->FOwner == this && Obj->FRegistryIndex >= FScratchMark;
  }
  // Holder has taken in Child: an older object holding one of the span's
  // spoils the span (an object off the registry counts as older).
  void NoteHold(const TPDFObject* Holder, const TPDFObject* Child) {
    if (FScratchMark >= 0 && Holder->FRegistryIndex < FScratchMark && IsScratch(Child)) FScratchSpoiled = true;
  }
  // Told of every span; the document that owns the arena.
  TPDFScratchClient* ScratchClient = nullptr;
  // The first registered name object of those bytes, in registry order;
  // nullptr when there is none. Scans the registry: no caller needs it fast,
  // and an index of every parsed name cost a large file much memory.
  TPDFName* FindName(std::string_view Name) const;
  void ShiftIndRef(int32_t Offset, bool ZeroGen);
  void ReplaceIndRef(const TTrelliqStringList& AddedObjects, int32_t Offset);

  TPDFNull* NewNull();
  TPDFBoolean* NewBoolean(bool Value);
  TPDFNumeric* NewNumeric(double Value);
  TPDFName* NewName(std::string_view Value);
  // One shared object per name of the common-name table, shared only with
  // names this call made, never with a parsed value.
  TPDFName* NewCommonName(const std::string& Value);
  TPDFString* NewString(const std::string& Value, TPDFStringMode Mode);
  TPDFString* NewTextString(const std::u16string& Value);
  TPDFIndRef* NewIndirectRef(int32_t ObjNum, int32_t GenNum);
  TPDFDictionary* NewDictionary();
  TPDFArray* NewArray();
  TPDFArray* NewArray(const std::vector<TPDFObject*>& Value);
  TPDFArray* NewIntArray(const std::vector<int32_t>& Value);
  TPDFArray* NewDoubleArray(const std::vector<double>& Value);
  TPDFStream* NewStream(const std::string& Value, bool Compress);
  TPDFStream* NewStream(const TYztByteArray& Value, bool Compress);
  TPDFStream* NewTextStream(const std::u16string& Value, bool Compress);
  TPDFStream* NewStreamWithDict(const std::string& Value, TPDFDictionary* StreamDict);
  // A deep copy of a direct value in this arena: containers are copied item
  // by item, references become new references to the same object, so the
  // copy shares no object with Source. Raises EEngineError past the nesting
  // limit or past TextBound / 16 objects.
  TPDFObject* CopyDirect(const TPDFObject* Source);

  // The arena's one copy of a name's bytes; it lives as long as the arena.
  const std::string* InternName(std::string_view Value);
  // The bytes of a name that was never given any.
  static const std::string& EmptyName();
  // Counts names of this arena whose bytes changed after they were first set;
  // dictionaries drop their key index when it moves.
  uint64_t NameEdits() const { return FNameEdits; }
  void NoteNameEdit() { ++FNameEdits; }

  // Parser: one object (with everything nested in it) from byte StartPos
  // (1-based); never nullptr, never raises: what cannot be read is a null
  // object with ObjectLength 0. A dictionary leaves out the entries of
  // SkippedKeys, whose values are read past but not made.
  TPDFObject* DecodeWithLength(std::string_view Source, int64_t& ObjectLength, int64_t StartPos,
                               std::span<const std::string_view> SkippedKeys = {});
  // The same for texts under 2 GiB; a longer object's length is capped.
  TPDFObject* DecodeWithLength(std::string_view Source, int32_t& ObjectLength, int32_t StartPos,
                               std::span<const std::string_view> SkippedKeys = {});
  TPDFObject* Decode(std::string_view Source);
  // Escapes of one literal string given with its parentheses.
  static std::string DecodeString(std::string_view Source);
  // One hexadecimal string given with its angle brackets.
  static std::string DecodeHex(std::string_view Source);
  // Object text laid out one token per line.
  static std::string KillWhitespace(const std::string& OrigS);

  // Whether "[" + Name + "]" occurs in the common-name table.
  static bool IsCommonName(std::string_view Name);

  // Takes back the slot of an object made in size class SlotClass.
  void GiveSlot(uint8_t SlotClass, void* Slot);

  TIndObjLookupEvent OnIndObjLookup;
  TNewIndObjEvent OnNewIndObj;
  // Dictionary layout of Output: every entry on its own line.
  bool OldFormat = true;
  // Number format pattern kept for callers.
  std::string PDFPrecision = "0.0000";
  // Decimals written for numbers.
  int32_t PDFPrecNum = 4;
  // Most text one Output (or a copy through text) may produce, over all the
  // containers it passes, before it raises EObjectTextTooLong.
  int64_t TextBound = kDefaultDecodeCap;

private:
  template <class T, class... Args>
  T* Make(Args&&... args);

  // Objects come from slots of their size, in classes of kSlotStep bytes up
  // to kSlotClasses * kSlotStep: a large file makes millions of them.
  static constexpr std::size_t kSlotStep = 16;
  static constexpr std::size_t kSlotClasses = 16;
  // Declared before the registries so that they outlive every object in them.
  std::array<std::unique_ptr<TFixedSizePool>, kSlotClasses> FSlots;
  std::unordered_set<std::string> FNameBytes;
  // The last bytes interned in each slot of their cheap hash: a file repeats
  // a few names millions of times.
  static constexpr size_t kNameCacheSlots = 1024;
  std::array<const std::string*, kNameCacheSlots> FNameCache{};
  THugeVector<std::unique_ptr<TPDFObject>> FObjects;
  // Taken off the registry, freed with the arena.
  std::vector<std::unique_ptr<TPDFObject>> FRemoved;
  int32_t FReserved = 0;
  // Registry size at BeginScratch, -1 outside a span.
  int32_t FScratchMark = -1;
  bool FScratchSpoiled = false;
  // The names NewCommonName made, by their bytes.
  std::unordered_map<std::string, TPDFName*> FCommonNames;
  uint64_t FNameEdits = 0;
};
