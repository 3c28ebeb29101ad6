/*
 * Table-driven AES with ECB, CBC, CFB, OFB and CTR modes. Key setup expands the key into round
 * keys inside a context and must come first; the block functions run 16 bytes through them, and
 * the modes are built on the block functions. CFB, OFB and CTR use an encrypt context in both
 * directions and keep their place within a block in its StreamPosition. The chaining modes update
 * the caller's IV or counter block, so a long message can be passed in several calls. Functions
 * with a status return 0 on success and 1 on refusal.
 */
#include "crypto/AES.h"

#include <cstring>

namespace {

// All tables are derived from the S-box and the MixColumns matrices at compile
// time; words hold their bytes little-endian (byte 0 is row 0 of a column).
constexpr uint8_t XTime(uint8_t X) { return uint8_t((X << 1) ^ ((X & 0x80) ? 0x1b : 0)); }

constexpr uint8_t RotateByteLeft(uint8_t X, int N) { return uint8_t((X << N) | (X >> (8 - N))); }

// Moves each byte one row down the column, with row 3 wrapping to row 0.
constexpr uint32_t Rotate8(uint32_t X) { return (X << 8) | (X >> 24); }

constexpr uint32_t Bytes(uint8_t B0, uint8_t B1, uint8_t B2, uint8_t B3) {
  return uint32_t(B0) | uint32_t(B1) << 8 | uint32_t(B2) << 16 | uint32_t(B3) << 24;
}

// The zero initialisers let a constexpr function build the struct before C++20, which forbids
// uninitialised members there.
struct TAESTables {
  uint8_t SBox[256] = {};
  uint8_t InvSBox[256] = {};
  uint32_t Forward[4][256] = {};      // S-box with MixColumns, one table per byte rotation
  uint32_t ForwardLast[4][256] = {};  // S-box alone at byte position k
  // Inverse S-box with InvMixColumns, rotated like Forward.
  uint32_t Inverse[4][256] = {};
  uint32_t InverseLast[4][256] = {};
  uint32_t InvMix[4][256] = {};       // InvMixColumns alone, for the decryption schedule
};

constexpr TAESTables MakeTables() {
  TAESTables T;
  // Walk the multiplicative group with generator 3 and its inverse together.
  uint8_t P = 1, Q = 1;
  // Each pass multiplies P by 3 and divides Q by 3, so Q stays the inverse of P. The affine step
  // then gives the S-box entry: the first pass has P = 3, Q = 0xf6, X = 0x18 and SBox[3] = 0x7b. P
  // returns to 1 after visiting all 255 non-zero values.
  do {
    P = uint8_t(P ^ (P << 1) ^ ((P & 0x80) ? 0x1b : 0));
    Q ^= uint8_t(Q << 1);
    Q ^= uint8_t(Q << 2);
    Q ^= uint8_t(Q << 4);
    if (Q & 0x80) Q ^= 0x09;
    const uint8_t X = uint8_t(Q ^ RotateByteLeft(Q, 1) ^ RotateByteLeft(Q, 2) ^ RotateByteLeft(Q, 3) ^
                              RotateByteLeft(Q, 4));
    T.SBox[P] = uint8_t(X ^ 0x63);
  } while (P != 1);
  // Zero has no inverse, so the walk cannot reach it; the affine constant alone is its entry.
  T.SBox[0] = 0x63;
  for (int X = 0; X < 256; ++X) T.InvSBox[T.SBox[X]] = uint8_t(X);

  for (int X = 0; X < 256; ++X) {
    const uint8_t S = T.SBox[X];
    const uint8_t S2 = XTime(S);
    // One byte's share of a mixed column, with factors 2, 1, 1, 3. For X = 0, S is 0x63, S2 is
    // 0xc6 and the word is 0xa56363c6.
    uint32_t Word = Bytes(S2, S, S, uint8_t(S2 ^ S));

    const uint8_t I = T.InvSBox[X];
    const uint8_t I2 = XTime(I), I4 = XTime(I2), I8 = XTime(I4);
    // The inverse factors 14, 9, 13, 11 as sums of doublings: 14 = 8 + 4 + 2, 9 = 8 + 1, 13 = 8 +
    // 4 + 1, 11 = 8 + 2 + 1.
    uint32_t InvWord = Bytes(uint8_t(I8 ^ I4 ^ I2), uint8_t(I8 ^ I), uint8_t(I8 ^ I4 ^ I), uint8_t(I8 ^ I2 ^ I));

    const uint8_t M = uint8_t(X);
    const uint8_t M2 = XTime(M), M4 = XTime(M2), M8 = XTime(M4);
    uint32_t MixWord = Bytes(uint8_t(M8 ^ M4 ^ M2), uint8_t(M8 ^ M), uint8_t(M8 ^ M4 ^ M), uint8_t(M8 ^ M2 ^ M));

    // Table K serves the byte in row K, whose factors are those of row 0 rotated by K places.
    for (int K = 0; K < 4; ++K) {
      T.Forward[K][X] = Word;
      T.Inverse[K][X] = InvWord;
      T.InvMix[K][X] = MixWord;
      T.ForwardLast[K][X] = uint32_t(S) << (8 * K);
      T.InverseLast[K][X] = uint32_t(I) << (8 * K);
      Word = Rotate8(Word);
      InvWord = Rotate8(InvWord);
      MixWord = Rotate8(MixWord);
    }
  }
  return T;
}

constexpr TAESTables KTables = MakeTables();

// Successive doublings in the AES field: 0x80 doubles to 0x1b, then 0x36. AES-128 uses all ten,
// AES-192 eight and AES-256 seven.
constexpr uint32_t KRoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

// Assembling by bytes gives the same word on any host byte order and needs no alignment of P.
uint32_t LoadWord(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

void StoreWord(uint8_t* P, uint32_t W) {
  P[0] = uint8_t(W);
  P[1] = uint8_t(W >> 8);
  P[2] = uint8_t(W >> 16);
  P[3] = uint8_t(W >> 24);
}

// Returns 0 for an unknown marker, which the block functions report as an error instead of running
// with a bad round count.
int RoundsOf(uint8_t Marker) {
  switch (Marker) {
    case KAESRoundMarker128: return 10;
    case KAESRoundMarker192: return 12;
    case KAESRoundMarker256: return 14;
    default: return 0;
  }
}

// RotWord and SubWord in one step: byte 1 lands in position 0 and byte 0 in position 3. The table
// outputs occupy separate bytes, so XOR joins them.
uint32_t SubRotWord(uint32_t W) {
  const auto& L = KTables.ForwardLast;
  return L[0][(W >> 8) & 0xff] ^ L[1][(W >> 16) & 0xff] ^ L[2][W >> 24] ^ L[3][W & 0xff];
}

uint32_t SubWord(uint32_t W) {
  const auto& L = KTables.ForwardLast;
  return L[0][W & 0xff] ^ L[1][(W >> 8) & 0xff] ^ L[2][(W >> 16) & 0xff] ^ L[3][W >> 24];
}

uint32_t InvMixColumn(uint32_t W) {
  const auto& M = KTables.InvMix;
  return M[0][W & 0xff] ^ M[1][(W >> 8) & 0xff] ^ M[2][(W >> 16) & 0xff] ^ M[3][W >> 24];
}

// W must have room for 4 * (Rounds + 1) words: 44, 52 or 60 for 4, 6 or 8 key words.
void ExpandKey(const uint8_t* Key, int KeyWords, int Rounds, uint32_t* W) {
  for (int N = 0; N < KeyWords; ++N) W[N] = LoadWord(Key + 4 * N);
  const int Total = 4 * (Rounds + 1);
  for (int N = KeyWords; N < Total; ++N) {
    uint32_t Temp = W[N - 1];
    // The first word of each key-sized group is rotated, substituted and given a round constant.
    // Only 8-word keys also substitute the middle word: N = 8 takes constant 0, N = 12 goes
    // through SubWord alone.
    if (N % KeyWords == 0)
      Temp = SubRotWord(Temp) ^ KRoundConstants[N / KeyWords - 1];
    else if (KeyWords > 6 && N % KeyWords == 4)
      Temp = SubWord(Temp);
    W[N] = W[N - KeyWords] ^ Temp;
  }
}

int32_t SetEncryptKey(const uint8_t* Key, int KeyWords, int Rounds, TAESEncryptContext& Context) {
  ExpandKey(Key, KeyWords, Rounds, Context.RoundKeys);
  // Gives 160, 192 or 224, the value RoundsOf has to recognise later.
  Context.RoundMarker = uint8_t(16 * Rounds);
  // A new key starts the stream modes at a block boundary.
  Context.StreamPosition = 0;
  return 0;
}

// Equivalent inverse cipher: round keys in reverse order, InvMixColumns applied
// to all but the first and the last.
int32_t SetDecryptKey(const uint8_t* Key, int KeyWords, int Rounds, TAESDecryptContext& Context) {
  // Sized for the longest schedule, 15 round keys of 4 words.
  uint32_t W[60];
  ExpandKey(Key, KeyWords, Rounds, W);
  for (int Round = 0; Round <= Rounds; ++Round)
    for (int J = 0; J < 4; ++J) {
      // For AES-128, round 0 takes W[40] to W[43] and round 10 takes W[0] to W[3].
      const uint32_t Word = W[4 * (Rounds - Round) + J];
      Context.RoundKeys[4 * Round + J] = (Round == 0 || Round == Rounds) ? Word : InvMixColumn(Word);
    }
  std::memset(W, 0, sizeof(W));
  Context.RoundMarker = uint8_t(16 * Rounds);
  Context.StreamPosition = 0;
  return 0;
}

// Length 0 passes, so the block modes then do nothing and return 0.
bool IsBlockMultiple(int32_t Len) { return Len >= 0 && Len % 16 == 0; }

void XorBlock(uint8_t* Target, const uint8_t* Source) {
  for (int K = 0; K < 16; ++K) Target[K] ^= Source[K];
}

}  // namespace

// Nothing to prepare at run time, since the tables are compile-time constants.
int32_t AESInit() { return 0; }

int32_t AESSetEncryptKey128(const uint8_t* Key, TAESEncryptContext& Context) { return SetEncryptKey(Key, 4, 10, Context); }
int32_t AESSetEncryptKey192(const uint8_t* Key, TAESEncryptContext& Context) { return SetEncryptKey(Key, 6, 12, Context); }
int32_t AESSetEncryptKey256(const uint8_t* Key, TAESEncryptContext& Context) { return SetEncryptKey(Key, 8, 14, Context); }
int32_t AESSetDecryptKey128(const uint8_t* Key, TAESDecryptContext& Context) { return SetDecryptKey(Key, 4, 10, Context); }
int32_t AESSetDecryptKey192(const uint8_t* Key, TAESDecryptContext& Context) { return SetDecryptKey(Key, 6, 12, Context); }
int32_t AESSetDecryptKey256(const uint8_t* Key, TAESDecryptContext& Context) { return SetDecryptKey(Key, 8, 14, Context); }

int32_t AESSetEncryptKey(const uint8_t* Key, int32_t KeyLength, TAESEncryptContext& Context) {
  // The length may be given in bytes or in bits; any other value leaves Context untouched.
  switch (KeyLength) {
    case 16: case 128: return AESSetEncryptKey128(Key, Context);
    case 24: case 192: return AESSetEncryptKey192(Key, Context);
    case 32: case 256: return AESSetEncryptKey256(Key, Context);
    default: return 1;
  }
}

int32_t AESSetDecryptKey(const uint8_t* Key, int32_t KeyLength, TAESDecryptContext& Context) {
  switch (KeyLength) {
    case 16: case 128: return AESSetDecryptKey128(Key, Context);
    case 24: case 192: return AESSetDecryptKey192(Key, Context);
    case 32: case 256: return AESSetDecryptKey256(Key, Context);
    default: return 1;
  }
}

// In and Out may be the same block, because the whole state is loaded before the first store. CBC,
// CFB, OFB and CTR rely on this when they encrypt a block in place.
int32_t AESEncryptBlock(const uint8_t* In, uint8_t* Out, const TAESEncryptContext& Context) {
  const int Rounds = RoundsOf(Context.RoundMarker);
  if (Rounds == 0) return 1;
  const auto& T = KTables.Forward;
  const auto& L = KTables.ForwardLast;
  const uint32_t* K = Context.RoundKeys;
  uint32_t S0 = LoadWord(In) ^ K[0], S1 = LoadWord(In + 4) ^ K[1];
  uint32_t S2 = LoadWord(In + 8) ^ K[2], S3 = LoadWord(In + 12) ^ K[3];
  for (int Round = 1; Round < Rounds; ++Round) {
    K += 4;
    // ShiftRows is done by the choice of words: row 1 comes from the next column, row 2 from the
    // one after, and so on. The T values are needed because all four columns must read the old
    // state.
    const uint32_t T0 = T[0][S0 & 0xff] ^ T[1][(S1 >> 8) & 0xff] ^ T[2][(S2 >> 16) & 0xff] ^ T[3][S3 >> 24] ^ K[0];
    const uint32_t T1 = T[0][S1 & 0xff] ^ T[1][(S2 >> 8) & 0xff] ^ T[2][(S3 >> 16) & 0xff] ^ T[3][S0 >> 24] ^ K[1];
    const uint32_t T2 = T[0][S2 & 0xff] ^ T[1][(S3 >> 8) & 0xff] ^ T[2][(S0 >> 16) & 0xff] ^ T[3][S1 >> 24] ^ K[2];
    const uint32_t T3 = T[0][S3 & 0xff] ^ T[1][(S0 >> 8) & 0xff] ^ T[2][(S1 >> 16) & 0xff] ^ T[3][S2 >> 24] ^ K[3];
    S0 = T0; S1 = T1; S2 = T2; S3 = T3;
  }
  // The last round has no MixColumns, hence the separate tables.
  K += 4;
  StoreWord(Out, L[0][S0 & 0xff] ^ L[1][(S1 >> 8) & 0xff] ^ L[2][(S2 >> 16) & 0xff] ^ L[3][S3 >> 24] ^ K[0]);
  StoreWord(Out + 4, L[0][S1 & 0xff] ^ L[1][(S2 >> 8) & 0xff] ^ L[2][(S3 >> 16) & 0xff] ^ L[3][S0 >> 24] ^ K[1]);
  StoreWord(Out + 8, L[0][S2 & 0xff] ^ L[1][(S3 >> 8) & 0xff] ^ L[2][(S0 >> 16) & 0xff] ^ L[3][S1 >> 24] ^ K[2]);
  StoreWord(Out + 12, L[0][S3 & 0xff] ^ L[1][(S0 >> 8) & 0xff] ^ L[2][(S1 >> 16) & 0xff] ^ L[3][S2 >> 24] ^ K[3]);
  return 0;
}

// Needs the round keys prepared by SetDecryptKey: the Inverse tables apply InvMixColumns before
// the key is added, so the middle keys must have been through it too.
int32_t AESDecryptBlock(const uint8_t* In, uint8_t* Out, const TAESDecryptContext& Context) {
  const int Rounds = RoundsOf(Context.RoundMarker);
  if (Rounds == 0) return 1;
  const auto& T = KTables.Inverse;
  const auto& L = KTables.InverseLast;
  const uint32_t* K = Context.RoundKeys;
  uint32_t S0 = LoadWord(In) ^ K[0], S1 = LoadWord(In + 4) ^ K[1];
  uint32_t S2 = LoadWord(In + 8) ^ K[2], S3 = LoadWord(In + 12) ^ K[3];
  for (int Round = 1; Round < Rounds; ++Round) {
    K += 4;
    // Rows shift the other way than in encryption: row 1 of column 0 comes from S3, the previous
    // column.
    const uint32_t T0 = T[0][S0 & 0xff] ^ T[1][(S3 >> 8) & 0xff] ^ T[2][(S2 >> 16) & 0xff] ^ T[3][S1 >> 24] ^ K[0];
    const uint32_t T1 = T[0][S1 & 0xff] ^ T[1][(S0 >> 8) & 0xff] ^ T[2][(S3 >> 16) & 0xff] ^ T[3][S2 >> 24] ^ K[1];
    const uint32_t T2 = T[0][S2 & 0xff] ^ T[1][(S1 >> 8) & 0xff] ^ T[2][(S0 >> 16) & 0xff] ^ T[3][S3 >> 24] ^ K[2];
    const uint32_t T3 = T[0][S3 & 0xff] ^ T[1][(S2 >> 8) & 0xff] ^ T[2][(S1 >> 16) & 0xff] ^ T[3][S0 >> 24] ^ K[3];
    S0 = T0; S1 = T1; S2 = T2; S3 = T3;
  }
  K += 4;
  StoreWord(Out, L[0][S0 & 0xff] ^ L[1][(S3 >> 8) & 0xff] ^ L[2][(S2 >> 16) & 0xff] ^ L[3][S1 >> 24] ^ K[0]);
  StoreWord(Out + 4, L[0][S1 & 0xff] ^ L[1][(S0 >> 8) & 0xff] ^ L[2][(S3 >> 16) & 0xff] ^ L[3][S2 >> 24] ^ K[1]);
  StoreWord(Out + 8, L[0][S2 & 0xff] ^ L[1][(S1 >> 8) & 0xff] ^ L[2][(S0 >> 16) & 0xff] ^ L[3][S3 >> 24] ^ K[2]);
  StoreWord(Out + 12, L[0][S3 & 0xff] ^ L[1][(S2 >> 8) & 0xff] ^ L[2][(S1 >> 16) & 0xff] ^ L[3][S0 >> 24] ^ K[3]);
  return 0;
}

int32_t AESModeECBEncrypt(const uint8_t* In, uint8_t* Out, int32_t Len, const TAESEncryptContext& Context) {
  if (!IsBlockMultiple(Len)) return 1;
  for (int32_t N = 0; N < Len; N += 16)
    if (AESEncryptBlock(In + N, Out + N, Context) != 0) return 1;
  return 0;
}

int32_t AESModeECBDecrypt(const uint8_t* In, uint8_t* Out, int32_t Len, const TAESDecryptContext& Context) {
  if (!IsBlockMultiple(Len)) return 1;
  for (int32_t N = 0; N < Len; N += 16)
    if (AESDecryptBlock(In + N, Out + N, Context) != 0) return 1;
  return 0;
}

// IV is also the working block. It ends as the last ciphertext block, so the next call continues
// the chain.
int32_t AESModeCBCEncrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV,
                          const TAESEncryptContext& Context) {
  if (!IsBlockMultiple(Len)) return 1;
  for (int32_t N = 0; N < Len; N += 16) {
    XorBlock(IV, In + N);
    if (AESEncryptBlock(IV, IV, Context) != 0) return 1;
    std::memcpy(Out + N, IV, 16);
  }
  return 0;
}

