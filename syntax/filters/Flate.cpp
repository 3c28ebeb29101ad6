#include "syntax/filters/Flate.h"

#include "platform/TStream.h"
#include "syntax/filters/EZCompressionError.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

constexpr uInt kChunkSize = 32768;

// Ends the zlib stream on every path; the normal path ends it itself so that
// a failure there is reported.
struct TZlibStreamGuard {
  z_stream& Stream;
  int (*End)(z_streamp);
  bool Active = true;
  ~TZlibStreamGuard() {
    if (Active) End(&Stream);
  }
};

std::string Deflate(const std::string& Data, int Level) {
  if (Data.empty()) return {};
  try {
    z_stream zs{};
    if (deflateInit(&zs, Level) != Z_OK) return {};
    TZlibStreamGuard guard{zs, deflateEnd};
    std::string result;
    std::vector<Bytef> out(kChunkSize);
    auto drain = [&](int Flush) {
      int rc;
      do {
        zs.next_out = out.data();
        zs.avail_out = kChunkSize;
        rc = deflate(&zs, Flush);
        if (rc == Z_STREAM_ERROR) return false;
        result.append(reinterpret_cast<const char*>(out.data()), kChunkSize - zs.avail_out);
      } while (zs.avail_out == 0 || (Flush == Z_FINISH && rc != Z_STREAM_END));
      return true;
    };
    size_t pos = 0;
    while (pos < Data.size()) {
      const size_t take = std::min<size_t>(kChunkSize, Data.size() - pos);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data() + pos));
      zs.avail_in = static_cast<uInt>(take);
      if (!drain(Z_NO_FLUSH)) return {};
      pos += take;
    }
    if (!drain(Z_FINISH)) return {};
    guard.Active = false;
    if (deflateEnd(&zs) != Z_OK) return {};
    return result;
  } catch (...) {
    return {};
  }
}

// The inflate loop shared by the stream and the string forms. ReadChunk fills
// a buffer and returns the bytes it gave (0 at the end); Write takes output.
template <class TReadChunk, class TWrite>
void Inflate(TReadChunk&& ReadChunk, TWrite&& Write, int64_t Cap) {
  Cap = ClampDecodeCap(Cap);
  z_stream zs{};
  CheckZlibResult(inflateInit(&zs));
  TZlibStreamGuard guard{zs, inflateEnd};

  std::vector<Bytef> in(kChunkSize);
  std::vector<Bytef> out(kChunkSize);
  int64_t written = 0;
  bool done = Cap == 0;
  // Hands on what the last call produced; false once the cap is reached.
  auto emit = [&]() {
    const int64_t produced = kChunkSize - zs.avail_out;
    const int64_t take = std::min(produced, Cap - written);
    if (take > 0) Write(out.data(), take);
    written += take;
    return written < Cap;
  };

  while (!done) {
    const int64_t got = ReadChunk(in.data(), static_cast<int64_t>(kChunkSize));
    if (got <= 0) break;
    zs.next_in = in.data();
    zs.avail_in = static_cast<uInt>(got);
    for (;;) {
      const uInt availInBefore = zs.avail_in;
      zs.next_out = out.data();
      zs.avail_out = kChunkSize;
      const int rc = CheckZlibResultTolerant(inflate(&zs, Z_NO_FLUSH));
      const bool progressed = zs.avail_out != kChunkSize || zs.avail_in != availInBefore;
      if (!emit()) {
        done = true;
        break;
      }
      // No dictionary is ever supplied, so Z_NEED_DICT ends the data as well.
      if (rc == Z_STREAM_END || rc == Z_DATA_ERROR || rc == Z_NEED_DICT) {
        done = true;
        break;
      }
      // The output may have filled just as the chunk ran out: then the next
      // chunk goes on; only a stall with input left ends the data.
      if (!progressed) {
        done = zs.avail_in != 0;
        break;
      }
      if (zs.avail_in == 0 && zs.avail_out != 0) break;
    }
  }

  // Flush what zlib still holds; a cut-off stream ends here with Z_BUF_ERROR.
  while (!done) {
    zs.next_out = out.data();
    zs.avail_out = kChunkSize;
    const int rc = CheckZlibResultTolerant(inflate(&zs, Z_FINISH));
    const bool full = zs.avail_out == 0;
    if (!emit()) break;
    if (!full || (rc != Z_OK && rc != Z_STREAM_END)) break;
  }

  guard.Active = false;
  CheckZlibResult(inflateEnd(&zs));
}

