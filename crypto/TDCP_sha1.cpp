/*
 * Supplies the SHA-1 starting values and block compression, while TDCP_blockhash buffers, pads and
 * calls Compress for each full block.
 */
#include "crypto/TDCP_sha1.h"

#include <cstring>

#include "crypto/BigEndian.h"

namespace {

constexpr uint32_t KInitialHash[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

uint32_t RotateLeft(uint32_t X, int N) { return (X << N) | (X >> (32 - N)); }

}  // namespace

TDCP_sha1::~TDCP_sha1() = default;

void TDCP_sha1::Init() { Start(KInitialHash); }

// All five state words go out: 5 x 4 = 20 bytes.
void TDCP_sha1::Final(void* Digest) { FinishInto(Digest, 5); }

void TDCP_sha1::Compress(const uint8_t* Block) {
  uint32_t W[80];
  for (int N = 0; N < 16; ++N) W[N] = LoadBigEndian32(Block + 4 * N);
  // The first derived word, W[16], comes from W[13], W[8], W[2] and W[0].
  for (int N = 16; N < 80; ++N) W[N] = RotateLeft(W[N - 3] ^ W[N - 8] ^ W[N - 14] ^ W[N - 16], 1);
  uint32_t A = CurrentHash[0], B = CurrentHash[1], C = CurrentHash[2], D = CurrentHash[3], E = CurrentHash[4];
  for (int N = 0; N < 80; ++N) {
    uint32_t F, K;
    if (N < 20) {
      F = (B & C) | (~B & D);
      K = 0x5a827999;
    } else if (N < 40) {
      F = B ^ C ^ D;
      K = 0x6ed9eba1;
    } else if (N < 60) {
      F = (B & C) | (B & D) | (C & D);
      K = 0x8f1bbcdc;
    } else {
      F = B ^ C ^ D;
      K = 0xca62c1d6;
    }
    // T must be taken before the next line, which overwrites E first and then shifts the other
    // roles along.
    const uint32_t T = RotateLeft(A, 5) + F + E + K + W[N];
    E = D; D = C; C = RotateLeft(B, 30); B = A; A = T;
  }
  CurrentHash[0] += A; CurrentHash[1] += B; CurrentHash[2] += C; CurrentHash[3] += D; CurrentHash[4] += E;
  std::memset(W, 0, sizeof(W));
}
