/*
 * Checks zlib compression, tolerant inflating and the PNG and TIFF predictors. Input is mostly
 * packed by zlib itself through the helpers at the top, so an error shared by the project's own
 * compressor and decompressor cannot hide. Most predictor tests go through Predicted, which
 * compresses hand-made rows and decodes them again under given parameters. A rule runs through the
 * tests: damaged or cut data, or a cap that is reached, gives the output decoded so far, and
 * unusable data or parameters give an empty string. Only the two result checks are expected to
 * raise.
 */
#include "syntax/filters/Flate.h"

#include "platform/EEngineError.h"
#include "platform/TStringStream.h"
#include "syntax/filters/EZCompressionError.h"

#include <gtest/gtest.h>

#include "support/ByteList.h"
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The same seed gives the same bytes in each run. Such bytes hardly compress, so positions in the
// packed data stay close to positions in the plain data.
std::string RandomBytes(size_t Count, uint32_t Seed) {
  std::mt19937 rng(Seed);
  std::string s(Count, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// zlib stream made directly with zlib, so the decoder is checked against an
// independent encoder.
std::string ZlibCompress(const std::string& Data, int Level = Z_DEFAULT_COMPRESSION) {
  // compressBound gives the largest possible size; compress2 then replaces it with the real one,
  // to which the string is cut.
  uLongf size = compressBound(static_cast<uLong>(Data.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Data.data()),
                      static_cast<uLong>(Data.size()), Level),
            Z_OK);
  out.resize(size);
  return out;
}

std::string RawDeflate(const std::string& Data) {
  z_stream zs{};
  // Negative window bits leave out the zlib header and checksum.
  EXPECT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&zs, static_cast<uLong>(Data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  zs.avail_in = static_cast<uInt>(Data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // One call is enough because deflateBound sized the buffer for the whole output.
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// A zlib stream of Segments MiB of zeros, about 1 KiB per MiB: after a full
// flush a segment refers to nothing before it, so one compressed MiB repeats.
std::string ZeroBomb(int Segments) {
  const std::string mib(1 << 20, '\0');
  z_stream zs{};
  EXPECT_EQ(deflateInit(&zs, Z_BEST_COMPRESSION), Z_OK);
  std::vector<Bytef> buf(1 << 20);
  // Feeds one MiB of zeros, or nothing, and returns just the bytes this call wrote. The deflate
  // state lives on between calls, so their order matters.
  auto run = [&](bool WithInput, int Flush) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(mib.data()));
    zs.avail_in = WithInput ? static_cast<uInt>(mib.size()) : 0;
    zs.next_out = buf.data();
    zs.avail_out = static_cast<uInt>(buf.size());
    deflate(&zs, Flush);
    EXPECT_EQ(zs.avail_in, 0u);
    return std::string(reinterpret_cast<const char*>(buf.data()), buf.size() - zs.avail_out);
  };
  // The first piece also contains the zlib header, so it cannot be the one that is repeated.
  const std::string head = run(true, Z_FULL_FLUSH);
  const std::string segment = run(true, Z_FULL_FLUSH);
  std::string tail = run(false, Z_FINISH);
  deflateEnd(&zs);

  std::string bomb = head;
  // Counts from 1 because head already holds the first MiB.
  for (int i = 1; i < Segments; ++i) bomb += segment;
  const uLong mibAdler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(mib.data()),
                                 static_cast<uInt>(mib.size()));
  uLong total = mibAdler;
  // The checksum in tail covers the two MiB that were really compressed and must be replaced.
  // Combining the checksums of the pieces gives the total without building the whole data.
  for (int i = 1; i < Segments; ++i) total = adler32_combine(total, mibAdler, static_cast<z_off_t>(mib.size()));
  // Adler-32 is stored with its high byte first, in the last four bytes: the shifts are 24, 16, 8
  // and 0.
  for (int i = 0; i < 4; ++i) tail[tail.size() - 4 + i] = static_cast<char>((total >> (24 - 8 * i)) & 0xFF);
  return bomb + tail;
}

bool IsPrefixOf(const std::string& Prefix, const std::string& Whole) {
  return Prefix.size() <= Whole.size() && Whole.compare(0, Prefix.size(), Prefix) == 0;
}

// Inflated is the data as it stands before the predictor is undone, so PNG rows must include their
// tag bytes.
std::string Predicted(const std::string& Inflated, int32_t Predictor, int32_t Colors, int32_t Bits, int32_t Columns,
                      int64_t Cap = kDefaultDecodeCap) {
  TPDFFlateParms parms;
  parms.Predictor = Predictor;
  parms.Colors = Colors;
  parms.BitsPerComponent = Bits;
  parms.Columns = Columns;
  return FlateDecompressPredicted(ZlibCompress(Inflated), parms, Cap);
}

} // namespace

