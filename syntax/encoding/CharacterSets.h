#pragma once

#include <cstdint>

// The fixed glyph tables of the standard fonts, each sorted by name in ASCII
// order (ISO 32000-1 Annex D). Codes are -1 where a glyph is not encoded.

struct TLatinGlyph {
  const char* Name;
  int32_t Standard;
  int32_t MacRoman;
  int32_t WinAnsi;
  int32_t PDFDoc;
  uint16_t Unicode;
};

struct TSymbolGlyph {
  const char* Name;
  int32_t Code;
  uint32_t Unicode;
};

struct TExpertGlyph {
  const char* Name;
  int32_t MacExpert;
};

constexpr int32_t kLatinGlyphCount = 229;
constexpr int32_t kSymbolGlyphCount = 189;
constexpr int32_t kExpertGlyphCount = 93;

// The Latin text set; Unicode values of the Adobe Glyph List, except "minus",
// which carries U+002D.
extern const TLatinGlyph LatinCharset[kLatinGlyphCount];
// The Symbol font's glyphs with their codes in its built-in encoding.
extern const TSymbolGlyph SymbolCharset[kSymbolGlyphCount];
// Expert glyphs with their MacExpertEncoding codes.
extern const TExpertGlyph ExpertCharset[kExpertGlyphCount];
