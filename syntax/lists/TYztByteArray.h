#pragma once

#include <cstdint>
#include <vector>

// Growable array of bytes.
using TYztByteArray = std::vector<uint8_t>;
