/*
 * Binds the shared block hashing to 32-bit words and a five-word state, keeping Compress private.
 */
#pragma once

#include <cstdint>

#include "crypto/TDCP_blockhash.h"

// SHA-1 (FIPS 180-4); Final writes 20 bytes.
class TDCP_sha1 : public TDCP_blockhash<uint32_t, 5> {
public:
  TDCP_sha1() = default;
  ~TDCP_sha1() override;

  void Init() override;
  void Final(void* Digest) override;

private:
  void Compress(const uint8_t* Block) override;
};
