#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TPDFArray;
class TPDFDictionary;
class TPDFIndRef;
class TPDFObject;
class TPDFStructure;

// A view over a name tree that collects its leaves once and then counts,
// lists, finds, adds and deletes keys in them. Edits go straight into the
// document's objects; the leaf lists are not rebuilt after edits.
class TPDFNameTree {
public:
  // An empty Root gets an empty /Names array.
  TPDFNameTree(TPDFStructure* Parent, TPDFDictionary* Root);

  int32_t KeyCount() const;
  // The Index-th string key (1-based) in leaf order; empty past the end.
  std::string KeyName(int32_t Index) const;
  bool HasKey(const std::string& Name) const;
  // The value of the last pair for Name whose value is a reference.
  TPDFIndRef* FindKey(const std::string& Name) const;
  // Inserts the pair in sorted position; a key already there keeps its place
  // and gets the new value.
  void AddKey(const std::string& Name, TPDFIndRef* Value);
  bool DeleteKey(const std::string& Name);

  int32_t LeafCount() const { return static_cast<int32_t>(Arrays.size()); }

private:
  void CollectLeaves();
  // Sets the leaf's /Limits to its first and last keys.
  void SetLeafLimits(int32_t Leaf);
  // Widens or narrows the /Limits of the leaf's inner ancestors to their kids.
  void UpdateAncestorLimits(int32_t Leaf);
  void SetLimits(TPDFDictionary* Node, const std::string& Low, const std::string& High);

  TPDFDictionary* FRoot;
  TPDFStructure* FStructure;
  bool FSingleNode = false;
  std::vector<TPDFArray*> Arrays;
  std::vector<TPDFDictionary*> Dicts;
  // The node each collected node was reached from (nullptr for the root).
  std::map<const TPDFDictionary*, TPDFDictionary*> FParents;
};
