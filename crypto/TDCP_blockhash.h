#pragma once

#include <cstdint>
#include <cstring>

#include "crypto/BigEndian.h"
#include "crypto/TDCP_hash.h"

// Message buffering, padding and finalisation of the SHA family (FIPS 180-4):
// blocks of sixteen big-endian words ending, after the 0x80 pad byte, in a
// two-word message length in bits. TWord is uint32_t for SHA-1 and SHA-256,
// uint64_t for SHA-384 and SHA-512; the subclass compresses one block.
template <typename TWord, int KStateWords>
class TDCP_blockhash : public TDCP_hash {
public:
  ~TDCP_blockhash() override { Burn(); }

  void Burn() override {
    LenHi = 0;
    LenLo = 0;
    Index = 0;
    std::memset(HashBuffer, 0, sizeof(HashBuffer));
    std::memset(CurrentHash, 0, sizeof(CurrentHash));
    fInitialized = false;
  }

  void Update(const void* Buffer, uint32_t Size) override {
    CheckInitialized();
    // Size * 8 spread over the two length words; for 64-bit words the high part is always zero.
    const TWord Bits = TWord(uint64_t(Size) << 3);
    LenHi += TWord(uint64_t(Size) >> (8 * sizeof(TWord) - 3));
    LenLo += Bits;
    if (LenLo < Bits) ++LenHi;
    const uint8_t* Input = static_cast<const uint8_t*>(Buffer);
    while (Size > 0) {
      if (Size >= KBlockSize - Index) {
        const uint32_t Part = KBlockSize - Index;
        std::memcpy(HashBuffer + Index, Input, Part);
        Input += Part;
        Size -= Part;
        ProcessBlock();
      } else {
        std::memcpy(HashBuffer + Index, Input, Size);
        Index += Size;
        Size = 0;
      }
    }
  }

protected:
  static constexpr uint32_t KBlockSize = 16 * sizeof(TWord);

  TDCP_blockhash() = default;

  // Burns, then starts a message from the algorithm's initial hash value.
  void Start(const TWord (&InitialHash)[KStateWords]) {
    Burn();
    std::memcpy(CurrentHash, InitialHash, sizeof(CurrentHash));
    fInitialized = true;
  }

  // Pads, processes the last block(s) and writes WordCount words big-endian, then burns.
  void FinishInto(void* Digest, int WordCount) {
    CheckInitialized();
    constexpr uint32_t LengthAt = KBlockSize - 2 * sizeof(TWord);
    HashBuffer[Index] = 0x80;
    if (Index >= LengthAt) ProcessBlock();
    StoreWord(HashBuffer + LengthAt, LenHi);
    StoreWord(HashBuffer + LengthAt + sizeof(TWord), LenLo);
    ProcessBlock();
    uint8_t* Out = static_cast<uint8_t*>(Digest);
    for (int N = 0; N < WordCount; ++N) StoreWord(Out + sizeof(TWord) * N, CurrentHash[N]);
    Burn();
  }

  // Folds one full block into CurrentHash, leaving no copy of the message behind.
  virtual void Compress(const uint8_t* Block) = 0;

  TWord CurrentHash[KStateWords] = {};

private:
  static void StoreWord(uint8_t* P, TWord W) {
    if constexpr (sizeof(TWord) == 4)
      StoreBigEndian32(P, W);
    else
      StoreBigEndian64(P, W);
  }

  void ProcessBlock() {
    Compress(HashBuffer);
    Index = 0;
    std::memset(HashBuffer, 0, sizeof(HashBuffer));
  }

  TWord LenHi = 0, LenLo = 0;         // message length in bits
  uint32_t Index = 0;                 // bytes waiting in HashBuffer
  uint8_t HashBuffer[KBlockSize] = {};  // bytes at and after Index stay zero between calls
};
