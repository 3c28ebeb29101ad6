#pragma once

#include "syntax/filters/DecodeLimits.h"

#include <cstdint>
#include <string>

// Hexadecimal text between "<" and ">" to bytes, at most Cap of them: letters
// and digits count, everything else is dropped, an odd last digit is followed
// by "0", and a pair with a letter beyond "F" gives 0. Source that does not
// start with "<" and end with ">" gives an empty string.
std::string HexDecodeString(const std::string& Source, int64_t Cap = kDefaultDecodeCap);
