#pragma once

#include "platform/TStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes searched in place as the raw-text questions see them: one
// character per byte, a to z compared as A to Z, and bytes 0x80 to 0xFF read
// as "?". The bytes are either in memory (a mapping, a test's string) or read
// through overlapping windows of a stream, so no copy of the file is made.
// Positions are 0-based byte offsets (a file position is the offset plus 1).
class TRawText {
public:
  static constexpr uint64_t npos = UINT64_MAX;
  // The size of a window when the file is read through windows: small enough
  // to stay in a core's cache between the read and the scan.
  static constexpr std::size_t DefaultWindowSize = std::size_t{256} << 10;

  // Borrows Bytes; they must outlive the text.
  explicit TRawText(std::string_view Bytes);
  TRawText(const std::string& Bytes) : TRawText(std::string_view(Bytes)) {}
  // Borrows Source, read from its beginning; WindowSize bytes at a time (at
  // least one marker's length).
  TRawText(TStream& Source, std::size_t WindowSize);

  uint64_t Size() const { return FSize; }

  // First offset at or after From where Marker stands, or npos. A marker with
  // a to z never stands in the upper-cased text; an empty one stands at From.
  uint64_t Find(std::string_view Marker, uint64_t From = 0) const;
  bool Contains(std::string_view Marker) const { return Find(Marker) != npos; }
  // The first offset of each marker (npos where it does not stand), as Find
  // gives it from offset 0, all of them found in one pass over the text.
  std::vector<uint64_t> FindEach(const std::vector<std::string_view>& Markers) const;

  // Count characters from Offset on (fewer at the end, none past it), bytes
  // 0x80 to 0xFF as "?", and a to z upper-cased when Upper.
  std::string Copy(uint64_t Offset, std::size_t Count, bool Upper) const;

private:
  // Reads Count bytes at Offset into the window; raises when the read falls
  // short, leaving no window.
  void ReadWindow(uint64_t Offset, std::size_t Count) const;

  const char* FData = nullptr;  // the whole text, when it is in memory
  TStream* FSource = nullptr;   // otherwise read from here
  uint64_t FSize = 0;
  std::size_t FWindowSize = DefaultWindowSize;
  mutable std::vector<char> FWindow;  // bytes FWindowBase on, FWindowLength of them
  mutable uint64_t FWindowBase = 0;
  mutable std::size_t FWindowLength = 0;
};
