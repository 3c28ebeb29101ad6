#pragma once

#include "crypto/TDCP_sha512base.h"

// SHA-512 (FIPS 180-4); Final writes 64 bytes.
class TDCP_sha512 : public TDCP_sha512base {
public:
  TDCP_sha512() = default;
  ~TDCP_sha512() override;

  void Init() override;
  void Final(void* Digest) override;
};
