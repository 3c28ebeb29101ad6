#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TPDFDictionary;
class TPDFObject;
class TPDFStructure;

// A small document for tests below the document model: owns an arena and
// answers its OnIndObjLookup and OnNewIndObj as the document does. Objects are
// given as values or as object text ("<< ... >>" or a dictionary followed by
// "stream" data), parsed on first lookup.
class StandInDocument {
public:
  StandInDocument();
  ~StandInDocument();
  StandInDocument(const StandInDocument&) = delete;
  StandInDocument& operator=(const StandInDocument&) = delete;

  TPDFStructure& Structure() { return *FStructure; }
  TPDFDictionary* Trailer() const { return FTrailer; }

  void SetObject(int32_t ObjNum, TPDFObject* Value);
  void SetObjectText(int32_t ObjNum, const std::string& Text);
  // Registers every "N G obj ... endobj" of a file's text (a later
  // definition of a number replaces an earlier one); no cross-reference
  // table is read. Gives the number of objects found.
  int32_t AddObjectsFromFileText(const std::string& FileText);

  // What the lookup handler answers for ObjNum; nullptr for an unknown
  // number and for an object whose parse is still in progress (a /Length
  // that refers to its own stream).
  TPDFObject* Lookup(int32_t ObjNum);
  int32_t LookupCalls() const { return FLookupCalls; }

private:
  struct TRecord {
    std::string Text;
    TPDFObject* Value = nullptr;
    bool Parsed = false;
    bool Parsing = false;
  };

  TPDFObject* ParseRecord(int32_t ObjNum, TRecord& Record);
  void NewIndObj(int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj);

  std::unique_ptr<TPDFStructure> FStructure;
  TPDFDictionary* FTrailer = nullptr;
  std::map<int32_t, TRecord> FObjects;
  int32_t FLookupCalls = 0;
};