int32_t AESModeCBCDecrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV,
                          const TAESDecryptContext& Context) {
  if (!IsBlockMultiple(Len)) return 1;
  for (int32_t N = 0; N < Len; N += 16) {
    uint8_t Cipher[16], Plain[16];
    std::memcpy(Cipher, In + N, 16);  // In may be Out
    if (AESDecryptBlock(Cipher, Plain, Context) != 0) return 1;
    XorBlock(Plain, IV);
    std::memcpy(Out + N, Plain, 16);
    // The next block, or the next call, is chained to this ciphertext, which Out may already have
    // replaced in In.
    std::memcpy(IV, Cipher, 16);
  }
  return 0;
}

namespace {

enum class TStreamMode { smCFBEncrypt, smCFBDecrypt, smOFB };

// The three feedback modes share their walk over the keystream; they differ
// only in what goes back into the IV block.
int32_t FeedbackMode(TStreamMode Mode, const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV,
                     TAESEncryptContext& Context) {
  if (Len < 0) return 1;
  // Index of the next unused byte in the IV block; 0 means a new block must be encrypted first.
  uint32_t Position = Context.StreamPosition >= 16 ? 0 : Context.StreamPosition;
  // IV[K] holds keystream until it is used; in CFB the ciphertext then takes its place and becomes
  // input of the next encryption. Input is read before Out is written, so In may be Out.
  const auto Combine = [&](int32_t N, uint32_t K) {
    const uint8_t Input = In[N];
    const uint8_t Output = uint8_t(Input ^ IV[K]);
    Out[N] = Output;
    // CFB feeds the ciphertext back; OFB keeps its keystream block as it is.
    if (Mode == TStreamMode::smCFBEncrypt)
      IV[K] = Output;
    else if (Mode == TStreamMode::smCFBDecrypt)
      IV[K] = Input;
  };
  int32_t N = 0;
  // Uses up the block left by the previous call without encrypting again. From position 5, up to
  // 11 bytes are taken before it wraps to 0.
  for (; Position > 0 && N < Len; ++N) {
    Combine(N, Position);
    Position = (Position + 1) % 16;
  }
  // Position is 0 here if any input remains, so whole blocks can be taken.
  for (; Len - N >= 16; N += 16) {
    if (AESEncryptBlock(IV, IV, Context) != 0) return 1;
    for (uint32_t K = 0; K < 16; ++K) Combine(N + int32_t(K), K);
  }
  // At most 15 bytes remain, with one encryption for all of them. A fresh call with 20 bytes takes
  // one whole block and then 4 bytes, leaving StreamPosition at 4.
  for (; N < Len; ++N) {
    if (Position == 0 && AESEncryptBlock(IV, IV, Context) != 0) return 1;
    Combine(N, Position++);
  }
  Context.StreamPosition = uint8_t(Position);
  return 0;
}

}  // namespace

