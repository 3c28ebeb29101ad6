#pragma once

#include <cstdint>
#include <map>
#include <string>

// The text of a small PDF file: header, each object as "N 0 obj ... endobj",
// a cross-reference table with the right offsets and a trailer holding
// TrailerEntries and /Size.
std::string MakePDFFileText(const std::map<int32_t, std::string>& Objects,
                            const std::string& TrailerEntries = "/Root 1 0 R");
