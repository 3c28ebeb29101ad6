// Stream decoders over about 1 MiB of decoded data each.
#include "syntax/filters/ASCII85.h"
#include "syntax/filters/Flate.h"
#include "syntax/filters/LZW.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>

namespace {

constexpr size_t kDecodedSize = 1 << 20;

// Content-stream-like text: compresses like real page contents.
std::string PageText() {
  std::mt19937 rng(1);
  std::string s;
  while (s.size() < kDecodedSize)
    s += "BT /F" + std::to_string(rng() % 4) + " 10 Tf " + std::to_string(rng() % 600) + " " +
         std::to_string(rng() % 800) + " Td (word " + std::to_string(rng() % 1000) + ") Tj ET\n";
  // The last line overshoots; cutting it makes the size exactly what the benchmarks report as
  // bytes.
  s.resize(kDecodedSize);
  return s;
}

// Rows of a smooth 8-bit RGB image with PNG tags, 1024 pixels wide.
std::string PngRows(int32_t Columns, int32_t Colors) {
  const size_t rowBytes = static_cast<size_t>(Columns) * static_cast<size_t>(Colors);
  std::string s;
  // Whole rows only, so the result runs past kDecodedSize: 1024 x 3 gives 3073-byte rows with the
  // tag, and 342 of them make 1,050,966 bytes.
  for (size_t row = 0; s.size() < kDecodedSize; ++row) {
    // Tags cycle through 1 to 4 (Sub, Up, Average, Paeth); tag 0, None, does not occur.
    s += static_cast<char>(1 + row % 4);
    for (size_t i = 0; i < rowBytes; ++i) s += static_cast<char>((i * 7 + row * 3) % 5);
  }
  return s;
}

// LZW encoder with the code widths of the PDF filter (early change) and a
// clear code before the table fills.
std::string LzwEncode(const std::string& Data) {
  std::string out;
  uint32_t bitBuffer = 0;
  int bitCount = 0;
  int width = 9;
  // The entry number the decoder will fill next; it lags the encoder's own table by one code, and
  // the code width must follow the decoder.
  uint32_t decoderNext = 258;
  bool started = false;
  auto put = [&](uint32_t code) {
    // Codes are packed high bit first; fewer than 8 bits are pending here, so at most 19 matter
    // and older ones may shift out.
    bitBuffer = (bitBuffer << width) | code;
    bitCount += width;
    while (bitCount >= 8) {
      out += static_cast<char>((bitBuffer >> (bitCount - 8)) & 0xFF);
      bitCount -= 8;
    }
  };
  auto emit = [&](uint32_t code) {
    put(code);
    // The first code after a clear adds no entry in the decoder, so it leaves width and count
    // alone.
    if (!started) {
      started = true;
      return;
    }
    // Filling entry 510 already moves 9-bit codes to 10 bits, one code sooner than the table
    // demands.
    if (decoderNext == (1u << width) - 2u && width < 12) ++width;
    ++decoderNext;
  };
  std::unordered_map<uint32_t, uint32_t> table;
  uint32_t next = 258;
  uint32_t prefix = static_cast<uint8_t>(Data[0]);
  for (size_t i = 1; i < Data.size(); ++i) {
    const uint32_t c = static_cast<uint8_t>(Data[i]);
    const auto found = table.find((prefix << 8) | c);
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    table[(prefix << 8) | c] = next++;
    prefix = c;
    if (next >= 4000) {
      // The clear code still goes out at the old width; the pending prefix is a single byte, so it
      // stays valid with the emptied table.
      put(256);
      width = 9;
      decoderNext = 258;
      started = false;
      table.clear();
      next = 258;
    }
  }
  emit(prefix);
  put(257);
  if (bitCount > 0) out += static_cast<char>((bitBuffer << (8 - bitCount)) & 0xFF);
  return out;
}

void BM_FlateDecompress(benchmark::State& State) {
  const std::string packed = FlateCompress(PageText());
  for (auto _ : State) benchmark::DoNotOptimize(FlateDecompress(packed));
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(kDecodedSize));
}
BENCHMARK(BM_FlateDecompress);

void BM_FlateDecompressPngPredictor(benchmark::State& State) {
  const std::string rows = PngRows(1024, 3);
  const std::string packed = FlateCompress(rows);
  TPDFFlateParms parms;
  parms.Predictor = 15;
  parms.Colors = 3;
  // Colors and Columns must match the PngRows call, since they set the distance between row tags.
  parms.Columns = 1024;
  for (auto _ : State) benchmark::DoNotOptimize(FlateDecompressPredicted(packed, parms));
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_FlateDecompressPngPredictor);

void BM_LZWDecompress(benchmark::State& State) {
  const std::string text = PageText();
  const std::string packed = LzwEncode(text);
  {
    TPDFLZWDecompressor check;
    check.SetEarlyChange(true);
    // The encoder is local to this benchmark, so a mismatch here stops the run before a wrong
    // stream is timed.
    if (check.Decompress(packed) != text) State.SkipWithError("LZW round trip differs");
  }
  for (auto _ : State) {
    TPDFLZWDecompressor lzw;
    lzw.SetEarlyChange(true);
    benchmark::DoNotOptimize(lzw.Decompress(packed));
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(kDecodedSize));
}
BENCHMARK(BM_LZWDecompress);

void BM_ASCII85Decode(benchmark::State& State) {
  std::mt19937 rng(2);
  std::string data(kDecodedSize, '\0');
  for (auto& c : data) c = static_cast<char>(rng() & 0xFF);
  // Random bytes make the all-zero groups that shorten to z very unlikely, so nearly every 4 bytes
  // become 5 characters.
  const std::string text = ASCII85EncodeString(data);
  for (auto _ : State) benchmark::DoNotOptimize(ASCII85DecodeString(text));
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(kDecodedSize));
}
BENCHMARK(BM_ASCII85Decode);

} // namespace
