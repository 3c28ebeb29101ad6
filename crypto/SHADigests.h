#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TStream;

// One-shot SHA digests (FIPS 180-4) of a whole byte array.

using TSHA256Digest = std::array<uint8_t, 32>;
using TSHA384Digest = std::array<uint8_t, 48>;
using TSHA512Digest = std::array<uint8_t, 64>;

TSHA256Digest SHA256OfBytes(std::string_view Data);
TSHA384Digest SHA384OfBytes(std::string_view Data);
TSHA512Digest SHA512OfBytes(std::string_view Data);

// The 20-byte SHA-1 of stream bytes [0, Count1) followed by [Offset2, Offset2 + Count2);
// empty when a range is negative or not wholly inside the stream.
std::string SHA1OfStreamRanges(TStream& Stream, int64_t Count1, int64_t Offset2, int64_t Count2);
