// Streams of real files decoded by each filter, checked against the bytes an
// independent tool decoded from the same objects.
#include "syntax/filters/ASCII85.h"
#include "syntax/filters/ASCIIHex.h"
#include "syntax/filters/Flate.h"
#include "syntax/filters/LZW.h"
#include "syntax/filters/RunLength.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

std::string Fixture(const std::string& Name) {
  return ReadFileBytes(std::string(ENGINE_FIXTURE_DIR) + "/" + Name);
}

// Bytes between "stream" and "endstream", without the line ends around them.
std::string StreamBody(const std::string& File, size_t StreamKeyword) {
  // Skips the six letters of "stream", then one line end: CR LF, LF or CR.
  size_t start = StreamKeyword + 6;
  if (File.compare(start, 2, "\r\n") == 0)
    start += 2;
  else if (start < File.size() && (File[start] == '\n' || File[start] == '\r'))
    ++start;
  // The /Length entry is not consulted; the body runs to the next "endstream", or to the end of
  // the file if there is none.
  size_t end = File.find("endstream", start);
  if (end == std::string::npos) end = File.size();
  // LF goes before CR, so that a CR LF pair is removed whole. The tests against start keep an
  // empty body from running backwards.
  if (end > start && File[end - 1] == '\n') --end;
  if (end > start && File[end - 1] == '\r') --end;
  return File.substr(start, end - start);
}

// Raw data of the stream of object Number.
std::string RawStream(const std::string& File, int Number) {
  const std::string header = std::to_string(Number) + " 0 obj";
  size_t at = 0;
  for (;;) {
    at = File.find(header, at);
    if (at == std::string::npos) return {};
    // The header of object 8 is also found inside "18 0 obj". A match counts only at the start of
    // the file, after a line end, or straight after a closing ">" or "endobj".
    if (at == 0 || File[at - 1] == '\n' || File[at - 1] == '\r' || File[at - 1] == '>' || File[at - 1] == 'j') break;
    at += header.size();
  }
  // The search does not stop at "endobj", so callers must name an object that has a stream.
  const size_t keyword = File.find("stream", at);
  return keyword == std::string::npos ? std::string() : StreamBody(File, keyword);
}

// 64-bit FNV-1a, which lets a large image be checked against one number. Reading the bytes as
// unsigned matters: a sign-extended byte would change the upper bits of the hash.
uint64_t Fnv1a(const std::string& Data) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : Data) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string Lzw(const std::string& Data) {
  TPDFLZWDecompressor lzw;
  // Early change means that codes grow by one bit one entry sooner, which is the default for
  // LZWDecode in PDF.
  lzw.SetEarlyChange(true);
  return lzw.Decompress(Data);
}

// Bits per component are not set here, so they keep the default of TPDFFlateParms.
std::string FlateWith(const std::string& Data, int32_t Predictor, int32_t Colors, int32_t Columns) {
  TPDFFlateParms parms;
  parms.Predictor = Predictor;
  parms.Colors = Colors;
  parms.Columns = Columns;
  return FlateDecompressPredicted(Data, parms);
}

} // namespace

