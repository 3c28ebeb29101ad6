/*
 * Translates between character codes, glyph names, Unicode values and glyph widths. A font's
 * encoding usually travels as a table of 256 glyph names: GetEncodingGlyphNames fills it,
 * ApplyDifferences overrides single codes, and the GlyphNamesTo functions and
 * GetStandardGlyphWidths turn it into bytes, Unicode values or widths. Names are resolved through
 * a compressed glyph list, inflated once and then shared, and through the fixed character-set
 * tables. The text functions at the end convert strings between PDFDocEncoding, WinAnsi and
 * UTF-16.
 */
#include "syntax/encoding/PDFEncodings.h"

#include <algorithm>
#include <limits>

#include "platform/Resources.h"
#include "syntax/encoding/CharacterSets.h"
#include "syntax/encoding/StandardFontMetrics.h"
#include "syntax/encoding/TFontFamilyCache.h"
#include "syntax/filters/EZCompressionError.h"
#include "syntax/filters/Flate.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/text/PDFTextStrings.h"

namespace {

constexpr int32_t kGlyphListResource = 15902;
constexpr int32_t kDingbatsFontProgram = 15903;
constexpr int32_t kHeiseiKakuGoW5Widths = 15931;
constexpr size_t kGlyphIndexEntries = 58;  // "A" to "z"

// The list opens with 58 three-byte little-endian positions, one for each first character from "A"
// to "z". Entries are a length byte, the name and a two-byte little-endian Unicode value. If
// loading throws, the static stays uninitialized and the next call tries again.
const std::string& GlyphList() {
  static const std::string List = [] {
    std::string Data = FlateDecompress(std::string(FindRawResource(kGlyphListResource)));
    if (Data.size() < kGlyphIndexEntries * 3) throw EZCompressionError(-3);  // Z_DATA_ERROR
    return Data;
  }();
  return List;
}

bool IsDecimal(std::string_view S) {
  return !S.empty() && std::all_of(S.begin(), S.end(), [](char C) { return C >= '0' && C <= '9'; });
}

int32_t EncodingCode(const TLatinGlyph& G, TPDFEncodingVector Encoding) {
  switch (Encoding) {
    case peMacRoman: return G.MacRoman;
    case peWinAnsi: return G.WinAnsi;
    case pePDFDoc: return G.PDFDoc;
    default: return G.Standard;
  }
}

}  // namespace

uint16_t GlyphNameToUnicode(std::string_view Name) {
  if (Name.empty()) return 0;
  uint16_t Result = 0;
  const unsigned char First = static_cast<unsigned char>(Name[0]);
  if (First >= 'A' && First <= 'z') {
    const std::string& List = GlyphList();
    const size_t Entry = (First - 'A') * 3;
    size_t P = (static_cast<uint8_t>(List[Entry]) | static_cast<uint8_t>(List[Entry + 1]) << 8 |
                static_cast<size_t>(static_cast<uint8_t>(List[Entry + 2])) << 16);
    // Stored positions count from 1: the value 175 means offset 174, the first byte after the
    // index.
    if (P > 0) --P;
    while (P < List.size()) {
      const size_t Length = static_cast<uint8_t>(List[P]);
      // Names with the same first character stand together, so the search ends at the first entry
      // with another one. It also ends at a zero length, which could not be a name, and at an
      // entry that would run past the data.
      if (P + 1 + Length + 2 > List.size() || Length == 0 || static_cast<unsigned char>(List[P + 1]) != First) break;
      if (Length == Name.size() && std::string_view(List).substr(P + 1, Length) == Name) {
        Result = static_cast<uint16_t>(static_cast<uint8_t>(List[P + 1 + Length]) |
                                       static_cast<uint8_t>(List[P + 2 + Length]) << 8);
        break;
      }
      P += 1 + Length + 2;
    }
  }
  // "C" plus digits is a character number; one beyond 32 bits names nothing.
  if (Name.size() >= 2 && Name[0] == 'C' && IsDecimal(Name.substr(1))) {
    // This result replaces one found in the list. "C65601" gives 65601 % 65536 = 65, the letter A.
    // More than ten digits, leading zeros included, or a value above 2147483647 gives 0.
    const int64_t Value = StrToInt64DefA(Name.substr(1), -1);
    if (Name.size() > 11 || Value < 0 || Value > std::numeric_limits<int32_t>::max()) return 0;
    Result = static_cast<uint16_t>(Value % 65536);
  }
  return Result;
}

// Table order decides between glyphs that share a value: for U+002D, "hyphen" sorts before "minus"
// and is the answer.
std::string UnicodeToGlyphName(uint16_t Ch) {
  for (const TLatinGlyph& G : LatinCharset)
    if (G.Unicode == Ch) return G.Name;
  for (const TSymbolGlyph& G : SymbolCharset)
    if (G.Unicode == Ch) return G.Name;
  return {};
}

