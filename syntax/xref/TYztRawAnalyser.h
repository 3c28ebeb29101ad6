#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TStream.h"

// Repair scanner for files whose cross-reference data cannot be used: finds
// every indirect-object header ("num gen obj") and the last trailer dictionary
// in the raw bytes (the last one naming a /Root, where there is one), and
// keeps a short text report. Only object streams and cross-reference streams
// are parsed: the members of the former are reported, and the dictionary of
// the last of the latter (again preferring one with /Root) stands in for the
// trailer when the file has no "trailer" keyword.
class TYztRawAnalyser {
public:
  TYztRawAnalyser() = default;

  // Scans Input from position 0; a second call rescans but keeps appending
  // to the report.
  void LoadFromStream(TStream& Input);

  // Headers in file order, counted from 0; 0 for an index out of range.
  int32_t GetObjNum(int32_t Index) const;
  int32_t GetGenNum(int32_t Index) const;
  // File offset of the header's first digit.
  int64_t GetLocation(int32_t Index) const;

  // Objects found inside object streams, in file order; 0 out of range.
  int32_t CompressedCount() const { return static_cast<int32_t>(FCompressed.size()); }
  int32_t GetCompressedObjNum(int32_t Index) const;
  int32_t GetCompressedStreamNum(int32_t Index) const;
  // The member's place in its stream, counted from 0.
  int32_t GetCompressedIndex(int32_t Index) const;

  const std::string& Trailer() const { return FTrailer; }
  const std::string& Debug() const { return FDebug; }
  int32_t ObjectCount() const { return FObjectCount; }

private:
  void ScanHeaders(TStream& Input, int64_t Size);
  void FindTrailer(TStream& Input, int64_t Size);
  // The dictionary after the "trailer" at TrailerPos; its "<<" is searched
  // for to the end of the file when SearchFar, else within a short window.
  static std::string TrailerDictAt(TStream& Input, int64_t Size, int64_t TrailerPos, bool SearchFar);
  // Parses the streams whose headers stand before a "/ObjStm" or "/XRef".
  void ScanStreams(TStream& Input, int64_t Size);
  void ReadStreamObject(TStream& Input, int64_t Size, int32_t Header, std::string& LastXRefDict,
                        std::string& LastRootedXRefDict);

  struct TCompressed {
    int32_t ObjNum;
    int32_t StreamNum;
    int32_t Index;
  };

  std::string FDebug;
  int32_t FObjectCount = 0;
  std::vector<int32_t> FObjNumList;
  std::vector<int32_t> FGenNumList;
  std::vector<int64_t> FLocationList;
  std::vector<TCompressed> FCompressed;
  std::string FTrailer;
};