// Bits per component of at most 16 read and written most significant bit first.
uint32_t ReadSample(const uint8_t* Row, int64_t RowBytes, int64_t Index, int32_t Bits) {
  const int64_t bitPos = Index * Bits;
  const int64_t byte = bitPos / 8;
  uint32_t window = 0;
  for (int64_t i = 0; i < 3; ++i)
    window = (window << 8) | (byte + i < RowBytes ? Row[byte + i] : 0u);
  const int shift = 24 - static_cast<int>(bitPos % 8) - Bits;
  return (window >> shift) & ((1u << Bits) - 1u);
}

void WriteSample(uint8_t* Row, int64_t RowBytes, int64_t Index, int32_t Bits, uint32_t Value) {
  const int64_t bitPos = Index * Bits;
  const int64_t byte = bitPos / 8;
  const int shift = 24 - static_cast<int>(bitPos % 8) - Bits;
  const uint32_t mask = ((1u << Bits) - 1u) << shift;
  const uint32_t bits = (Value << shift) & mask;
  for (int64_t i = 0; i < 3; ++i) {
    if (byte + i >= RowBytes) break;
    const int byteShift = 16 - 8 * static_cast<int>(i);
    uint8_t& b = Row[byte + i];
    b = static_cast<uint8_t>((b & ~(mask >> byteShift)) | (bits >> byteShift));
  }
}

// TIFF predictor 2: each sample adds the decoded sample of the same component
// one pixel to the left, modulo 2^BitsPerComponent.
void UndoTiffRow(uint8_t* Row, int64_t RowBytes, const TPDFFlateParms& Parms) {
  const int32_t bits = Parms.BitsPerComponent;
  const int64_t colors = Parms.Colors;
  const int64_t samples = colors * Parms.Columns;
  if (bits == 8) {
    for (int64_t i = colors; i < samples; ++i) Row[i] = static_cast<uint8_t>(Row[i] + Row[i - colors]);
    return;
  }
  // Wider components have no defined layout here; such rows stay as they are.
  if (bits > 16) return;
  const std::vector<uint8_t> raw(Row, Row + RowBytes);
  std::fill(Row, Row + RowBytes, uint8_t{0});
  const uint32_t modMask = (1u << bits) - 1u;
  for (int64_t i = 0; i < samples; ++i) {
    uint32_t value = ReadSample(raw.data(), RowBytes, i, bits);
    if (i >= colors) value = (value + ReadSample(Row, RowBytes, i - colors, bits)) & modMask;
    WriteSample(Row, RowBytes, i, bits, value);
  }
}

void UndoPngRow(uint8_t* Row, const uint8_t* Prev, int64_t RowBytes, int64_t Bpp, uint8_t Tag) {
  switch (Tag) {
  case 1:
    for (int64_t i = Bpp; i < RowBytes; ++i) Row[i] = static_cast<uint8_t>(Row[i] + Row[i - Bpp]);
    break;
  case 2:
    if (Prev)
      for (int64_t i = 0; i < RowBytes; ++i) Row[i] = static_cast<uint8_t>(Row[i] + Prev[i]);
    break;
  case 3:
    for (int64_t i = 0; i < RowBytes; ++i) {
      const unsigned left = i >= Bpp ? Row[i - Bpp] : 0u;
      const unsigned up = Prev ? Prev[i] : 0u;
      Row[i] = static_cast<uint8_t>(Row[i] + (left + up) / 2);
    }
    break;
  case 4:
    for (int64_t i = 0; i < RowBytes; ++i) {
      const uint8_t left = i >= Bpp ? Row[i - Bpp] : 0;
      const uint8_t up = Prev ? Prev[i] : 0;
      const uint8_t upLeft = (Prev && i >= Bpp) ? Prev[i - Bpp] : 0;
      Row[i] = static_cast<uint8_t>(Row[i] + PaethPredictor(left, up, upLeft));
    }
    break;
  default:
    break;
  }
}