int32_t AESModeCFBEncrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV, TAESEncryptContext& Context) {
  return FeedbackMode(TStreamMode::smCFBEncrypt, In, Out, Len, IV, Context);
}

// Decryption also runs the cipher forwards, so it takes an encrypt context.
int32_t AESModeCFBDecrypt(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV, TAESEncryptContext& Context) {
  return FeedbackMode(TStreamMode::smCFBDecrypt, In, Out, Len, IV, Context);
}

// Encryption and decryption are the same operation, since the keystream does not depend on the
// data.
int32_t AESModeOFB(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* IV, TAESEncryptContext& Context) {
  return FeedbackMode(TStreamMode::smOFB, In, Out, Len, IV, Context);
}

int32_t AESModeCTR(const uint8_t* In, uint8_t* Out, int32_t Len, uint8_t* CounterBlock,
                   TAESCounterIncrement Increment, TAESEncryptContext& Context) {
  if (Len < 0 || Increment == nullptr) return 1;
  // Unlike in FeedbackMode, 16 is a valid position here: the counter still has to be advanced
  // before the next byte.
  uint32_t Position = Context.StreamPosition > 16 ? 0 : Context.StreamPosition;
  int32_t N = 0;
  if (Position > 0) {
    uint8_t Keystream[16];
    // The keystream is not kept between calls; it is computed again from the counter, which has
    // not moved since.
    if (AESEncryptBlock(CounterBlock, Keystream, Context) != 0) return 1;
    for (; Position < 16 && N < Len; ++N, ++Position) Out[N] = uint8_t(In[N] ^ Keystream[Position]);
    if (N == Len) {
      Context.StreamPosition = uint8_t(Position);  // 16: block used up, counter not yet advanced
      return 0;
    }
    Increment(CounterBlock);
    Position = 0;
  }
  // Up to eight counter values are laid out first, then encrypted in place.
  constexpr int32_t KChunk = 128;
  uint8_t Keystream[KChunk];
  while (N < Len) {
    const int32_t Chunk = Len - N < KChunk ? Len - N : KChunk;
    const int32_t Whole = Chunk / 16;
    for (int32_t B = 0; B < Whole; ++B) {
      std::memcpy(Keystream + 16 * B, CounterBlock, 16);
      Increment(CounterBlock);
    }
    const int32_t Rest = Chunk % 16;
    // A partial block does not advance the counter, so the next call can rebuild its keystream. A
    // fresh call with 40 bytes advances twice and leaves StreamPosition at 8.
    if (Rest > 0) std::memcpy(Keystream + 16 * Whole, CounterBlock, 16);
    const int32_t Blocks = Whole + (Rest > 0 ? 1 : 0);
    for (int32_t B = 0; B < Blocks; ++B)
      if (AESEncryptBlock(Keystream + 16 * B, Keystream + 16 * B, Context) != 0) return 1;
    for (int32_t K = 0; K < Chunk; ++K) Out[N + K] = uint8_t(In[N + K] ^ Keystream[K]);
    // Only the last chunk can have a remainder, as the earlier ones are full 128-byte chunks.
    Position = uint32_t(Rest);
    N += Chunk;
  }
  Context.StreamPosition = uint8_t(Position);
  return 0;
}

// Checks address rounding by mask: of N consecutive addresses exactly one is a multiple of N, and
// for the others the rounded-up and rounded-down values differ by N. With N = 8, one of the eight
// addresses is aligned and the result is 0. The mask works for powers of two, here 4, 8 and 16.
int32_t AESAlignmentSelfTest(uint32_t N) {
  if (N < 4 || N > 16) return 1;
  alignas(16) uint8_t Buffer[16];
  const uintptr_t Mask = uintptr_t(N) - 1;
  uint32_t Aligned = 0;
  for (uint32_t K = 0; K < N; ++K) {
    const uintptr_t Address = reinterpret_cast<uintptr_t>(Buffer + K);
    const uintptr_t Down = Address & ~Mask;
    const uintptr_t Up = (Address + Mask) & ~Mask;
    if (Down == Address && Up == Address)
      ++Aligned;
    else if (Up - Down != N)
      return 1;
  }
  return Aligned == 1 ? 0 : 1;
}
