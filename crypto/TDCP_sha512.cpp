/*
 * Starts and finishes SHA-512 on top of the compression in TDCP_sha512base.
 */
#include "crypto/TDCP_sha512.h"

#include <cstdint>

namespace {

constexpr uint64_t KInitialHash[8] = {
    0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
    0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};

}  // namespace

TDCP_sha512::~TDCP_sha512() = default;

void TDCP_sha512::Init() { Start(KInitialHash); }

// All eight state words go out: 8 x 8 = 64 bytes.
void TDCP_sha512::Final(void* Digest) { FinishInto(Digest, 8); }
