#pragma once

#include "syntax/filters/DecodeLimits.h"

#include <cstdint>
#include <string>

// The RunLengthDecode filter: at most Cap bytes; runs cut short by the end of
// the data give what is there, and the code 128 ends the data.
std::string RunLengthDecodeString(const std::string& Data, int64_t Cap = kDefaultDecodeCap);
