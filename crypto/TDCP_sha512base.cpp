/*
 * Compresses 128-byte blocks into a state of eight 64-bit words, for subclasses that choose the
 * starting values and the digest length. Update and FinishInto in TDCP_blockhash call Compress
 * with each full block. The result stays in CurrentHash, from which FinishInto writes as many
 * leading words as it is asked for.
 */
#include "crypto/TDCP_sha512base.h"

#include <cstring>

#include "crypto/BigEndian.h"

namespace {

// One constant per round, so the table length must match the 80 rounds in Compress.
constexpr uint64_t KRoundConstants[80] = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL,
    0x3956c25bf348b538ULL, 0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL,
    0xd807aa98a3030242ULL, 0x12835b0145706fbeULL, 0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL,
    0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL, 0xc19bf174cf692694ULL,
    0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL,
    0x983e5152ee66dfabULL, 0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL,
    0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL, 0x06ca6351e003826fULL, 0x142929670a0e6e70ULL,
    0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL, 0x53380d139d95b3dfULL,
    0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL,
    0xd192e819d6ef5218ULL, 0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL,
    0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL, 0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL,
    0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL, 0x682e6ff3d6b2b8a3ULL,
    0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL,
    0xca273eceea26619cULL, 0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL,
    0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL, 0x113f9804bef90daeULL, 0x1b710b35131c471bULL,
    0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL, 0x431d67c49c100d4cULL,
    0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};

// N must lie between 1 and 63; a shift by 64 would be undefined.
uint64_t RotateRight(uint64_t X, int N) { return (X >> N) | (X << (64 - N)); }

}  // namespace

TDCP_sha512base::~TDCP_sha512base() = default;

void TDCP_sha512base::Compress(const uint8_t* Block) {
  uint64_t W[80];
  // Sixteen big-endian words of 8 bytes use up the whole block.
  for (int N = 0; N < 16; ++N) W[N] = LoadBigEndian64(Block + 8 * N);
  for (int N = 16; N < 80; ++N) {
    // The last term is a plain shift, not a rotation, so its low 7 bits drop out.
    const uint64_t S0 = RotateRight(W[N - 15], 1) ^ RotateRight(W[N - 15], 8) ^ (W[N - 15] >> 7);
    const uint64_t S1 = RotateRight(W[N - 2], 19) ^ RotateRight(W[N - 2], 61) ^ (W[N - 2] >> 6);
    W[N] = W[N - 16] + S0 + W[N - 7] + S1;
  }
  uint64_t A = CurrentHash[0], B = CurrentHash[1], C = CurrentHash[2], D = CurrentHash[3];
  uint64_t E = CurrentHash[4], F = CurrentHash[5], G = CurrentHash[6], H = CurrentHash[7];
  for (int N = 0; N < 80; ++N) {
    // E selects between F and G bit by bit: F where E is set, G elsewhere. All sums wrap modulo
    // 2^64.
    const uint64_t T1 = H + (RotateRight(E, 14) ^ RotateRight(E, 18) ^ RotateRight(E, 41)) + ((E & F) ^ (~E & G)) +
                        KRoundConstants[N] + W[N];
    const uint64_t T2 =
        (RotateRight(A, 28) ^ RotateRight(A, 34) ^ RotateRight(A, 39)) + ((A & B) ^ (A & C) ^ (B & C));
    // T1 and T2 are computed beforehand because these lines overwrite the values they use. E must
    // take the old D before D receives C.
    H = G; G = F; F = E; E = D + T1;
    D = C; C = B; B = A; A = T1 + T2;
  }
  // The old hash is added back in, so each block's result depends on all the blocks before it.
  CurrentHash[0] += A; CurrentHash[1] += B; CurrentHash[2] += C; CurrentHash[3] += D;
  CurrentHash[4] += E; CurrentHash[5] += F; CurrentHash[6] += G; CurrentHash[7] += H;
  // W begins with the message block itself, and the base class expects Compress to leave no copy
  // behind.
  std::memset(W, 0, sizeof(W));
}
