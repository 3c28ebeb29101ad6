#pragma once

#include <cstdint>

// Big-endian word access for the SHA family, independent of the host's byte order.

inline uint32_t LoadBigEndian32(const uint8_t* P) {
  return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | uint32_t(P[3]);
}

inline uint64_t LoadBigEndian64(const uint8_t* P) {
  return uint64_t(LoadBigEndian32(P)) << 32 | LoadBigEndian32(P + 4);
}

inline void StoreBigEndian32(uint8_t* P, uint32_t W) {
  P[0] = uint8_t(W >> 24);
  P[1] = uint8_t(W >> 16);
  P[2] = uint8_t(W >> 8);
  P[3] = uint8_t(W);
}

inline void StoreBigEndian64(uint8_t* P, uint64_t W) {
  StoreBigEndian32(P, uint32_t(W >> 32));
  StoreBigEndian32(P + 4, uint32_t(W));
}
