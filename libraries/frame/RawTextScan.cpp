/*
 * Cuts short values out of text for the raw-text scans. TRawText does the searching and copying,
 * and the helpers here settle the edge cases, so a missing marker gives an empty string that the
 * scans can test.
 */
#include "libraries/frame/RawTextScan.h"

bool TextContains(const TRawText& Text, std::string_view Marker) {
  return Text.Contains(Marker);
}

std::string CopyFromText(std::string_view Text, std::size_t Index, std::size_t Count) {
  // Without this test, substr would throw for an Index beyond the end.
  if (Index >= Text.size()) {
    return std::string();
  }
  return std::string(Text.substr(Index, Count));
}

std::string CopyBehindMarker(const TRawText& Text, std::string_view Marker, std::size_t Count,
                             bool Upper) {
  return CopyBehindMarkerAt(Text, Text.Find(Marker), Marker, Count, Upper);
}

std::string CopyBehindMarkerAt(const TRawText& Text, uint64_t At, std::string_view Marker,
                               std::size_t Count, bool Upper) {
  if (At == TRawText::npos) {
    return std::string();
  }
  // At is where the marker starts: "/DEVICE" found at 100 is copied from 107 on.
  return Text.Copy(At + Marker.size(), Count, Upper);
}

std::string CutBefore(const std::string& Part, char C) {
  const std::size_t p = Part.find(C);
  return p == std::string::npos ? Part : Part.substr(0, p);
}

std::string TrimControlAndBlank(const std::string& Part) {
  std::size_t first = 0;
  std::size_t last = Part.size();
  // The cast keeps bytes from 0x80 up from comparing as negative, and so being trimmed, where char
  // is signed.
  while (first < last && static_cast<unsigned char>(Part[first]) <= 32) {
    ++first;
  }
  while (last > first && static_cast<unsigned char>(Part[last - 1]) <= 32) {
    --last;
  }
  return Part.substr(first, last - first);
}
