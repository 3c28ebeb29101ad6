#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The text of a small PDF file: header, each object as "N 0 obj ... endobj",
// a cross-reference table with the right offsets and a trailer holding
// TrailerEntries and /Size.
std::string MakePDFFileText(const std::map<int32_t, std::string>& Objects,
                            const std::string& TrailerEntries = "/Root 1 0 R");

// A "%PDF-1.4" file of a catalog (1), a page tree (2) and one page per item
// of PageEntries (3, 4 ...), each page dictionary holding its item's entries;
// the trailer holds /Root, TrailerExtra and /Size.
std::string MakePagesFileText(const std::vector<std::string>& PageEntries, const std::string& TrailerExtra = "");