// Works in place: row r moves from r * stride to r * rowBytes, which never
// overtakes the rows still to come. When the inflated data was cut at the cap
// only its complete rows count.
std::string UndoPredictor(std::string Data, const TPDFFlateParms& Parms, int64_t Cap, bool Capped) {
  if (Parms.BitsPerComponent < 1 || Parms.Colors < 1 || Parms.Columns < 1) return {};
  const int64_t pixelBits = int64_t{Parms.BitsPerComponent} * Parms.Colors;
  int64_t rowBits = 0;
  if (__builtin_mul_overflow(pixelBits, int64_t{Parms.Columns}, &rowBits)) return {};
  const int64_t rowBytes = rowBits / 8 + (rowBits % 8 != 0 ? 1 : 0);
  if (rowBytes < 1 || rowBytes > Cap) return {};

  const bool png = Parms.Predictor >= 10;
  const bool tiff = Parms.Predictor == 2;
  // Bytes per whole pixel, rounded up: 2 bits x 5 colours is 2 bytes.
  const int64_t bpp = std::max<int64_t>(1, (pixelBits + 7) / 8);
  const int64_t stride = rowBytes + (png ? 1 : 0);

  const int64_t length = static_cast<int64_t>(Data.size());
  int64_t rows = length / stride + (!Capped && length % stride != 0 ? 1 : 0);
  rows = std::min(rows, Cap / rowBytes);
  const int64_t outLength = rows * rowBytes;
  if (outLength > length) Data.resize(static_cast<size_t>(outLength), '\0');
  auto* buf = reinterpret_cast<uint8_t*>(Data.data());

  for (int64_t r = 0; r < rows; ++r) {
    const int64_t src = r * stride + (png ? 1 : 0);
    const int64_t avail = std::clamp<int64_t>(length - src, 0, rowBytes);
    const uint8_t tag = png ? buf[r * stride] : 0;
    uint8_t* row = buf + r * rowBytes;
    std::memmove(row, buf + src, static_cast<size_t>(avail));
    std::fill(row + avail, row + rowBytes, uint8_t{0});
    if (tiff)
      UndoTiffRow(row, rowBytes, Parms);
    else
      UndoPngRow(row, r > 0 ? row - rowBytes : nullptr, rowBytes, bpp, tag);
  }
  Data.resize(static_cast<size_t>(outLength));
  return Data;
}

} // namespace

std::string FlateCompressStored(const std::string& Data) { return Deflate(Data, Z_NO_COMPRESSION); }

std::string FlateCompress(const std::string& Data) { return Deflate(Data, Z_DEFAULT_COMPRESSION); }

int32_t CheckZlibResult(int32_t Code) {
  if (Code < 0) throw EZCompressionError(Code);
  return Code;
}

int32_t CheckZlibResultTolerant(int32_t Code) {
  if (Code == Z_DATA_ERROR || Code == Z_BUF_ERROR) return Code;
  return CheckZlibResult(Code);
}

void InflateStream(TStream& Input, TStream& Output, int64_t Cap) {
  Inflate([&](Bytef* Buffer, int64_t Count) { return Input.Read(Buffer, Count); },
          [&](const Bytef* Buffer, int64_t Count) { Output.WriteBuffer(Buffer, Count); }, Cap);
}

std::string FlateDecompress(const std::string& Data, int64_t Cap) {
  if (Data.empty()) return {};
  try {
    std::string result;
    size_t pos = 0;
    Inflate(
        [&](Bytef* Buffer, int64_t Count) {
          const size_t take = std::min(static_cast<size_t>(Count), Data.size() - pos);
          std::copy(Data.data() + pos, Data.data() + pos + take, reinterpret_cast<char*>(Buffer));
          pos += take;
          return static_cast<int64_t>(take);
        },
        [&](const Bytef* Buffer, int64_t Count) {
          result.append(reinterpret_cast<const char*>(Buffer), static_cast<size_t>(Count));
        },
        Cap);
    return result;
  } catch (...) {
    return {};
  }
}

uint8_t PaethPredictor(uint8_t a, uint8_t b, uint8_t c) {
  const int p = int{a} + int{b} - int{c};
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

std::string FlateDecompressPredicted(const std::string& Data, const TPDFFlateParms& Parms, int64_t Cap) {
  try {
    // One byte past the cap tells a cut stream from one that fits exactly.
    Cap = ClampDecodeCap(Cap);
    std::string inflated = FlateDecompress(Data, Cap + 1);
    const bool capped = static_cast<int64_t>(inflated.size()) > Cap;
    if (capped) inflated.resize(static_cast<size_t>(Cap));
    return UndoPredictor(std::move(inflated), Parms, Cap, capped);
  } catch (...) {
    return {};
  }
}