uint8_t UnicodeToWinAnsi(uint16_t Ch) {
  for (const TLatinGlyph& G : LatinCharset)
    if (G.Unicode == Ch) return G.WinAnsi > 0 ? static_cast<uint8_t>(G.WinAnsi) : 0;
  return 0;
}

// The binary search depends on LatinCharset being in ASCII order. The added 1 keeps 0 free to mean
// absent.
int32_t LatinGlyphIndex(std::string_view Name) {
  const TLatinGlyph* End = LatinCharset + kLatinGlyphCount;
  const TLatinGlyph* It = std::lower_bound(LatinCharset, End, Name,
                                           [](const TLatinGlyph& G, std::string_view N) { return G.Name < N; });
  return It != End && It->Name == Name ? static_cast<int32_t>(It - LatinCharset) + 1 : 0;
}

// Unused codes stay empty for peSymbol but become ".notdef" or a substitute name in the other
// encodings. peIdentityH matches no table, so its 256 names are all ".notdef".
TPDFCharsetNames GetEncodingGlyphNames(TPDFEncodingVector Encoding) {
  TPDFCharsetNames Names;
  if (Encoding == peSymbol) {
    for (const TSymbolGlyph& G : SymbolCharset)
      if (G.Code >= 0 && G.Code <= 255) Names[static_cast<size_t>(G.Code)] = G.Name;
    return Names;
  }
  std::array<const char*, 256> Glyphs{};
  if (Encoding == peMacExpertEncoding) {
    for (const TExpertGlyph& G : ExpertCharset)
      if (G.MacExpert >= 0 && G.MacExpert <= 255) Glyphs[static_cast<size_t>(G.MacExpert)] = G.Name;
  } else if (Encoding != peIdentityH) {
    for (const TLatinGlyph& G : LatinCharset) {
      const int32_t Code = EncodingCode(G, Encoding);
      if (Code >= 0 && Code <= 255) Glyphs[static_cast<size_t>(Code)] = G.Name;
    }
  }
  for (size_t C = 0; C < 256; ++C) {
    // WinAnsi codes above 32 without a glyph are drawn as bullets, except 160 and 173, which
    // repeat space and hyphen.
    if (Glyphs[C] != nullptr) Names[C] = Glyphs[C];
    else if (Encoding == peWinAnsi) Names[C] = C <= 32 ? ".notdef" : C == 160 ? "space" : C == 173 ? "hyphen" : "bullet";
    else if (Encoding == peMacRoman && C == 202) Names[C] = "space";
    else Names[C] = ".notdef";
  }
  return Names;
}

TPDFCharsetNames GetSymbolUnicodeNames(TPDFEncodingVector Encoding) {
  TPDFCharsetNames Names;
  if (Encoding != peSymbol) return Names;
  for (const TSymbolGlyph& G : SymbolCharset)
    if (G.Code >= 0 && G.Code <= 255) Names[static_cast<size_t>(G.Code)] = "U+" + IntToHexA(G.Unicode, 4);
  return Names;
}

// The elements 254 /a /b /c 65 /d set codes 254, 255 and 65; /c falls on 256 and is dropped,
// though the running code still advances. Names before the first number start at code 0. A null
// array leaves Names as it was.
void ApplyDifferences(TPDFCharsetNames& Names, const TPDFArray* Differences) {
  if (Differences == nullptr) return;
  int64_t Code = 0;
  for (const TPDFObject* Item : Differences->Items()) {
    if (const TPDFNumeric* N = As<TPDFNumeric>(Item)) {
      Code = N->AsInteger();
    } else if (const TPDFName* Name = As<TPDFName>(Item)) {
      if (Code >= 0 && Code <= 255) Names[static_cast<size_t>(Code)] = Name->Name();
      ++Code;
    }
  }
}

std::array<std::string, 256> GlyphNamesToCodes(const TPDFCharsetNames& Names) {
  std::array<std::string, 256> Codes;
  for (size_t C = 0; C < 256; ++C) {
    uint8_t Byte = UnicodeToWinAnsi(GlyphNameToUnicode(Names[C]));
    // "CID:65" has no Unicode value as a glyph name, so its number is looked up instead and gives
    // byte 65.
    if (Byte == 0 && StartsWithA(Names[C], "CID:"))
      Byte = UnicodeToWinAnsi(static_cast<uint16_t>(StrToIntA(std::string_view(Names[C]).substr(4))));
    // A name without a WinAnsi byte gives a string holding one zero byte, not an empty string.
    Codes[C] = std::string(1, static_cast<char>(Byte));
  }
  return Codes;
}

