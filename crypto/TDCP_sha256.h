/*
 * Binds the shared block hashing to 32-bit words and an eight-word state, keeping Compress
 * private.
 */
#pragma once

#include <cstdint>

#include "crypto/TDCP_blockhash.h"

// SHA-256 (FIPS 180-4); Final writes 32 bytes.
class TDCP_sha256 : public TDCP_blockhash<uint32_t, 8> {
public:
  TDCP_sha256() = default;
  ~TDCP_sha256() override;

  void Init() override;
  void Final(void* Digest) override;

private:
  void Compress(const uint8_t* Block) override;
};
