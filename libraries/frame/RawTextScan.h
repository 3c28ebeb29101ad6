#pragma once

#include "libraries/frame/TRawText.h"

#include <cstddef>
#include <string>
#include <string_view>

// Small searches shared by the raw-text scans. Every search finds the first
// occurrence; indexes here are 0-based (a file position is the index plus 1).

// True when Marker stands anywhere in the upper-cased Text.
bool TextContains(const TRawText& Text, std::string_view Marker);

// Count characters of Text from Index on (fewer at its end, none past it).
std::string CopyFromText(std::string_view Text, std::size_t Index, std::size_t Count);

// The Count characters right behind the first Marker of the upper-cased Text,
// copied from the raw text or, when Upper, the upper-cased one; empty when the
// marker does not occur.
std::string CopyBehindMarker(const TRawText& Text, std::string_view Marker, std::size_t Count,
                             bool Upper);

// The same for a marker already found at At (npos when it does not occur).
std::string CopyBehindMarkerAt(const TRawText& Text, uint64_t At, std::string_view Marker,
                               std::size_t Count, bool Upper);

// Part before the first C; the whole part when C does not occur in it.
std::string CutBefore(const std::string& Part, char C);

// Without the characters 0 to 32 at both ends.
std::string TrimControlAndBlank(const std::string& Part);
