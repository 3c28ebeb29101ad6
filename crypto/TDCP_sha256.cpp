/*
 * Compresses 64-byte blocks into the eight-word SHA-256 state. Init hands the starting values to
 * Start in TDCP_blockhash, whose Update and FinishInto then call Compress for each full block.
 * Final asks FinishInto for all eight words, after which the state is burned.
 */
#include "crypto/TDCP_sha256.h"

#include <cstring>

#include "crypto/BigEndian.h"

namespace {

constexpr uint32_t KRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t KInitialHash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// N must lie between 1 and 31; a shift by 32 would be undefined.
uint32_t RotateRight(uint32_t X, int N) { return (X >> N) | (X << (32 - N)); }

}  // namespace

TDCP_sha256::~TDCP_sha256() = default;

void TDCP_sha256::Init() { Start(KInitialHash); }

void TDCP_sha256::Final(void* Digest) { FinishInto(Digest, 8); }

void TDCP_sha256::Compress(const uint8_t* Block) {
  uint32_t W[64];
  for (int N = 0; N < 16; ++N) W[N] = LoadBigEndian32(Block + 4 * N);
  // Each further word mixes four earlier ones: W[16] comes from W[0], W[1], W[9] and W[14].
  for (int N = 16; N < 64; ++N) {
    const uint32_t S0 = RotateRight(W[N - 15], 7) ^ RotateRight(W[N - 15], 18) ^ (W[N - 15] >> 3);
    const uint32_t S1 = RotateRight(W[N - 2], 17) ^ RotateRight(W[N - 2], 19) ^ (W[N - 2] >> 10);
    W[N] = W[N - 16] + S0 + W[N - 7] + S1;
  }
  uint32_t A = CurrentHash[0], B = CurrentHash[1], C = CurrentHash[2], D = CurrentHash[3];
  uint32_t E = CurrentHash[4], F = CurrentHash[5], G = CurrentHash[6], H = CurrentHash[7];
  for (int N = 0; N < 64; ++N) {
    // The term with E, F and G picks the bit of F where E is set and the bit of G elsewhere.
    const uint32_t T1 = H + (RotateRight(E, 6) ^ RotateRight(E, 11) ^ RotateRight(E, 25)) + ((E & F) ^ (~E & G)) +
                        KRoundConstants[N] + W[N];
    // The term with A, B and C is a bitwise majority: a bit is set when at least two of the three
    // have it.
    const uint32_t T2 = (RotateRight(A, 2) ^ RotateRight(A, 13) ^ RotateRight(A, 22)) + ((A & B) ^ (A & C) ^ (B & C));
    // The order matters: each value is copied on before it is overwritten, and E takes the old D
    // before D changes.
    H = G; G = F; F = E; E = D + T1;
    D = C; C = B; B = A; A = T1 + T2;
  }
  // Adding to the previous hash, instead of replacing it, chains the blocks together.
  CurrentHash[0] += A; CurrentHash[1] += B; CurrentHash[2] += C; CurrentHash[3] += D;
  CurrentHash[4] += E; CurrentHash[5] += F; CurrentHash[6] += G; CurrentHash[7] += H;
  std::memset(W, 0, sizeof(W));
}