TEST(Flate, CompressedDataInflatesBackThroughZlibAndThroughItself) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "BT /F1 12 Tf 72 712 Td (line " + std::to_string(i) + ") Tj ET\n";
  const std::vector<std::string> inputs = {"a", std::string(1, '\0'), text, RandomBytes(100000, 7),
                                           std::string(200000, '\0')};
  for (const auto& data : inputs) {
    // Both compressors are checked twice, by zlib's own uncompress and by FlateDecompress.
    for (const auto& packed : {FlateCompress(data), FlateCompressStored(data)}) {
      ASSERT_FALSE(packed.empty());
      uLongf size = static_cast<uLongf>(data.size());
      std::string check(data.size(), '\0');
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(check.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                           static_cast<uLong>(packed.size())),
                Z_OK);
      EXPECT_EQ(check, data);
      EXPECT_EQ(FlateDecompress(packed), data);
    }
    EXPECT_EQ(FlateDecompress(ZlibCompress(data, Z_BEST_COMPRESSION)), data);
    // Stored blocks of 65,535 bytes fill the output buffer just as an input
    // chunk ends: decoding must go on with the next chunk.
    EXPECT_EQ(FlateDecompress(ZlibCompress(data, Z_NO_COMPRESSION)), data);
  }
}

TEST(Flate, StoredCompressionKeepsTheBytesAndDefaultLevelShrinks) {
  const std::string text(10000, 'x');
  const std::string stored = FlateCompressStored(text);
  // Stored blocks hold the input as it is, so a stretch of the text can be found in the output.
  // Headers and the checksum make the result longer than the input.
  EXPECT_NE(stored.find(text.substr(0, 1000)), std::string::npos);
  EXPECT_GT(stored.size(), text.size());
  EXPECT_LT(FlateCompress(text).size(), 200u);
}

TEST(Flate, EmptyInputGivesEmptyOutputBothWays) {
  // Empty input yields no bytes at all, not the short stream that zlib writes for empty data.
  EXPECT_EQ(FlateCompress(""), "");
  EXPECT_EQ(FlateCompressStored(""), "");
  EXPECT_EQ(FlateDecompress(""), "");
}

TEST(Flate, DamagedOrCutStreamsKeepTheBytesBeforeTheDamage) {
  const std::string data = RandomBytes(20000, 1) + std::string(50000, 'a') + RandomBytes(20000, 2);
  const std::string packed = ZlibCompress(data);

  // The last four bytes are the checksum. Cutting one byte harms only that, while cutting five
  // also takes the last byte of the compressed data.
  for (size_t cut : {packed.size() / 4, packed.size() / 2, packed.size() - 5, packed.size() - 1}) {
    SCOPED_TRACE(cut);
    const std::string out = FlateDecompress(packed.substr(0, cut));
    EXPECT_TRUE(IsPrefixOf(out, data));
    EXPECT_GT(out.size(), 0u);
  }
  // A broken checksum still delivers every byte.
  std::string badCheck = packed;
  badCheck.back() = static_cast<char>(badCheck.back() ^ 0x55);
  EXPECT_EQ(FlateDecompress(badCheck), data);

  // Garbage written into the middle: everything decoded before it stays; what
  // the garbage itself decodes to before zlib notices is not predictable.
  std::string corrupt = packed;
  for (size_t i = packed.size() / 2; i < packed.size() / 2 + 64; ++i) corrupt[i] = static_cast<char>(0xFF);
  const std::string before = FlateDecompress(packed.substr(0, packed.size() / 2));
  // Makes sure that the first half reaches past the first random part, so the prefix comparison
  // has real content.
  ASSERT_GT(before.size(), 20000u);
  EXPECT_TRUE(IsPrefixOf(before, FlateDecompress(corrupt)));
}