TEST(FilterCorpus, RealStreamsDecodeToTheReferenceBytes) {
  struct Case {
    const char* file;
    int object;
    const char* filter;
    std::function<std::string(const std::string&)> decode;
    std::string expected;
  };
  // The wrappers give the decoders one signature. With predictor 12 and 4 columns, five inflated
  // bytes, a tag and four values, make one row of four. The hex stream gets its angle brackets
  // added, as HexDecodeString returns nothing without the opening one.
  const Case cases[] = {
      {"pysample-imagemagick-lzw.pdf", 8, "LZWDecode", Lzw, Fixture("imagemagick-lzw-obj8.bin")},
      {"pysample-imagemagick-lzw.pdf", 11, "ASCII85Decode", [](const std::string& d) { return ASCII85DecodeString(d); },
       Fixture("imagemagick-lzw-obj11.bin")},
      {"pysample-imagemagick-images.pdf", 40, "RunLengthDecode",
       [](const std::string& d) { return RunLengthDecodeString(d); }, Fixture("imagemagick-images-obj40.bin")},
      {"pdfjs-autoprint.pdf", 1, "FlateDecode", [](const std::string& d) { return FlateDecompress(d); },
       Fixture("autoprint-obj1.bin")},
      {"pdfjs-autoprint.pdf", 15, "FlateDecode, PNG predictor, 4 columns",
       [](const std::string& d) { return FlateWith(d, 12, 1, 4); }, Fixture("autoprint-obj15.bin")},
      // The object's /Length is wrong; the hex text runs to "endstream".
      {"pdfjs-issue6108.pdf", 4, "ASCIIHexDecode", [](const std::string& d) { return HexDecodeString("<" + d + ">"); },
       "BT/F1 12 Tf 20 20 Td (ASCIIHexDecode filter, small Length, size diff is more than 135 bytes) Tj ET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " object " + std::to_string(c.object) + " " + c.filter);
    const std::string raw = RawStream(ReadCorpusFile(c.file), c.object);
    // Without these two checks, an object that was not found and an empty fixture would compare as
    // equal.
    ASSERT_FALSE(raw.empty());
    ASSERT_FALSE(c.expected.empty());
    EXPECT_EQ(c.decode(raw), c.expected);
  }
}

TEST(FilterCorpus, ImagesWithPngPredictorsOfMixedRowTags) {
  // 100 x 100 images whose rows use the Sub, Up, Average and Paeth tags.
  struct Case {
    int object;
    int32_t colors;
    size_t length;
    uint64_t hash;
  };
  // Lengths are 100 * 100 pixels times the colours, one byte for each sample.
  const Case cases[] = {
      {23, 1, 10000, 0x6b6e1740c2d8d355ull},
      {24, 3, 30000, 0xe7f9a23c7168d414ull},
  };
  const std::string file = ReadCorpusFile("pdfjs-blendmode.pdf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string out = FlateWith(RawStream(file, c.object), 15, c.colors, 100);
    EXPECT_EQ(out.size(), c.length);
    EXPECT_EQ(Fnv1a(out), c.hash);
  }
}

TEST(FilterCorpus, DamagedFilesDecodeWithinTheCapWhateverTheFilter) {
  // Every stream body of the damaged files through every decoder: nothing may
  // crash, hang or pass the cap.
  const int64_t cap = 4 << 20;
  std::vector<std::string> files;
  for (const TCorpusEntry& entry : CorpusIndex())
    if (entry.HasTag("broken-stream") || entry.HasTag("fuzz")) files.push_back(entry.Name);
  // An index without these tags would let the loops below pass with nothing decoded.
  ASSERT_FALSE(files.empty());
  for (const auto& name : files) {
    SCOPED_TRACE(name);
    const std::string file = ReadCorpusFile(name);
    for (size_t at = file.find("stream"); at != std::string::npos; at = file.find("stream", at + 6)) {
      // "endstream" contains "stream" three letters in; such a hit starts no body. The test of at
      // comes first, as at - 3 would wrap round near the start of the file.
      if (at >= 3 && file.compare(at - 3, 3, "end") == 0) continue;
      const std::string body = StreamBody(file, at);
      EXPECT_LE(static_cast<int64_t>(FlateDecompress(body, cap).size()), cap);
      EXPECT_LE(static_cast<int64_t>(FlateWith(body, 12, 1, 5).size()), cap);
      // A new decompressor for each body, so that no state carries over from the damaged one
      // before it.
      TPDFLZWDecompressor lzw;
      EXPECT_LE(static_cast<int64_t>(lzw.Decompress(body, cap).size()), cap);
      EXPECT_LE(static_cast<int64_t>(ASCII85DecodeString(body, cap).size()), cap);
      EXPECT_LE(static_cast<int64_t>(HexDecodeString("<" + body + ">", cap).size()), cap);
      EXPECT_LE(static_cast<int64_t>(RunLengthDecodeString(body, cap).size()), cap);
    }
  }
}