TPDFCharsetWide GlyphNamesToWide(const TPDFCharsetNames& Names) {
  TPDFCharsetWide Wide{};
  for (size_t C = 0; C < 256; ++C) Wide[C] = GlyphNameToUnicode(Names[C]);
  return Wide;
}

// Fonts 1 to 13 need the name both in their character set and in the font's metrics; failing
// either gives 750.
void GetStandardGlyphWidths(int32_t FontNumber, const TPDFCharsetNames& Names, TPDFCharsetWidths& Widths) {
  if (FontNumber >= 1 && FontNumber <= 12) {
    for (size_t C = 0; C < 256; ++C) {
      const int32_t Width = LatinGlyphIndex(Names[C]) > 0 ? StandardGlyphWidth(FontNumber, Names[C]) : -1;
      Widths[C] = Width < 0 ? 750 : Width;
    }
  } else if (FontNumber == 13) {
    for (size_t C = 0; C < 256; ++C) {
      const bool Known = std::any_of(SymbolCharset, SymbolCharset + kSymbolGlyphCount,
                                     [&](const TSymbolGlyph& G) { return Names[C] == G.Name; });
      const int32_t Width = Known ? StandardGlyphWidth(13, Names[C]) : -1;
      Widths[C] = Width < 0 ? 750 : Width;
    }
  } else if (FontNumber == 14) {
    // Names plays no part here. Codes 0 to 31 and 255 keep the widths the caller passed in.
    for (int32_t C = 32; C <= 254; ++C) Widths[static_cast<size_t>(C)] = StandardCodeWidth(14, C);
  }
}

std::u16string DecodePDFTextString(std::string_view Source) {
  std::u16string Out;
  // FE FF marks big-endian UTF-16 and is not copied to the result. Surrogate pairs pass through as
  // two units.
  if (Source.size() >= 2 && static_cast<uint8_t>(Source[0]) == 0xFE && static_cast<uint8_t>(Source[1]) == 0xFF) {
    for (size_t I = 2; I < Source.size(); I += 2) {
      const uint16_t High = static_cast<uint8_t>(Source[I]);
      const uint16_t Low = I + 1 < Source.size() ? static_cast<uint8_t>(Source[I + 1]) : 0;
      Out += static_cast<char16_t>(High << 8 | Low);
    }
    return Out;
  }
  const auto& Table = PDFDocToUnicode();
  // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
  for (char C : Source) Out += Table[static_cast<uint8_t>(C)];
  return Out;
}

const std::array<uint8_t, 256>& WinAnsiToPDFDocTable() {
  static const std::array<uint8_t, 256> Table = [] {
    std::array<uint8_t, 256> T{};
    // Bytes not listed below map to themselves. The listed targets are the same 34 values as the
    // sources in another order, so no two bytes merge and the mapping can be reversed.
    for (size_t I = 0; I < 256; ++I) T[I] = static_cast<uint8_t>(I);
    static const uint8_t Pairs[][2] = {
        {26, 159},  {31, 135},  {128, 160}, {129, 138}, {130, 145}, {131, 134}, {132, 140}, {133, 131}, {134, 129},
        {135, 130}, {136, 26},  {137, 139}, {138, 151}, {139, 136}, {140, 150}, {141, 147}, {142, 153}, {143, 148},
        {144, 149}, {145, 143}, {146, 144}, {147, 141}, {148, 142}, {149, 128}, {150, 133}, {151, 132}, {152, 31},
        {153, 146}, {154, 157}, {155, 137}, {157, 173}, {159, 152}, {160, 154}, {173, 155}};
    for (const auto& P : Pairs) T[P[0]] = P[1];
    return T;
  }();
  return Table;
}

std::string WinAnsiToPDFDoc(std::string_view Source) {
  // Text with this mark is already UTF-16; mapping its bytes one by one would corrupt it.
  if (Source.size() >= 2 && static_cast<uint8_t>(Source[0]) == 0xFE && static_cast<uint8_t>(Source[1]) == 0xFF)
    return std::string(Source);
  std::string Out(Source);
  const auto& Table = WinAnsiToPDFDocTable();
  for (char& C : Out) C = static_cast<char>(Table[static_cast<uint8_t>(C)]);
  return Out;
}

std::string HeiseiKakuGoW5Widths() { return FlateDecompress(std::string(FindRawResource(kHeiseiKakuGoW5Widths))); }

const TTrelliqStringList& GetFontFamilies(int32_t Charset) {
  // Filled on demand like the library's other per-call state: one cache per
  // thread, so threads never share a growing list.
  thread_local TFontFamilyCache Cache;
  return Cache.GetFontFamilies(Charset);
}

std::string GetDingbatsFontProgram() { return FlateDecompress(std::string(FindRawResource(kDingbatsFontProgram))); }