TEST(Flate, DataThatIsNotAZlibStreamGivesNothing) {
  const std::string text = "some text that compresses some text that compresses";
  std::string badHeader = ZlibCompress(text);
  // The two header bytes, read as one number, must be divisible by 31; changing the lowest bit
  // breaks that.
  badHeader[1] = static_cast<char>(badHeader[1] ^ 1);
  // A stream that asks for a preset dictionary: none is ever given.
  std::string withDictionary;
  {
    z_stream zs{};
    ASSERT_EQ(deflateInit(&zs, Z_DEFAULT_COMPRESSION), Z_OK);
    // Has to come before the first deflate call, so that the header announces the dictionary.
    ASSERT_EQ(deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>("some text"), 9), Z_OK);
    std::string out(256, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    withDictionary = out;
  }
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"header check fails", badHeader},
      {"raw deflate without header", RawDeflate(text)},
      {"preset dictionary", withDictionary},
      {"plain text", "BT /F1 12 Tf (Hello) Tj ET"},
      {"one byte", "x"},
  };
  for (const auto& [name, data] : cases) EXPECT_EQ(FlateDecompress(data), "") << name;
}

TEST(Flate, DecompressionBombStopsAtTheCapWithTheOutputSoFar) {
  const std::string bomb = ZeroBomb(1024); // 1 GiB of zeros
  // Keeps the test honest: the packed input is smaller than the 8 MiB cap, so the cap must stop
  // the output.
  ASSERT_LT(bomb.size(), 4u << 20);
  const int64_t cap = 8 << 20;
  const std::string out = FlateDecompress(bomb, cap);
  EXPECT_EQ(out, std::string(static_cast<size_t>(cap), '\0'));

  TPDFFlateParms parms;
  parms.Predictor = 12;
  parms.Columns = 1000;
  // 8388608 / 1001 is 8380 whole rows, so 8380000 bytes come out. The tag of each row is 0 here,
  // which leaves the zeros as they are.
  const std::string predicted = FlateDecompressPredicted(bomb, parms, cap);
  // Only whole rows of the capped inflated data count: 1001 bytes each.
  EXPECT_EQ(predicted, std::string(static_cast<size_t>(cap / 1001 * 1000), '\0'));

  // The same construction, small enough to inflate whole, is a valid stream.
  EXPECT_EQ(FlateDecompress(ZeroBomb(16)), std::string(16 << 20, '\0'));
}

TEST(Flate, CapCutsOrdinaryOutputToAPrefix) {
  const std::string data = RandomBytes(100000, 3);
  const std::string packed = ZlibCompress(data);
  // Includes sizes next to 32 KiB and 64 KiB, where a loop that works in blocks is likely to be
  // off by one.
  for (int64_t cap : {int64_t{0}, int64_t{1}, int64_t{32767}, int64_t{32768}, int64_t{65537}, int64_t{99999}}) {
    EXPECT_EQ(FlateDecompress(packed, cap), data.substr(0, static_cast<size_t>(cap))) << cap;
  }
  EXPECT_EQ(FlateDecompress(packed, 100000), data);
  // A negative cap acts like 0.
  EXPECT_EQ(FlateDecompress(packed, -5), "");
}

