#pragma once

#include <cstdint>

#include "crypto/TDCP_hash.h"

// SHA-1 (FIPS 180-4); Final writes 20 bytes.
class TDCP_sha1 : public TDCP_hash {
public:
  TDCP_sha1() = default;
  ~TDCP_sha1() override;

  void Init() override;
  void Final(void* Digest) override;
  void Burn() override;
  void Update(const void* Buffer, uint32_t Size) override;

private:
  void ProcessBlock();

  uint32_t LenHi = 0, LenLo = 0;  // message length in bits
  uint32_t Index = 0;              // bytes waiting in HashBuffer
  uint32_t CurrentHash[5] = {};
  uint8_t HashBuffer[64] = {};     // bytes at and after Index stay zero between calls
};
