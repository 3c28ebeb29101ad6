#pragma once

#include <string>
#include <vector>

// The non-empty items of List between Separator characters: an emulator
// command line given as one define, for one.
std::vector<std::string> SplitList(const std::string& List, char Separator);