TEST(Flate, InflateStreamReadsFromThePositionAndAppends) {
  const std::string data = RandomBytes(70000, 4);
  TStringStream input("junk" + ZlibCompress(data));
  // Reading starts at the current position, so the seek steps over "junk"; starting at 0 would
  // meet an invalid header.
  input.Seek(4, soBeginning);
  TStringStream output("kept:");
  output.Seek(0, soEnd);
  InflateStream(input, output);
  EXPECT_EQ(output.DataString(), "kept:" + data);

  TStringStream capped;
  // The first call moved the position, so the input must be set back before it is read again.
  input.Seek(4, soBeginning);
  InflateStream(input, capped, 1000);
  EXPECT_EQ(capped.DataString(), data.substr(0, 1000));

  TStringStream damaged("xyz");
  TStringStream nothing;
  // Data that is not a zlib stream does not raise here; the output just stays empty.
  InflateStream(damaged, nothing);
  EXPECT_EQ(nothing.DataString(), "");
}

TEST(Flate, CheckZlibResultRaisesForNegativeCodes) {
  struct Case {
    int32_t code;
    bool raises;
    bool raisesTolerant;
  };
  // The strict check raises for each negative code. The tolerant one hands back Z_DATA_ERROR and
  // Z_BUF_ERROR, the codes that damaged or cut data produces, and raises for the others.
  // Z_NEED_DICT is positive and passes both.
  const Case cases[] = {
      {Z_OK, false, false},           {Z_STREAM_END, false, false},   {Z_NEED_DICT, false, false},
      {Z_DATA_ERROR, true, false},    {Z_BUF_ERROR, true, false},     {Z_STREAM_ERROR, true, true},
      {Z_MEM_ERROR, true, true},      {Z_VERSION_ERROR, true, true},  {Z_ERRNO, true, true},
      {-100, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.raises) {
      EXPECT_THROW(CheckZlibResult(c.code), EZCompressionError);
    } else {
      EXPECT_EQ(CheckZlibResult(c.code), c.code);
    }
    if (c.raisesTolerant) {
      EXPECT_THROW(CheckZlibResultTolerant(c.code), EZCompressionError);
    } else {
      EXPECT_EQ(CheckZlibResultTolerant(c.code), c.code);
    }
  }
  try {
    CheckZlibResult(Z_DATA_ERROR);
    // Reached only if nothing was thrown. Catching EEngineError also shows that callers can handle
    // the error through that type.
    FAIL();
  } catch (const EEngineError& e) {
    EXPECT_STREQ(e.what(), zError(Z_DATA_ERROR));
  }
}

TEST(Flate, PaethPredictorPicksNearestWithTiesToLeftThenUp) {
  struct Case {
    int a, b, c, expected;
  };
  // The estimate is a + b - c, and the nearest of the three wins. For 5, 2, 4 it is 3: left is 2
  // away, up and upper left are 1 away, so up wins. For 255, 255, 0 it is 510, which must not be
  // cut to 8 bits.
  const Case cases[] = {
      {1, 1, 1, 1},   // all equal: left
      {0, 5, 0, 5},   // up is exact
      {5, 2, 4, 2},   // up and upper left tie: up
      {1, 4, 3, 1},   // left and upper left tie: left
      {2, 6, 4, 4},   // upper left is exact
      {255, 255, 0, 255},
      {0, 0, 255, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PaethPredictor(static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.c)),
              c.expected)
        << c.a << "," << c.b << "," << c.c;
}

