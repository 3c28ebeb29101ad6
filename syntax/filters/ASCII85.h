#pragma once

#include "syntax/filters/DecodeLimits.h"

#include <cstdint>
#include <string>

class TStream;

// Base-85 text of byte strings, as the ASCII85Decode filter reads it.

// The decoded bytes, at most Cap. Text without a "~>" end gives an empty
// string; an invalid group gives four zero bytes.
std::string ASCII85DecodeString(const std::string& Data, int64_t Cap = kDefaultDecodeCap);

// Encodes Input from its start into Output: lines of 71 to 75 characters
// ending in CR LF, "z" for four zero bytes, "~>" at the end.
void ASCII85EncodeStream(TStream& Input, TStream& Output);
std::string ASCII85EncodeString(const std::string& Data);
