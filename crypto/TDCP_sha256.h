#pragma once

#include <cstdint>

#include "crypto/TDCP_hash.h"

// SHA-256 (FIPS 180-4); Final writes 32 bytes.
class TDCP_sha256 : public TDCP_hash {
public:
  TDCP_sha256() = default;
  ~TDCP_sha256() override;

  void Init() override;
  void Final(void* Digest) override;
  void Burn() override;
  void Update(const void* Buffer, uint32_t Size) override;

private:
  void ProcessBlock();

  uint32_t LenHi = 0, LenLo = 0;  // message length in bits
  uint32_t Index = 0;              // bytes waiting in HashBuffer
  uint32_t CurrentHash[8] = {};
  uint8_t HashBuffer[64] = {};     // bytes at and after Index stay zero between calls
};
