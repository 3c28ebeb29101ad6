/*
 * Computes MD5 digests of memory, strings and streams. MD5ContextUpdate collects bytes into
 * 64-byte blocks, MD5ProcessBlock mixes each block into four state words, and MD5ContextFinal
 * pads, appends the length and writes the digest. A context must pass through MD5ContextInit
 * before its first update, and again after MD5ContextFinal, which zeroes it. MD5OfBuffer wraps
 * that order; MD5OfStream loads the content into memory and hands it over.
 */
#include "crypto/MD5.h"

#include <cstring>
#include <limits>

#include "platform/TStream.h"

namespace {

// A bitwise choice: where a bit of X is set the result takes Y, elsewhere Z.
uint32_t F(uint32_t X, uint32_t Y, uint32_t Z) { return (X & Y) | (~X & Z); }
// The same kind of choice steered by Z: X where Z is set, Y elsewhere.
uint32_t G(uint32_t X, uint32_t Y, uint32_t Z) { return (X & Z) | (Y & ~Z); }
uint32_t H(uint32_t X, uint32_t Y, uint32_t Z) { return X ^ Y ^ Z; }
uint32_t I(uint32_t X, uint32_t Y, uint32_t Z) { return Y ^ (X | ~Z); }

// N must lie between 1 and 31, since shifting a 32-bit word by 32 is undefined; KShifts stays
// within 4 to 23.
uint32_t RotateLeft(uint32_t X, int N) { return (X << N) | (X >> (32 - N)); }

using TAuxFunction = uint32_t (*)(uint32_t, uint32_t, uint32_t);

// Changes A alone. The sums wrap modulo 2^32, which MD5 relies on.
void Step(TAuxFunction Aux, uint32_t& A, uint32_t B, uint32_t C, uint32_t D, uint32_t Word, int Shift,
          uint32_t Constant) {
  A = B + RotateLeft(A + Aux(B, C, D) + Word + Constant, Shift);
}

// Builds little-endian words byte by byte, so host byte order and alignment do not matter: bytes
// 01 02 00 00 give 0x0201.
void DecodeWords(uint32_t* Words, const uint8_t* Bytes, int WordCount) {
  for (int N = 0; N < WordCount; ++N) {
    const uint8_t* P = Bytes + 4 * N;
    Words[N] = uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
  }
}

void EncodeWords(uint8_t* Bytes, const uint32_t* Words, int WordCount) {
  for (int N = 0; N < WordCount; ++N) {
    Bytes[4 * N] = uint8_t(Words[N]);
    Bytes[4 * N + 1] = uint8_t(Words[N] >> 8);
    Bytes[4 * N + 2] = uint8_t(Words[N] >> 16);
    Bytes[4 * N + 3] = uint8_t(Words[N] >> 24);
  }
}

// RFC 1321 constants, message word order and shifts for the 64 steps.
constexpr uint32_t KConstants[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// One row per round, one column per step number modulo 4.
constexpr int KShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// A 0x80 byte and then zeros; MD5ContextFinal takes between 1 and 64 bytes from it.
const uint8_t KPadding[64] = {0x80};

constexpr TMD5Digest KEmptyDigest = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                     0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};

}  // namespace

void MD5ProcessBlock(uint32_t State[4], const uint8_t Block[64]) {
  static constexpr TAuxFunction Rounds[4] = {F, G, H, I};
  uint32_t X[16];
  DecodeWords(X, Block, 16);
  // The steps work on a copy because the old state is still needed for the addition at the end.
  uint32_t V[4] = {State[0], State[1], State[2], State[3]};
  for (int N = 0; N < 64; ++N) {
    const int Round = N / 16;
    int WordIndex;
    // Each round reads all 16 words once, in its own order: step 16 takes word 81 % 16 = 1, step
    // 32 word 101 % 16 = 5, step 49 word 343 % 16 = 7.
    switch (Round) {
      case 0: WordIndex = N; break;
      case 1: WordIndex = (1 + 5 * N) % 16; break;
      case 2: WordIndex = (5 + 3 * N) % 16; break;
      default: WordIndex = (7 * N) % 16; break;
    }
    // Steps rotate the roles of A, B, C, D: step N updates word (4 - N % 4) % 4.
    const int A = (4 - N % 4) % 4;
    // In step 1 the index A is 3, so V[3] is updated from V[0], V[1] and V[2].
    Step(Rounds[Round], V[A], V[(A + 1) % 4], V[(A + 2) % 4], V[(A + 3) % 4], X[WordIndex],
         KShifts[Round][N % 4], KConstants[N]);
  }
  for (int N = 0; N < 4; ++N) State[N] += V[N];
  std::memset(X, 0, sizeof(X));
}

