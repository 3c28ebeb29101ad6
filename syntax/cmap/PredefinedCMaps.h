#pragma once

#include <array>
#include <cstdint>
#include <string>

class TYztWordPairList;

// The 165 predefined CMaps of Adobe's public CMap resources, in
// case-insensitive alphabetical order; name i (1-based) is the program held
// as raw data item 11000 + i.
constexpr int32_t kPredefinedCMapCount = 165;
extern const std::array<const char*, kPredefinedCMapCount> PredefinedCMapNames;

// 1-based position of Name in the table, 0 when it is not predefined.
int32_t PredefinedCMapIndex(const std::string& Name);
// The inflated program of predefined CMap Index (1-based); raises EResNotFound
// for an index outside the table.
std::string PredefinedCMapProgram(int32_t Index);

// The (CID, Unicode) pairs of the character collection of a Windows code
// page (936 Adobe-GB1, 949 Adobe-Korea1, 950 Adobe-CNS1, any other
// Adobe-Japan1), sorted by CID; loaded once and kept for the library's life.
TYztWordPairList& GetCodePageCIDTable(int32_t CodePage);