TEST(Flate, PngPredictorDecodesEachRowByItsTag) {
  struct Case {
    const char* name;
    int32_t predictor, colors, bits, columns;
    std::string inflated;
    std::string expected;
  };
  // Bytes per pixel are colours times bits, rounded up to whole bytes: 3 * 4 = 12 bits need 2, 3 *
  // 2 = 6 bits need 1. Sums wrap at 256, so Up with 254 over 3 gives 1. Average halves rounding
  // down: over 2, 4, 7 with zero deltas it gives 1, 2, 4. Predictors 10 to 15 follow the tag of
  // each row, and an unknown tag copies the row. The undefined predictor 5 expects no tags.
  const Case cases[] = {
      {"Up in every row sums down each column", 12, 1, 8, 3,
       Bytes({2, 1, 2, 3, 2, 1, 1, 1, 2, 1, 1, 1, 2, 254, 0, 0}), Bytes({1, 2, 3, 2, 3, 4, 3, 4, 5, 1, 4, 5})},
      {"mixed tags None Sub Up Average Paeth and unknown", 15, 1, 8, 3,
       Bytes({0, 10, 20, 30, 1, 1, 2, 3, 2, 1, 1, 1, 3, 0, 0, 0, 4, 5, 0, 0, 7, 9, 9, 9}),
       Bytes({10, 20, 30, 1, 3, 6, 2, 4, 7, 1, 2, 4, 6, 6, 6, 9, 9, 9})},
      {"Sub with 3 colours of 8 bits adds the byte three back", 10, 3, 8, 2, Bytes({1, 1, 2, 3, 1, 1, 1}),
       Bytes({1, 2, 3, 2, 3, 4})},
      {"4 bits by 3 colours uses 2 bytes per pixel", 10, 3, 4, 2, Bytes({1, 1, 2, 3}), Bytes({1, 2, 4})},
      {"2 bits by 3 colours uses 1 byte per pixel", 10, 3, 2, 4, Bytes({1, 1, 2, 3}), Bytes({1, 3, 6})},
      {"2 bits by 5 colours uses 2 bytes per pixel", 10, 5, 2, 2, Bytes({1, 1, 2, 3}), Bytes({1, 2, 4})},
      {"16 bits by 1 colour uses 2 bytes per pixel", 10, 1, 16, 2, Bytes({1, 1, 2, 3, 4}), Bytes({1, 2, 4, 6})},
      {"first row of Average and Paeth sees zeros above", 13, 1, 8, 2, Bytes({3, 4, 4, 4, 8, 8}),
       Bytes({4, 6, 12, 20})},
      {"short last row is padded with zeros", 12, 1, 8, 8,
       Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6}),
       Bytes({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 0, 0})},
      {"an undefined predictor copies whole rows", 5, 1, 8, 4, Bytes({1, 2, 3, 4, 5, 6}),
       Bytes({1, 2, 3, 4, 5, 6, 0, 0})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Predicted(c.inflated, c.predictor, c.colors, c.bits, c.columns), c.expected) << c.name;
}

TEST(Flate, TiffPredictorAddsTheSampleOnePixelLeft) {
  struct Case {
    const char* name;
    int32_t colors, bits, columns;
    std::string inflated;
    std::string expected;
  };
  // Samples are added at their own width, without carry into the neighbour. In 0x55 the four 2-bit
  // samples 1, 1, 1, 1 add up to 1, 2, 3, 0, which is 0x6C. With two 4-bit colours, 0x12 0x3F
  // gives 1 + 3 = 4 and 2 + 15 = 17, cut to 1, hence 0x41.
  const Case cases[] = {
      {"8 bits by 3 colours", 3, 8, 2, Bytes({10, 20, 30, 1, 2, 3}), Bytes({10, 20, 30, 11, 22, 33})},
      {"each row starts afresh", 1, 8, 2, Bytes({1, 1, 1, 1}), Bytes({1, 2, 1, 2})},
      {"8 bits wrap around", 1, 8, 3, Bytes({200, 100, 1}), Bytes({200, 44, 45})},
      {"1 bit sums modulo 2 and clears the padding", 1, 1, 10, Bytes({0x80, 0x7F}), Bytes({0xFF, 0x80})},
      {"2 bits", 1, 2, 4, Bytes({0x55}), Bytes({0x6C})},
      {"4 bits by 2 colours", 2, 4, 2, Bytes({0x12, 0x3F}), Bytes({0x12, 0x41})},
      {"16 bits big-endian", 1, 16, 3, Bytes({0x00, 0xFF, 0x00, 0x01, 0xFF, 0xFF}),
       Bytes({0x00, 0xFF, 0x01, 0x00, 0x00, 0xFF})},
      {"short last row is decoded after zero padding", 1, 8, 4, Bytes({1, 1, 1, 1, 5}), Bytes({1, 2, 3, 4, 5, 5, 5, 5})},
  };
  for (const auto& c : cases) EXPECT_EQ(Predicted(c.inflated, 2, c.colors, c.bits, c.columns), c.expected) << c.name;
}

