#pragma once

#include <cstdint>

#include "crypto/TDCP_hash.h"

// The SHA-512 compression and message buffering shared by SHA-384 and SHA-512;
// the subclasses give the initial hash value and the digest length.
class TDCP_sha512base : public TDCP_hash {
public:
  ~TDCP_sha512base() override;

  void Burn() override;
  void Update(const void* Buffer, uint32_t Size) override;

protected:
  TDCP_sha512base() = default;

  void ProcessBlock();
  // Pads, processes the last block(s) and writes WordCount words big-endian, then burns.
  void FinishInto(void* Digest, int WordCount);

  uint64_t LenHi = 0, LenLo = 0;  // 128-bit message length in bits
  uint32_t Index = 0;              // bytes waiting in HashBuffer
  uint64_t CurrentHash[8] = {};
  uint8_t HashBuffer[128] = {};    // bytes at and after Index stay zero between calls
};
