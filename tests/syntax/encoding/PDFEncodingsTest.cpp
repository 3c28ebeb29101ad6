/*
 * Pins the results of the glyph name, encoding and width lookups that text extraction and font
 * writing rest on. Tables of cases give exact answers for chosen codes, while loops over
 * LatinCharset, SymbolCharset and ExpertCharset check that separate tables agree with each other.
 * The tests share no state, and each builds its own name or width table before passing it on.
 * Several cases pin the answer for input that has no match, because that answer differs between
 * functions: 0, -1, an empty name, .notdef or 750.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/EConvertError.h"
#include "syntax/encoding/CharacterSets.h"
#include "syntax/encoding/PDFEncodings.h"
#include "syntax/encoding/StandardFontMetrics.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// A "C" followed by decimal digits stands for that number cut to 16 bits, so C70000 gives 70000 -
// 65536 = 4464, while a bare "C" is the letter. Numbers beyond 32 bits give 0 and are not cut:
// 99999999999 is odd, so its low 16 bits could not be 0.
TEST(GlyphNames, NameToUnicode) {
  const struct {
    const char* Name;
    uint16_t Unicode;
  } Cases[] = {
      {"A", 0x0041},       {"Euro", 0x20AC},   {"dalethatafpatah", 0x05D3}, {"C65", 65}, {"C", 0x0043},
      {"uni20AC", 0},      {"", 0},            {"zero", 0x0030},            {"a", 0x0061}, {"z", 0x007A},
      {"Zcaron", 0x017D},  {"[", 0},           {"~tilde", 0},               {"C70000", 70000 % 65536},
      {"C99999999999", 0}, {"C4294967296", 0}, {"C-5", 0},                  {"noSuchGlyph", 0},
  };
  for (const auto& C : Cases) EXPECT_EQ(GlyphNameToUnicode(C.Name), C.Unicode) << C.Name;
}

TEST(GlyphNames, EveryLatinAndSymbolGlyphIsInTheGlyphList) {
  for (const TLatinGlyph& G : LatinCharset) {
    // Left out of the comparison, so the two tables may hold different values for this one name.
    if (std::string(G.Name) == "minus") continue;
    EXPECT_EQ(GlyphNameToUnicode(G.Name), G.Unicode) << G.Name;
  }
  for (const TSymbolGlyph& G : SymbolCharset) EXPECT_EQ(GlyphNameToUnicode(G.Name), G.Unicode) << G.Name;
}

TEST(GlyphNames, UnicodeToNameAndWinAnsi) {
  // 0 means that the character has no WinAnsi code, as for the fi ligature here.
  EXPECT_EQ(UnicodeToWinAnsi(0xFB01), 0);
  EXPECT_EQ(UnicodeToWinAnsi(0x20AC), 128);
  EXPECT_EQ(UnicodeToWinAnsi(0x2022), 149);
  EXPECT_EQ(UnicodeToGlyphName(0x002D), "hyphen");
  EXPECT_EQ(UnicodeToGlyphName(0x03B1), "alpha");
  EXPECT_EQ(UnicodeToGlyphName(0x4E00), "");
  // Indexes count from 1, which leaves 0 free to mean that the name is not a Latin glyph. Names
  // sort by byte value, capitals first, so "a" comes straight after "Zcaron".
  EXPECT_EQ(LatinGlyphIndex("A"), 1);
  EXPECT_EQ(LatinGlyphIndex("zero"), 229);
  EXPECT_EQ(LatinGlyphIndex("Alpha"), 0);
  EXPECT_EQ(LatinGlyphIndex("a"), LatinGlyphIndex("Zcaron") + 1);
}

TEST(Encodings, GlyphNamesOfEachEncoding) {
  // Codes without a glyph differ by encoding: WinAnsi 129 is a bullet but 5 is .notdef, and Symbol
  // 1 is an empty name.
  const struct {
    TPDFEncodingVector Encoding;
    int Code;
    const char* Name;
  } Cases[] = {
      {peWinAnsi, 128, "Euro"},        {peWinAnsi, 160, "space"},       {peWinAnsi, 173, "hyphen"},
      {peWinAnsi, 129, "bullet"},      {peWinAnsi, 5, ".notdef"},       {peWinAnsi, 32, "space"},
      {peMacRoman, 202, "space"},      {peMacRoman, 240, ".notdef"},    {peMacRoman, 219, "currency"},
      {peMacRoman, 165, "bullet"},     {peStandard, 39, "quoteright"},  {peStandard, 96, "quoteleft"},
      {peStandard, 128, ".notdef"},    {peMacExpertEncoding, 190, "AEsmall"}, {peSymbol, 97, "alpha"},
      {peSymbol, 1, ""},               {pePDFDoc, 24, "breve"},         {pePDFDoc, 160, "Euro"},
      {pePDFDoc, 138, "minus"},        {peIdentityH, 65, ".notdef"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(GetEncodingGlyphNames(C.Encoding)[static_cast<size_t>(C.Code)], C.Name) << C.Encoding << " " << C.Code;
}

// fixtures/macexpert-pdftotext.tsv holds what pdftotext extracts for each code
// of a font with /Encoding /MacExpertEncoding (fixtures/make-macexpert.sh).
// Every expert glyph's code must show that glyph's Unicode value there; the
// space at code 32 cannot be seen at the end of a line.
TEST(Encodings, MacExpertCodesAgreeWithPdftotext) {
  std::ifstream In(std::string(ENGINE_FIXTURE_DIR) + "/macexpert-pdftotext.tsv");
  ASSERT_TRUE(In) << "macexpert-pdftotext.tsv";
  std::map<int, std::string> Extracted;
  std::string Line;
  while (std::getline(In, Line)) {
    std::istringstream L(Line);
    int Code;
    std::string Units;
    // Lines that lack a number and a second field are skipped.
    if (L >> Code >> Units) Extracted[Code] = Units;
  }
  const TPDFCharsetNames Names = GetEncodingGlyphNames(peMacExpertEncoding);
  for (const TExpertGlyph& G : ExpertCharset) {
    EXPECT_EQ(Names[static_cast<size_t>(G.MacExpert)], G.Name);
    if (std::string(G.Name) == "space") continue;
    // Four hex digits and the closing NUL.
    char Hex[5];
    std::snprintf(Hex, sizeof Hex, "%04X", GlyphNameToUnicode(G.Name));
    // A code that the fixture does not list reads as an empty string here, so it fails and is not
    // passed over.
    EXPECT_EQ(Extracted[G.MacExpert], Hex) << G.Name << " at " << G.MacExpert;
  }
}

TEST(Encodings, SymbolUnicodeNames) {
  TPDFCharsetNames Names = GetSymbolUnicodeNames(peSymbol);
  EXPECT_EQ(Names[97], "U+03B1");
  EXPECT_EQ(Names[1], "");
  // Only a symbol encoding has such names; for WinAnsi the entry stays empty.
  EXPECT_EQ(GetSymbolUnicodeNames(peWinAnsi)[97], "");
}

// A number sets the next code and each name then takes one code: a goes to 254, b to 255, and c
// would need 256, so it is dropped. The string between them is ignored, and after -3 the name d
// has no slot either. Entry 0 still being .notdef shows that c did not wrap round.
TEST(Encodings, DifferencesStayInsideTheTable) {
  TPDFStructure S;
  TPDFArray* Diff = S.NewArray();
  Diff->Add(S.NewNumeric(254));
  for (const char* N : {"a", "b", "c"}) Diff->Add(S.NewName(N));
  Diff->Add(S.NewString("skipped", smLiteral));
  Diff->Add(S.NewNumeric(-3));
  Diff->Add(S.NewName("d"));
  TPDFCharsetNames Names = GetEncodingGlyphNames(peWinAnsi);
  ApplyDifferences(Names, Diff);
  EXPECT_EQ(Names[254], "a");
  EXPECT_EQ(Names[255], "b");
  EXPECT_EQ(Names[0], ".notdef");
}

TEST(Encodings, NamesToCodesAndWide) {
  TPDFCharsetNames Names;
  Names[65] = "A";
  Names[66] = "CID:128";  // U+0080 has no WinAnsi code
  // The digits after "CID:" are a decimal Unicode value: 8364 is U+20AC, whose WinAnsi code is
  // 0x80.
  Names[67] = "CID:8364";
  Names[68] = "fi";
  TPDFCharsetWide Wide = GlyphNamesToWide(Names);
  EXPECT_EQ(Wide[65], u'A');
  EXPECT_EQ(Wide[68], 0xFB01);
  auto Codes = GlyphNamesToCodes(Names);
  EXPECT_EQ(Codes[65], "A");
  // A glyph without a code becomes one NUL byte, not an empty string; the literal "\0" would
  // compare as empty.
  EXPECT_EQ(Codes[66], std::string(1, '\0'));
  EXPECT_EQ(Codes[67], "\x80");
  EXPECT_EQ(Codes[68], std::string(1, '\0'));
  Names[69] = "CID:x";
  EXPECT_THROW(GlyphNamesToCodes(Names), EConvertError);
}

TEST(StandardWidths, MetricsAgreeWithTheQuotedWidths) {
  EXPECT_EQ(StandardGlyphWidth(5, "A"), 667);
  EXPECT_EQ(StandardGlyphWidth(5, "quotesingle"), 191);
  EXPECT_EQ(StandardGlyphWidth(5, "registered"), 737);
  EXPECT_EQ(StandardGlyphWidth(5, "Euro"), 556);
  EXPECT_EQ(StandardGlyphWidth(9, "a"), 444);
  EXPECT_EQ(StandardGlyphWidth(9, "quotesingle"), 180);
  EXPECT_EQ(StandardGlyphWidth(9, "Euro"), 500);
  EXPECT_EQ(StandardGlyphWidth(12, "mu"), 576);
  EXPECT_EQ(StandardCodeWidth(13, 34), 713);
  EXPECT_EQ(StandardCodeWidth(13, 160), 750);
  EXPECT_EQ(StandardCodeWidth(14, 33), 974);
  // A font number past the last table gives -1, not a width of 0.
  EXPECT_EQ(StandardGlyphWidth(15, "A"), -1);
  for (int32_t Font = 1; Font <= 4; ++Font)
    for (const TLatinGlyph& G : LatinCharset) EXPECT_EQ(StandardGlyphWidth(Font, G.Name), 600) << G.Name;
  // Widths vary in these fonts, so the loop asks only that each Latin glyph has one.
  for (int32_t Font = 5; Font <= 12; ++Font)
    for (const TLatinGlyph& G : LatinCharset) EXPECT_GT(StandardGlyphWidth(Font, G.Name), 0) << Font << G.Name;
}

TEST(StandardWidths, GlyphWidthsByName) {
  TPDFCharsetNames Names;
  Names[65] = "A";
  Names[66] = "alpha";
  TPDFCharsetWidths Widths{};
  GetStandardGlyphWidths(5, Names, Widths);
  EXPECT_EQ(Widths[65], 667);
  // 750 is the fallback for a name the font lacks; below, "A" gets it in font 13.
  EXPECT_EQ(Widths[66], 750);
  GetStandardGlyphWidths(13, Names, Widths);
  EXPECT_EQ(Widths[66], StandardGlyphWidth(13, "alpha"));
  EXPECT_EQ(Widths[65], 750);
  // The 1s mark entries that the call leaves alone. Font 14 is filled by code, not by name: entry
  // 33 gets 974 though Names[33] is empty, while 31 and 255 keep their 1.
  Widths.fill(1);
  GetStandardGlyphWidths(14, Names, Widths);
  EXPECT_EQ(Widths[31], 1);
  EXPECT_EQ(Widths[33], 974);
  EXPECT_EQ(Widths[255], 1);
  // An unknown font changes nothing, so the widths of the call before remain.
  GetStandardGlyphWidths(0, Names, Widths);
  EXPECT_EQ(Widths[33], 974);
}

TEST(TextStrings, DecodeAndWinAnsiToPDFDoc) {
  // After the bytes FE FF the text is big-endian UTF-16. A last odd byte becomes the high half of
  // a unit whose low half is zero, so 0x20 gives U+2000. The lengths are passed because the data
  // contains NULs.
  EXPECT_EQ(DecodePDFTextString(std::string("\xFE\xFF\x00\x41\x00", 5)), std::u16string(u"A") + char16_t(0));
  EXPECT_EQ(DecodePDFTextString(std::string("\xFE\xFF\x00\x41\x20", 5)), std::u16string(u"A\u2000"));
  EXPECT_EQ(DecodePDFTextString("\x18"), u"\u02D8");
  EXPECT_EQ(WinAnsiToPDFDoc("\x80\x95"), "\xA0\x80");
  // Text that begins with the UTF-16 mark comes back unchanged.
  EXPECT_EQ(WinAnsiToPDFDoc(std::string("\xFE\xFF\x00\x41", 4)), std::string("\xFE\xFF\x00\x41", 4));
  // A permutation that agrees with the Latin glyphs' two codes.
  const auto& T = WinAnsiToPDFDocTable();
  std::array<int, 256> Seen{};
  for (uint8_t V : T) ++Seen[V];
  for (int N : Seen) EXPECT_EQ(N, 1);
  for (const TLatinGlyph& G : LatinCharset) {
    // A negative code means that the encoding lacks the glyph.
    if (G.WinAnsi < 0 || G.PDFDoc < 0) continue;
    EXPECT_EQ(T[static_cast<size_t>(G.WinAnsi)], G.PDFDoc) << G.Name;
  }
}

TEST(CJKWidths, HeiseiKakuGoBlocks) {
  std::string W = HeiseiKakuGoW5Widths();
  // Six blocks, each one byte for the high half of the character and 256 two-byte widths: 1 + 2 *
  // 256 = 513.
  ASSERT_EQ(W.size(), 6u * 513u);
  const uint8_t Order[] = {0, 32, 3, 1, 251, 255};
  for (size_t B = 0; B < 6; ++B) EXPECT_EQ(static_cast<uint8_t>(W[B * 513]), Order[B]);
  auto Width = [&](uint16_t Ch) {
    for (size_t B = 0; B < W.size(); B += 513)
      if (static_cast<uint8_t>(W[B]) == Ch >> 8) {
        // For 'A' (0x41) in the first block this is 1 + 2 * 65 = 131, the high byte of its width.
        // A stored 0 and a character without a block both mean the default of 1000.
        size_t P = B + 1 + 2 * (Ch & 0xFF);
        int V = static_cast<uint8_t>(W[P]) << 8 | static_cast<uint8_t>(W[P + 1]);
        return V == 0 ? 1000 : V;
      }
    return 1000;
  };
  const struct {
    uint16_t Ch;
    int Width;
  } Cases[] = {
      {u'A', 667},   {u' ', 278},   {u'!', 278},   {u'"', 355},   {u'#', 556},  {u'@', 1015},
      {0x00C6, 1000},  // AE: the /W array leaves its CID at the default
      {0x001F, 1000}, {0x3042, 1000}, {0x4E00, 1000}, {0xFB01, 500}, {0xFB02, 500}, {0xFF61, 500}, {0xFF9F, 500},
      {0xFF21, 1000},  // full-width Latin
  };
  for (const auto& C : Cases) EXPECT_EQ(Width(C.Ch), C.Width) << std::hex << C.Ch;
  int Block0 = 0;
  // Adds 1 for each entry with a nonzero byte, which counts the characters whose width is given
  // explicitly.
  for (size_t Low = 0; Low < 256; ++Low) Block0 += W[1 + 2 * Low] != 0 || W[2 + 2 * Low] != 0;
  EXPECT_EQ(Block0, 181);
}

TEST(DingbatsFontProgram, IsTheType1DingbatsFace) {
  const std::string Program = GetDingbatsFontProgram();
  // Searching backwards from position 0 can match only there, so this tests the start of the
  // program.
  EXPECT_EQ(Program.rfind("%!PS-AdobeFont-1.0: D050000L", 0), 0u);
  EXPECT_NE(Program.find("currentfile eexec"), std::string::npos);
  EXPECT_EQ(GetDingbatsFontProgram(), Program);
}

}  // namespace