TEST(Flate, UnusableRowSizesGiveNothing) {
  const std::string inflated = Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  struct Case {
    const char* name;
    int32_t predictor, colors, bits, columns;
    int64_t cap;
  };
  // Each factor has to be positive by itself: -1 * 8 * -4 is 32 bits and would look like a valid
  // row. The three largest factors multiply to about 2^93, so the size must be checked without
  // overflowing.
  const Case cases[] = {
      {"no columns", 12, 1, 8, 0, kDefaultDecodeCap},
      {"negative colours", 12, -1, 8, 1, kDefaultDecodeCap},
      {"two negatives do not make a row", 2, -1, 8, -4, kDefaultDecodeCap},
      {"no bits", 2, 1, 0, 4, kDefaultDecodeCap},
      {"product beyond 64 bits", 12, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, kDefaultDecodeCap},
      {"row above the default cap", 12, 1, 16, 0x7FFFFFFF, kDefaultDecodeCap},
      {"row above a small cap", 12, 1, 8, 100, 99},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Predicted(inflated, c.predictor, c.colors, c.bits, c.columns, c.cap), "") << c.name;
  // A row exactly as large as the cap is allowed; the ten inflated bytes are padded to the full
  // row.
  EXPECT_EQ(Predicted(inflated, 12, 1, 8, 100, 100).size(), 100u);
}

TEST(Flate, PredictedOutputKeepsWholeRowsWithinTheCap) {
  std::string inflated;
  for (int row = 0; row < 10; ++row) inflated += Bytes({2, 1, 1, 1, 1});
  const std::string full = Predicted(inflated, 12, 1, 8, 4);
  // Stops before the comparisons below if the uncapped result lacks a row. The cap counts inflated
  // bytes with their tags: 18 / 5 leaves three rows, or 12 bytes, where 18 / 4 would leave four.
  ASSERT_EQ(full.size(), 40u);
  // A cap inside the fourth row keeps the three rows before it.
  EXPECT_EQ(Predicted(inflated, 12, 1, 8, 4, 18), full.substr(0, 12));
  // TIFF rows carry no tag, so 12 / 5 keeps two rows of five bytes.
  EXPECT_EQ(Predicted(inflated, 2, 1, 8, 5, 12), Predicted(inflated, 2, 1, 8, 5).substr(0, 10));
}

TEST(Flate, DamagedDataWithPredictorKeepsDecodedRowsBeforeTheDamage) {
  std::string inflated;
  // Each Up row adds 1, 2, 3 to the one above, so row n holds n, 2n and 3n modulo 256.
  for (int row = 0; row < 2000; ++row) inflated += Bytes({2, 1, 2, 3});
  // The regular rows pack into very little and the noise hardly at all, so half of the stream
  // still contains the 2000 rows.
  const std::string packed = ZlibCompress(inflated + RandomBytes(40000, 5));
  TPDFFlateParms parms;
  parms.Predictor = 12;
  parms.Columns = 3;
  const std::string out = FlateDecompressPredicted(packed.substr(0, packed.size() / 2), parms);
  ASSERT_GE(out.size(), 6000u);
  EXPECT_EQ(out.substr(3, 3), Bytes({2, 4, 6}));
  // Row 2000 starts at byte 1999 * 3 = 5997 and holds 208, 160, 112.
  EXPECT_EQ(out.substr(5997, 3), Bytes({2000 & 0xFF, 4000 & 0xFF, 6000 & 0xFF}));
}
