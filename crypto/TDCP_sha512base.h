#pragma once

#include <cstdint>

#include "crypto/TDCP_blockhash.h"

// The SHA-512 compression shared by SHA-384 and SHA-512; the subclasses give
// the initial hash value and the digest length.
class TDCP_sha512base : public TDCP_blockhash<uint64_t, 8> {
public:
  ~TDCP_sha512base() override;

protected:
  TDCP_sha512base() = default;

private:
  void Compress(const uint8_t* Block) override;
};
