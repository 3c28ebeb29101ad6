#include "crypto/TDCP_sha384.h"

#include <cstdint>

namespace {

constexpr uint64_t KInitialHash[8] = {
    0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL, 0x152fecd8f70e5939ULL,
    0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL, 0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL};

}  // namespace

TDCP_sha384::~TDCP_sha384() = default;

void TDCP_sha384::Init() { Start(KInitialHash); }

void TDCP_sha384::Final(void* Digest) { FinishInto(Digest, 6); }
