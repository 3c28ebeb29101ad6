/*
 * Checks the LZW decoder by building bit streams code by code, decoding them and comparing the
 * bytes with strings worked out alongside. Nine packs short sequences at a fixed nine bits, while
 * TLzwWriter follows the table entry the decoder would fill and widens its codes in step, so long
 * streams stay readable. FullTableStream drives that writer until the table is full. Decode runs a
 * stream through a fresh decompressor, so no table or setting carries over between calls.
 */
#include "syntax/filters/LZW.h"

#include <gtest/gtest.h>

#include "support/ByteList.h"

#include <random>
#include <string>
#include <vector>

namespace {

// Packs codes of the given widths, most significant bit first (or least
// significant first for the bottom fill order).
class TCodePacker {
public:
  explicit TCodePacker(bool LeastSignificantFirst = false) : FLsbFirst(LeastSignificantFirst) {}

  // A zero byte is added whenever the bit count reaches a multiple of 8, so codes may straddle
  // bytes and unused tail bits stay 0. Code 256 at width 9, top bit first, gives the bytes 0x80
  // 0x00, with seven bits of the second still free.
  void Put(uint32_t Code, int Width) {
    for (int i = 0; i < Width; ++i) {
      const int bit = FLsbFirst ? (Code >> i) & 1 : (Code >> (Width - 1 - i)) & 1;
      if (FBits % 8 == 0) FBytes += '\0';
      if (bit) {
        const int shift = FLsbFirst ? FBits % 8 : 7 - FBits % 8;
        FBytes.back() = static_cast<char>(FBytes.back() | (1 << shift));
      }
      ++FBits;
    }
  }
  const std::string& Bytes() const { return FBytes; }

private:
  bool FLsbFirst;
  std::string FBytes;
  int FBits = 0;
};

// Writes an LZW code sequence with the widths a PDF decoder expects: the
// width grows when the table entry just filled is 2^width - 2 (early change)
// or 2^width - 1, and stops at 12 bits.
class TLzwWriter {
public:
  explicit TLzwWriter(bool EarlyChange) : FEarly(EarlyChange) {}

  // Stores says whether the decoder fills an entry after reading this code.
  void Code(uint32_t Value, bool Stores = true) {
    FPacker.Put(Value, FWidth);
    // The first code after the start or a clear has no predecessor to extend, so it fills no entry
    // and FNext stays put.
    if (!FStarted) {
      FStarted = true;
      return;
    }
    if (!Stores || FFull) return;
    // FNext still names the entry just filled, so this test has to come before the increment. With
    // early change, filling 510 makes the next code ten bits wide.
    if (FNext == (1u << FWidth) - (FEarly ? 2u : 1u) && FWidth < 12) ++FWidth;
    if (FNext < 4095)
      ++FNext;
    else
      FFull = true;
  }
  // The clear code itself goes out at the old width; resetting FWidth before it would misalign the
  // stream once codes are wider than nine bits.
  void Clear() {
    FPacker.Put(256, FWidth);
    FWidth = 9;
    FNext = 258;
    FStarted = false;
    FFull = false;
  }
  void End() { FPacker.Put(257, FWidth); }
  uint32_t Next() const { return FNext; }
  const std::string& Bytes() const { return FPacker.Bytes(); }

private:
  bool FEarly;
  TCodePacker FPacker;
  int FWidth = 9;
  uint32_t FNext = 258;
  bool FStarted = false;
  bool FFull = false;
};

std::string Decode(const std::string& Data, bool EarlyChange, int64_t Cap = kDefaultDecodeCap,
                   TPDFLZWFillOrder Order = foTop) {
  TPDFLZWDecompressor lzw;
  lzw.SetFillOrder(Order);
  lzw.SetEarlyChange(EarlyChange);
  return lzw.Decompress(Data, Cap);
}

// Suits short sequences only, since the width stays at nine however many entries the decoder
// fills.
std::string Nine(const std::vector<uint32_t>& Codes, bool LsbFirst = false) {
  TCodePacker packer(LsbFirst);
  for (uint32_t c : Codes) packer.Put(c, 9);
  return packer.Bytes();
}

// The first code, then codes that each equal the next free entry: entry k
// holds k - 256 zero bytes, until the table is full.
std::string FullTableStream(bool Early, std::string& Expected) {
  TLzwWriter w(Early);
  w.Code(0);
  Expected = std::string(1, '\0');
  // Each code names the entry about to be filled, so it decodes as the previous string plus its
  // first byte: 258 gives 2 zero bytes, 259 gives 3 and 4095 gives 3839.
  for (uint32_t code = 258; code <= 4095; ++code) {
    w.Code(code);
    Expected += std::string(code - 256, '\0');
  }
  // Table full: codes only output their entries; entry 4095 is not replaced.
  w.Code(4095);
  w.Code(65);
  w.Code(4095);
  w.End();
  Expected += std::string(3839, '\0') + "A" + std::string(3839, '\0');
  return w.Bytes();
}

} // namespace

TEST(LZW, CreateDefaultsAndCodeSizeLimits) {
  TPDFLZWDecompressor lzw;
  EXPECT_EQ(lzw.GetFillOrder(), foTop);
  EXPECT_FALSE(lzw.GetEarlyChange());
  EXPECT_EQ(lzw.GetInitialCodeSize(), 9u);
  lzw.SetInitialCodeSize(20);
  EXPECT_EQ(lzw.GetInitialCodeSize(), 12u);
  lzw.SetInitialCodeSize(0);
  EXPECT_EQ(lzw.GetInitialCodeSize(), 2u);
}

