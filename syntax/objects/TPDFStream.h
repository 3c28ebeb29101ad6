#pragma once

#include <cstdint>
#include <string>

#include "syntax/filters/DecodeLimits.h"
#include "syntax/objects/PDFEvents.h"
#include "syntax/objects/TPDFObject.h"

class TLinkedObject;
class TPDFDictionary;
class TStream;

// A stream dictionary with the stream's raw (still encoded) data. The
// dictionary is registered in the same arena and counts as part of the stream.
class TPDFStream : public TPDFObject {
public:
  static constexpr char KindLetter = 'S';
  // Makes its own empty dictionary through the arena.
  explicit TPDFStream(TPDFStructure* AOwner);
  // Content and StreamDict as they are; /Length is not touched.
  TPDFStream(TPDFStructure* AOwner, const std::string& Content, TPDFDictionary* StreamDict);

  TPDFDictionary* Dictionary() const { return FDictionary; }
  const std::string& Stream() const { return FStream; }
  TLinkedObject* LinkedObject() const { return FLinkedObject; }
  void SetLinkedObject(TLinkedObject* Value) { FLinkedObject = Value; }

  // Hands the old dictionary to the arena.
  void SetDict(TPDFDictionary* NewDictionary);
  // Stores raw data and keeps /Length equal to its size.
  void SetStream(const std::string& Value);
  // Stores the data, Flate-compressed with /Filter /FlateDecode when
  // Compress, else without /Filter; /DecodeParms and /DP go with /Filter.
  void SetTo(const std::string& NewStream, bool Compress);
  void SetToTextString(const std::u16string& NewStream, bool Compress);
  // Reads all of Stream from its start.
  void ReadFromStream(TStream& Stream, bool Deflate);

  // The data with its /Filter list applied; references in /Filter resolve
  // through Lookup when bound. Each decoder stops at Cap bytes.
  std::string GetDecodedStreamWithLookup(const TPDFFindObjectEvent& Lookup, int64_t Cap = kDefaultDecodeCap) const;
  std::string GetDecodedStream(int64_t Cap = kDefaultDecodeCap) const;
  std::u16string GetDecodedTextStream(int64_t Cap = kDefaultDecodeCap) const;

  bool HasChild(const TPDFObject* AObject) const override;
  std::string Output() const override;

protected:
  void PurgeWalk(TPDFVisited& Visited) override;
  void ShiftWalk(int32_t Offset, TPDFVisited& Visited) override;

private:
  void UpdateLength();
  void DropFilter();

  TPDFDictionary* FDictionary;
  std::string FStream;
  TLinkedObject* FLinkedObject = nullptr;
};
