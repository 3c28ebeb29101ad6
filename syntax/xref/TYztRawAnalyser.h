#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TStream.h"

// Repair scanner for files whose cross-reference data cannot be used: finds
// every indirect-object header ("num gen obj") and the last trailer dictionary
// in the raw bytes, without parsing objects, and keeps a short text report.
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

  const std::string& Trailer() const { return FTrailer; }
  const std::string& Debug() const { return FDebug; }
  int32_t ObjectCount() const { return FObjectCount; }

private:
  void ScanHeaders(TStream& Input, int64_t Size);
  void FindTrailer(TStream& Input, int64_t Size);

  std::string FDebug;
  int32_t FObjectCount = 0;
  std::vector<int32_t> FObjNumList;
  std::vector<int32_t> FGenNumList;
  std::vector<int64_t> FLocationList;
  std::string FTrailer;
};
