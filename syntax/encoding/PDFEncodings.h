#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/encoding/TPDFEncodingVector.h"

class TPDFArray;
class TTrelliqStringList;

// Glyph names, single-byte encodings and standard-font widths for the font
// code. The tables are built on first use from the library's raw data items;
// a missing or broken glyph list raises the resource or decompression error.

// Unicode value of a glyph name (Adobe Glyph List, first code point; "C"
// followed by decimal digits gives that number modulo 65536); 0 when unknown.
uint16_t GlyphNameToUnicode(std::string_view Name);
// Name of the first Latin glyph with value Ch, else of the first Symbol glyph
// with it, else empty.
std::string UnicodeToGlyphName(uint16_t Ch);
// WinAnsi code of the first Latin glyph with value Ch; 0 when there is none.
uint8_t UnicodeToWinAnsi(uint16_t Ch);
// 1-based position of Name among the Latin glyphs, 0 when absent.
int32_t LatinGlyphIndex(std::string_view Name);

TPDFCharsetNames GetEncodingGlyphNames(TPDFEncodingVector Encoding);
// For peSymbol, "U+XXXX" at each Symbol glyph's code; all empty otherwise.
TPDFCharsetNames GetSymbolUnicodeNames(TPDFEncodingVector Encoding);
// Numbers set the running code, names are stored at it (0 to 255 only) and
// advance it; other elements are skipped.
void ApplyDifferences(TPDFCharsetNames& Names, const TPDFArray* Differences);
// Per code the WinAnsi byte of the name's Unicode value ("CID:n" names use
// n); raises EConvertError for a "CID:" name without a decimal number.
std::array<std::string, 256> GlyphNamesToCodes(const TPDFCharsetNames& Names);
TPDFCharsetWide GlyphNamesToWide(const TPDFCharsetNames& Names);
// Widths of standard font 1 to 14 by glyph name (750 for a name the font's
// set lacks); ZapfDingbats (14) by code 32 to 254; other numbers change nothing.
void GetStandardGlyphWidths(int32_t FontNumber, const TPDFCharsetNames& Names, TPDFCharsetWidths& Widths);

// FE FF + big-endian pairs (a last odd byte b is the unit b * 256), otherwise
// PDFDocEncoding.
std::u16string DecodePDFTextString(std::string_view Source);
// Maps every byte through WinAnsiToPDFDocTable unless the text starts with FE FF.
std::string WinAnsiToPDFDoc(std::string_view Source);
const std::array<uint8_t, 256>& WinAnsiToPDFDocTable();

// Width blocks of the built-in CJK font HeiseiKakuGo-W5 by Unicode value
// (blocks of 513 bytes: a high byte, then 256 big-endian widths for its low
// bytes, 0 meaning 1000), inflated on each call.
std::string HeiseiKakuGoW5Widths();

// The sorted installed font families of a Windows character-set number
// (DEFAULT_CHARSET 1: all). The list belongs to the calling thread's cache and
// lives as long as that thread.
const TTrelliqStringList& GetFontFamilies(int32_t Charset);

// The Type 1 program drawn in place of ZapfDingbats, inflated on each call;
// raises EResNotFound when the library lacks it.
std::string GetDingbatsFontProgram();
