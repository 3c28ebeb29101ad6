#pragma once

#include "crypto/TDCP_sha512base.h"

// SHA-384 (FIPS 180-4); Final writes 48 bytes.
class TDCP_sha384 : public TDCP_sha512base {
public:
  TDCP_sha384() = default;
  ~TDCP_sha384() override;

  void Init() override;
  void Final(void* Digest) override;
};