TEST(LZW, DecodesCodeSequences) {
  struct Case {
    const char* name;
    std::string data;
    std::string expected;
  };
  // In the first case 45 gives one byte, 258 is not in the table yet and becomes 45 45, the second
  // 258 repeats that while entry 259 becomes 45 45 45. The eight codes of 65 fill exactly 72 bits,
  // so the next read finds only padding.
  const Case cases[] = {
      {"leading clear, unknown next code, repeats", Nine({256, 45, 258, 258, 65, 259, 66, 257}),
       Bytes({45, 45, 45, 45, 45, 65, 45, 45, 45, 66})},
      {"code beyond the table decodes as the next one", Nine({65, 300, 257}), "AAA"},
      {"first code end of data", Nine({257, 65}), ""},
      {"end on a byte boundary without end code gains a zero", Nine({65, 65, 65, 65, 65, 65, 65, 65}),
       "AAAAAAAA" + std::string(1, '\0')},
      {"empty input reads one zero code from the padding", "", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.data, true), c.expected) << c.name;
}

TEST(LZW, BottomFillOrderReadsLeastSignificantBitsFirst) {
  EXPECT_EQ(Decode(Nine({256, 45, 258, 258, 65, 259, 66, 257}, true), true, kDefaultDecodeCap, foBottom),
            Bytes({45, 45, 45, 45, 45, 65, 45, 45, 45, 66}));
}

TEST(LZW, CodeWidthGrowsAtEntry510WithEarlyChangeAndAt511Without) {
  for (bool early : {true, false}) {
    SCOPED_TRACE(early);
    TLzwWriter w(early);
    std::string expected;
    const uint32_t lastNineBitEntry = early ? 510 : 511;
    while (w.Next() <= lastNineBitEntry) {
      w.Code(0);
      expected += '\0';
    }
    w.Code('A');
    w.End();
    expected += 'A';
    EXPECT_EQ(Decode(w.Bytes(), early), expected);
    // The wrong setting misreads the code after the switch: a decoder still at nine bits takes the
    // first nine of the ten-bit 65 and gets 32.
    EXPECT_NE(Decode(w.Bytes(), !early), expected);
  }
}

TEST(LZW, ClearCodeReturnsToNineBitsAndStartsANewString) {
  TLzwWriter w(true);
  std::string expected;
  while (w.Next() <= 510) {
    w.Code(0);
    expected += '\0';
  }
  w.Code('B');
  w.Clear();
  w.Code('C');
  // Entry 258 held two zero bytes before the clear. Now it is the next free entry again and
  // decodes as CC, so a table left uncleared would show.
  w.Code(258);
  w.End();
  expected += "BCCC";
  EXPECT_EQ(Decode(w.Bytes(), true), expected);
}

TEST(LZW, FullTableKeepsItsLastEntry) {
  for (bool early : {true, false}) {
    SCOPED_TRACE(early);
    std::string expected;
    const std::string data = FullTableStream(early, expected);
    EXPECT_EQ(Decode(data, early), expected);
  }
}

TEST(LZW, OutputStopsAtTheCap) {
  std::string expected;
  const std::string data = FullTableStream(true, expected);
  // The whole stream decodes to 7378559 bytes, so even the largest cap here cuts it short.
  for (int64_t cap : {int64_t{0}, int64_t{1}, int64_t{1000}, int64_t{1000000}})
    EXPECT_EQ(Decode(data, true, cap), expected.substr(0, static_cast<size_t>(cap))) << cap;
}

TEST(LZW, TiffPredictorWorksOnWholeRowsOfBytes) {
  const std::string literal = Nine({10, 20, 30, 1, 2, 3, 7, 257});
  struct Case {
    const char* name;
    int32_t predictor, colors, columns;
    std::string expected;
  };
  // A row is colors times columns bytes, and each byte adds the one a pixel earlier: with three
  // colours 1 + 10 gives 11. The seventh byte belongs to no whole row and stays 7.
  const Case cases[] = {
      {"TIFF over rows of two pixels", 2, 3, 2, Bytes({10, 20, 30, 11, 22, 33, 7})},
      {"TIFF with one row of six pixels", 2, 1, 6, Bytes({10, 30, 60, 61, 63, 66, 7})},
      {"PNG predictors leave the tags in", 12, 3, 2, Bytes({10, 20, 30, 1, 2, 3, 7})},
      {"no colours", 2, 0, 2, Bytes({10, 20, 30, 1, 2, 3, 7})},
      {"row longer than the data", 2, 3, 10, Bytes({10, 20, 30, 1, 2, 3, 7})},
  };
  for (const auto& c : cases) {
    TPDFLZWParms parms;
    parms.Predictor = c.predictor;
    parms.Colors = c.colors;
    parms.Columns = c.columns;
    TPDFLZWDecompressor lzw;
    lzw.SetEarlyChange(true);
    EXPECT_EQ(lzw.Decompress(literal, parms), c.expected) << c.name;
  }
}

TEST(LZW, ArbitraryBytesDecodeWithinTheCap) {
  // The fixed seed makes a failure repeatable. Random codes have no known text, so only the output
  // size is checked.
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    std::string data(20000, '\0');
    for (auto& c : data) c = static_cast<char>(rng() & 0xFF);
    for (auto order : {foTop, foBottom}) {
      const std::string out = Decode(data, round % 2 == 0, 1 << 20, order);
      EXPECT_LE(out.size(), 1u << 20);
    }
  }
}
