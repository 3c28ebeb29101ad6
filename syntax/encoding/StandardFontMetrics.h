#pragma once

#include <cstdint>
#include <string_view>

// Advance widths of the standard 14 fonts, read once from the library's
// metrics items. Font numbers 1 to 14: Courier, Courier-Bold,
// Courier-BoldOblique, Courier-Oblique, Helvetica, Helvetica-Bold,
// Helvetica-BoldOblique, Helvetica-Oblique, Times-Roman, Times-Bold,
// Times-Italic, Times-BoldItalic, Symbol, ZapfDingbats.

// Width of the glyph named Name; -1 when the font has no such glyph or the
// number is outside 1 to 14.
int32_t StandardGlyphWidth(int32_t FontNumber, std::string_view Name);
// Width of the glyph at Code of the font's built-in encoding; 0 when the code
// holds no glyph.
int32_t StandardCodeWidth(int32_t FontNumber, int32_t Code);
