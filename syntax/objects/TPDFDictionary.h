#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/objects/TPDFEntry.h"
#include "syntax/objects/TPDFObject.h"

class TPDFArray;
class TPDFStream;

// Entries in insertion order, keys compared byte for byte. Keys and values
// are held, not owned. A lookup answers the first entry with the key's bytes;
// from kIndexFrom entries on it goes through a hash index of the keys.
class TPDFDictionary : public TPDFObject {
public:
  static constexpr char KindLetter = 'D';
  explicit TPDFDictionary(TPDFStructure* AOwner);
  ~TPDFDictionary() override;

  int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
  int32_t GetCount() const { return Count(); }
  const std::vector<TPDFEntry>& Entries() const { return FEntries; }

  int32_t FindIndexByKeyName(std::string_view Key) const;
  // With FollowRef a reference value is resolved one level.
  TPDFObject* FindValueByKeyName(std::string_view Key, bool FollowRef) const;
  TPDFEntry GetEntry(int32_t Index) const;
  void Add(const std::string& KeyName, TPDFObject* Value);
  void AddDict(TPDFDictionary* Dict);
  void Assign(TPDFDictionary* Dict);
  void DeleteEntryByKeyName(std::string_view Key);
  void PurgeKey(std::string_view Key);
  void RenameKey(std::string_view OldName, const std::string& NewName);
  void RemoveKeys();
  void Clear();
  // Replaces the value of an entry with the same key bytes in place, or appends.
  void SetEntry(TPDFName* Key, TPDFObject* Value);
  // Room for Count entries in all, so that adding them allocates once.
  void ReserveEntries(size_t Count) { FEntries.reserve(Count); }

  std::string DictType() const;
  int32_t IntValue(std::string_view Key, int32_t Default) const;
  std::string StringValue(std::string_view Key) const;

  bool HasChild(const TPDFObject* AObject) const override;
  std::string Output() const override;

  // Typed readers: one reference followed; Default (or nullptr) for a missing
  // key or a value of another kind.
  int32_t GetIntegerFor(std::string_view Key, int32_t Default) const;
  // For offsets and sizes: AsInt64 of the value.
  int64_t GetInt64For(std::string_view Key, int64_t Default) const;
  double GetNumberFor(std::string_view Key, double Default) const;
  bool GetBooleanFor(std::string_view Key, bool Default) const;
  std::string GetNameFor(std::string_view Key, const std::string& Default) const;
  std::string GetStringFor(std::string_view Key, const std::string& Default) const;
  TPDFDictionary* GetDictFor(std::string_view Key) const;
  TPDFArray* GetArrayFor(std::string_view Key) const;
  TPDFStream* GetStreamFor(std::string_view Key) const;

  // The dictionary under Key (one reference followed); when the value is
  // missing or of another kind the key is purged and a new empty dictionary
  // added in its place. Added (when given) tells which happened.
  TPDFDictionary* EnsureDictFor(const std::string& Key, bool* Added = nullptr);

protected:
  bool ChangedWalk(TPDFVisited& Visited) const override;
  void PurgeWalk(TPDFVisited& Visited) override;
  void ShiftWalk(int32_t Offset, TPDFVisited& Visited) override;
  void CountChildHolders(int32_t Delta) const override;

private:
  // Below this many entries a linear scan is faster than hashing the key.
  static constexpr size_t kIndexFrom = 16;
  struct TKeyIndex;
  // The key index, built when missing or stale; nullptr when lookups scan.
  const TKeyIndex* KeyIndex() const;
  // Keeps the index in step with an entry just pushed at the back.
  void IndexAppended();
  // Drops the index after entries moved or keys changed; the next lookup rebuilds it.
  void DropKeyIndex();

  void CountEntry(const TPDFEntry& Entry, int32_t Delta) const;
  // Copies Dict of another arena into this one by writing and parsing it.
  TPDFDictionary* Reparse(const TPDFDictionary* Dict) const;

  std::vector<TPDFEntry> FEntries;
  mutable std::unique_ptr<TKeyIndex> FKeyIndex;
};
