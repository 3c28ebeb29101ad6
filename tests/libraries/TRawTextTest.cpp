/*
 * Checks that TRawText searches and copies a file's bytes alike whether it holds them in memory or
 * reads them from a stream through a window of a given size. Find is measured against a plain
 * std::string search of a folded copy, and FindEach against one Find per marker, so a fault in
 * Find would also shift what the FindEach tests expect. The later tests cover copying, the
 * document scans built on top, and a stream that fails. Small windows force matches to straddle
 * window edges.
 */
#include "libraries/brisolt/LayoutScans.h"
#include "libraries/frame/TRawText.h"
#include "libraries/quendle/InternalsScans.h"
#include "platform/EEngineError.h"
#include "platform/TMemoryStream.h"
#include "support/TFailingStream.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The text as the scans used to see it: a copy with bytes 0x80 to 0xFF as "?"
// and a to z upper-cased, searched with std::string.
static std::string Folded(const std::string& Bytes) {
  std::string s = Bytes;
  for (char& c : s) {
    // The cast is needed where char is signed: bytes from 0x80 up are negative there and would
    // never pass the comparison.
    if (static_cast<unsigned char>(c) >= 0x80) {
      c = '?';
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

// Folds the text but not the marker, so a marker with a lower-case letter is never found. The
// result is mapped because std::string::npos and TRawText::npos are separate constants.
static uint64_t Reference(const std::string& Bytes, const std::string& Marker, uint64_t From) {
  const std::size_t p = Folded(Bytes).find(Marker, From);
  return p == std::string::npos ? TRawText::npos : p;
}

// Owns the stream that a TRawText reads from, so it must outlive that TRawText; the tests declare
// it first as a local.
class TStreamText {
public:
  explicit TStreamText(const std::string& Bytes) {
    FStream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    FStream.SetPosition(0);
  }
  TMemoryStream& Stream() { return FStream; }

private:
  TMemoryStream FStream;
};

TEST(TRawText, FindsAsTheUpperCasedCopyDidInMemoryAndThroughEveryWindowSize) {
  const std::string bytes = std::string("xx/JavaScript \x80\xff/js /Js bitsPerComponent ") +
                            "\xe9/IMAGE id [<ab><CD>] BitsPerComponent/" + std::string(40, 'x') + "/jS ";
  const std::vector<std::string> markers = {
      "/JS ", "/JAVASCRIPT", "BITSPERCOMPONENT", "??", "?/JS", "ID [<", "/IMAGE",
      "X", "/js ",  // a lower-case marker never stands in the upper-cased text
      "", "NOWHERE", "/JS /JS", " "};
  for (const std::string& marker : markers) {
    for (uint64_t from : {uint64_t{0}, uint64_t{3}, uint64_t{20}, uint64_t{60}, uint64_t{200}}) {
      // An empty marker is found at the start offset itself, up to and including the end of the
      // text. The text is 124 bytes long, so a start of 200 finds nothing. For "/JS " the starts
      // 0, 20 and 60 give 16, 20 and 120.
      const uint64_t expected = marker.empty() ? (from <= bytes.size() ? from : TRawText::npos)
                                               : Reference(bytes, marker, from);
      SCOPED_TRACE(marker + " from " + std::to_string(from));
      EXPECT_EQ(TRawText(bytes).Find(marker, from), expected);
      // Windows from 1 to 15 bytes are shorter than the 16 characters of BITSPERCOMPONENT, so that
      // match has to be pieced together from several reads.
      for (std::size_t window = 1; window <= 24; ++window) {
        SCOPED_TRACE(window);
        TStreamText source(bytes);
        EXPECT_EQ(TRawText(source.Stream(), window).Find(marker, from), expected);
      }
    }
  }
}

// Long text, so that a search runs over several of its memchr chunks: the
// markers' rarest characters stand as decoys everywhere in both cases, and
// matches straddle chunk edges and end the text.
TEST(TRawText, FindsAcrossChunksWhateverCharacterAnchorsTheSearch) {
  std::string bytes;
  for (int i = 0; bytes.size() < 12000; ++i) {
    bytes += (i % 3 == 0) ? "/Dev v V q Q /X " : "/Type /Page /Parent 2 0 R ";
  }
  // Overwrites as many bytes as it inserts, so the length and the offsets of earlier plants stay
  // as they are.
  const auto plant = [&](std::size_t At, const std::string& Text) { bytes.replace(At, Text.size(), Text); };
  // This plant covers bytes 4093 to 4102 and so straddles 4096; the next covers 8190 to 8193 and
  // straddles 8192. A search from 4094 starts just past the first slash, so "/DEVICERGB" is then
  // not found, and "/DEVICE" is found only in the last seven bytes.
  plant(4093, "/DeviceRGB");
  plant(8190, "/Q2Z");
  plant(bytes.size() - 7, "/devicE");
  const std::vector<std::string> markers = {"/DEVICE", "/DEVICERGB", "/Q2Z", "Q2", "/X ", "V", "/DEV V", "/ZZZ"};
  for (const std::string& marker : markers) {
    for (uint64_t from : {uint64_t{0}, uint64_t{4093}, uint64_t{4094}, uint64_t{8000}, uint64_t{11000}}) {
      SCOPED_TRACE(marker + " from " + std::to_string(from));
      EXPECT_EQ(TRawText(bytes).Find(marker, from), Reference(bytes, marker, from));
      TStreamText source(bytes);
      EXPECT_EQ(TRawText(source.Stream(), 5000).Find(marker, from), Reference(bytes, marker, from));
    }
  }
}

// The markers the scans look for, all at once.
static const std::vector<std::string_view> ScanMarkers = {
    "/STANDARD", "/FLATEDECODE", "/DCTDECODE", "/LZWDECODE", "/CCITTFAXDECODE", "/ASCII85DECODE",
    "/ASCIIHEXDECODE", "/RUNLENGTHDECODE", "/JBIG2DECODE", "/JPXDECODE", "/CRYPT", "ID[<", "ID [<",
    "/JS ", "/JAVASCRIPT", "/TYPE /SIG", "/FT /SIG", "/TYPE/SIG", "/FT/SIG", "/SIGFLAGS",
    "/PAGELAYOUT", "SINGLEPAGE", "ONECOLUMN", "TWOCOLUMNLEFT", "TWOCOLUMNRIGHT", "/PAGEMODE",
    "USENONE", "USEOUTLINES", "USETHUMBS", "/FULLSCREEN", "<PDFAID:", "PDFAID:PART>",
    "PDFAID:CONFORMANCE>", " IMPORT3D ", "3D MODEL", "/TYPE/3DVIEW", "/TYPE/3DRENDERMODE",
    "/TYPE/3DNODE", "/TYPE/3DANIMATIONSTYLE", "<PDFXID:", "<PDFX:", ">PDF/X-", "PDFUAID:",
    "PDFUAID:PART>", "<PDFVTID:", ">PDF/VT-", "URN:FERD:PDFA", "CROSSINDUSTRYDOCUMENT",
    ":CONFORMANCELEVEL>", ":CONFORMANCELEVEL=\"", ":VERSION>", ":VERSION=\""};

// Results stand in marker order, with npos for a marker that is absent, which is the shape
// FindEach must return.
static std::vector<uint64_t> EachFound(const TRawText& Text, const std::vector<std::string_view>& Markers) {
  std::vector<uint64_t> found;
  for (std::string_view m : Markers) {
    found.push_back(Text.Find(m));
  }
  return found;
}

// One pass over several markers finds each where a search of its own does:
// markers sharing characters and prefixes, straddling windows, at both ends,
// folded, lower-case, empty, and longer than the text.
TEST(TRawText, FindsEachMarkerInOnePassAsOneSearchPerMarkerDoes) {
  // The views point at string literals, so they stay valid however the cases are copied.
  struct TCase {
    std::string Bytes;
    std::vector<std::string_view> Markers;
  };
  const std::string padding(37, '.');
  // In the second case the expected offsets are 9, 0, 4, 8 and 0: several markers begin at the
  // same place or inside one another, and finding one must not hide the rest. In the run of a's,
  // "AAB" matches only at the last two, after many partial matches that have to be given up
  // without skipping a start.
  const std::vector<TCase> cases = {
      {"/FlateDecode" + padding + "/flatedecode /DCTDecode/Standard/Crypt" + padding + "/JPXDecode",
       {"/FLATEDECODE", "/DCTDECODE", "/STANDARD", "/CRYPT", "/JPXDECODE", "/LZWDECODE", "/JPX"}},
      {"ID [<ab>]ID[<cd>] id[<ef>]", {"ID[<", "ID [<", "<", "]", "ID"}},
      {"xx/JavaScript \x80\xff/js /Js" + padding + "/JS ", {"/JS ", "/JAVASCRIPT", "??", "?/JS", "/js ", ""}},
      {"urn:ferd:pdfa" + padding + ":ConformanceLevel>BASIC<:Version=\"1.0\"CrossIndustryDocument",
       {"URN:FERD:PDFA", "CROSSINDUSTRYDOCUMENT", ":CONFORMANCELEVEL>", ":VERSION=\"", ":VERSION>"}},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", {"AAB", "AB", "B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB"}},
      {"", {"/JS ", "", "X"}},
      {std::string(50, '\xe9') + " IMPORT3D 3D Model", {" IMPORT3D ", "3D MODEL", "/TYPE/3DVIEW", "?"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bytes);
    const std::vector<uint64_t> expected = EachFound(TRawText(c.Bytes), c.Markers);
    EXPECT_EQ(TRawText(c.Bytes).FindEach(c.Markers), expected);
    for (std::size_t window = 1; window <= 24; ++window) {
      SCOPED_TRACE(window);
      TStreamText source(c.Bytes);
      EXPECT_EQ(TRawText(source.Stream(), window).FindEach(c.Markers), expected);
    }
  }
}

TEST(TRawText, FindsEveryScanMarkerInOnePassAsOneSearchPerMarkerDoesOnTheCorpus) {
  const std::vector<TCorpusEntry> index = CorpusIndex();
  // With an empty index the loop would check nothing and the test would still pass.
  ASSERT_FALSE(index.empty());
  for (const TCorpusEntry& entry : index) {
    SCOPED_TRACE(entry.Name);
    const std::string bytes = ReadCorpusFile(entry.Name);
    const std::vector<uint64_t> expected = EachFound(TRawText(bytes), ScanMarkers);
    EXPECT_EQ(TRawText(bytes).FindEach(ScanMarkers), expected);
    TStreamText source(bytes);
    EXPECT_EQ(TRawText(source.Stream(), 4093).FindEach(ScanMarkers), expected);
  }
}

TEST(TRawText, CopiesRawOrUpperCasedWithHighBytesAsQuestionMarks) {
  // The literal is split because C and d are hex digits and would otherwise be read as part of the
  // \x80 escape.
  const std::string bytes = "ab\x80" "Cd\xff";
  TStreamText source(bytes);
  const TRawText windowed(source.Stream(), 2);
  for (const TRawText* text : {&windowed}) {
    EXPECT_EQ(text->Copy(0, 100, false), "ab?Cd?");
    // Bytes 1 to 3 cross an edge of the two-byte window. High bytes turn into "?" with or without
    // upper-casing, and a count past the end is cut short; a start at or past the end gives an
    // empty string.
    EXPECT_EQ(text->Copy(1, 3, true), "B?C");
    EXPECT_EQ(text->Copy(6, 3, true), "");
    EXPECT_EQ(text->Copy(99, 3, false), "");
  }
  EXPECT_EQ(TRawText(bytes).Copy(0, 100, true), "AB?CD?");
}

// The scans give the same answers whichever way the file is read, with
// markers and the copies behind them straddling windows.
TEST(TRawText, ScansAnswerAlikeInMemoryAndThroughWindows) {
  const std::string bytes =
      "%PDF-1.4 <pdfaid:part>2</pdfaid:part><pdfaid:conformance>b</pdfaid:conformance> "
      "/ColorSpace /DeviceCmyk /Filter /FlateDecode /filter /dctdecode bitspercomponent 8 "
      "BitsPerComponent 8 /PageLayout /TwoColumnLeft trailer << /ID [<aB12> <cd34>] >> \xe9/Image";
  const TRawText memory(bytes);
  const auto answers = [](const TRawText& Text) {
    return std::vector<std::string>{ScanPDFA(Text),
                                    ScanDocid(Text),
                                    ScanCompression(Text),
                                    std::to_string(ScanColourStyle(Text)),
                                    std::to_string(ScanImageCount(Text)),
                                    std::to_string(ScanPageLayout(Text)),
                                    std::to_string(ScanImages(Text))};
  };
  // The file identifiers come back upper-cased, while the conformance letter keeps its lower-case
  // b, so the scans must copy in both modes.
  const std::vector<std::string> expected = {"1;2b", "AB12 - CD34", "FLATEDECODE;DCTDECODE",
                                             "2", "2", "3", "1"};
  EXPECT_EQ(answers(memory), expected);
  for (std::size_t window : {std::size_t{1}, std::size_t{5}, std::size_t{16}, std::size_t{33}}) {
    SCOPED_TRACE(window);
    TStreamText source(bytes);
    EXPECT_EQ(answers(TRawText(source.Stream(), window)), expected);
  }
}

TEST(TRawText, AWindowThatCannotBeReadRaises) {
  const std::string bytes = std::string(100, 'x') + "/JS ";
  TFailingStream stream(50);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  const TRawText text(stream, 16);
  // The marker starts at byte 100, so the search has to read through the text before it. A failed
  // read must raise, since npos would pass for "marker absent" and a short copy for the end of the
  // text.
  EXPECT_THROW(text.Find("/JS "), EEngineError);
  EXPECT_THROW(text.Copy(60, 4, false), EEngineError);
}