void MD5ContextInit(TMD5Context& Context) {
  Context.State[0] = 0x67452301;
  Context.State[1] = 0xefcdab89;
  Context.State[2] = 0x98badcfe;
  Context.State[3] = 0x10325476;
  Context.Count[0] = 0;
  Context.Count[1] = 0;
  std::memset(Context.Buffer, 0, sizeof(Context.Buffer));
}

void MD5ContextUpdate(TMD5Context& Context, const void* Bytes, uint32_t Count) {
  const uint8_t* Input = static_cast<const uint8_t*>(Bytes);
  // Count holds bits; as bytes modulo 64 it gives the fill of Buffer. After 800 bits, or 100
  // bytes, 36 are waiting.
  const uint32_t Filled = (Context.Count[0] >> 3) & 63;
  const uint32_t OldLow = Context.Count[0];
  Context.Count[0] += Count << 3;
  // A sum smaller than before means the low word wrapped. The three bits that the shift pushed out
  // of Count are added to the high word next.
  if (Context.Count[0] < OldLow) ++Context.Count[1];
  Context.Count[1] += Count >> 29;

  const uint32_t Room = 64 - Filled;
  if (Count < Room) {
    // An empty string_view may carry a null pointer, which memcpy must not be given.
    if (Count > 0) std::memcpy(Context.Buffer + Filled, Input, Count);
    return;
  }
  std::memcpy(Context.Buffer + Filled, Input, Room);
  MD5ProcessBlock(Context.State, Context.Buffer);
  uint32_t Done = Room;
  // Whole blocks are processed straight from the input; only the remainder is copied to Buffer.
  for (; Count - Done >= 64; Done += 64) MD5ProcessBlock(Context.State, Input + Done);
  if (Count > Done) std::memcpy(Context.Buffer, Input + Done, Count - Done);
}

TMD5Digest MD5ContextFinal(TMD5Context& Context) {
  uint8_t Bits[8];
  // The length must be saved before padding, because the padding update advances Count as well.
  EncodeWords(Bits, Context.Count, 2);
  const uint32_t Filled = (Context.Count[0] >> 3) & 63;
  // Fills up to 56 bytes modulo 64, leaving 8 for the length: 3 waiting bytes take 53 pad bytes,
  // while 60 take 60 and run into a further block.
  MD5ContextUpdate(Context, KPadding, Filled < 56 ? 56 - Filled : 120 - Filled);
  MD5ContextUpdate(Context, Bits, 8);
  TMD5Digest Digest;
  EncodeWords(Digest.data(), Context.State, 4);
  std::memset(&Context, 0, sizeof(Context));
  return Digest;
}

TMD5Digest MD5OfBuffer(std::string_view S) {
  TMD5Context Context;
  MD5ContextInit(Context);
  // The count argument is 32 bits wide; feed longer data in slices.
  constexpr size_t KSlice = size_t(1) << 30;
  while (S.size() > KSlice) {
    MD5ContextUpdate(Context, S.data(), uint32_t(KSlice));
    S.remove_prefix(KSlice);
  }
  MD5ContextUpdate(Context, S.data(), uint32_t(S.size()));
  return MD5ContextFinal(Context);
}

TMD5Digest MD5OfString(std::string_view S) {
  if (S.empty()) return KEmptyDigest;
  return MD5OfBuffer(S);
}

std::string MD5ToHex(const TMD5Digest& D) {
  static const char KHexDigits[] = "0123456789abcdef";
  std::string Result;
  Result.reserve(32);
  for (uint8_t Byte : D) {
    // High nibble first, and always two digits: byte 0x0a gives "0a".
    Result += KHexDigits[Byte >> 4];
    Result += KHexDigits[Byte & 15];
  }
  return Result;
}

std::string MD5ToRawString(const TMD5Digest& D) {
  return std::string(reinterpret_cast<const char*>(D.data()), D.size());
}

std::string MD5OfStream(TStream& Stream) {
  const int64_t Size = Stream.GetSize();
  std::string Content;
  // The size comparison matters where size_t has 32 bits and could not hold the stream's 64-bit
  // length.
  if (Size > 0 && uint64_t(Size) <= std::numeric_limits<size_t>::max() && Stream.Seek(0, soBeginning) == 0) {
    Content.resize(size_t(Size));
    Content.resize(size_t(Stream.Read(Content.data(), Size)));
  }
  // An empty stream digests as the empty message.
  return MD5ToRawString(MD5OfBuffer(Content));
}
