/*
 * Checks how a PDF font object is read, edited and created: its type, widths, metrics, flags,
 * embedding and encoding map. Most tests hand dictionary text to a fixture, which stores it as
 * object 1, has a fresh font populate itself from that object, and then inspects the result.
 * Character lookups go through the font's encoding map, which runs from a two-byte character to
 * the byte that shows it. The last test skips parsing and builds standard fonts directly in a
 * document.
 */
#include <gtest/gtest.h>

#include "document/TPDFFont.h"
#include "document/TPDFToUnicodeCache.h"
#include "support/StandInDocument.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"

using enum TPDFFontType;

namespace {

class FontTest : public ::testing::Test {
protected:
  // Reads object 1 (with the other objects given) as a font.
  TPDFFont& Read(const std::string& FontText, std::vector<std::pair<int32_t, std::string>> Others = {}) {
    Doc.SetObjectText(1, FontText);
    for (const auto& [Num, Text] : Others) Doc.SetObjectText(Num, Text);
    Font = std::make_unique<TPDFFont>(&Doc.Structure(), "F1");
    Font->PopulateFromIndRef(Doc.Structure().NewIndirectRef(1, 0), &Cache);
    return *Font;
  }
  // The one-byte code the encoding gives a character, -1 when none.
  int Code(char16_t Ch) const {
    TVelmoraPDFLibraryCMap* M = Font->EncodingCMap();
    if (!M->ContainsCode(2, Ch)) return -1;
    return M->GetMappingToWord(2, Ch);
  }

  // Members are destroyed in reverse order, so the font goes before the cache and the document
  // whose structure it was given. Keep the font last.
  StandInDocument Doc;
  TPDFToUnicodeCache Cache;
  std::unique_ptr<TPDFFont> Font;
};

TEST_F(FontTest, StandardFontWithoutDescriptor) {
  TPDFFont& F = Read("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  EXPECT_EQ(F.FontType(), ftStandard);
  EXPECT_EQ(F.FirstChar, 24);
  EXPECT_EQ(F.LastChar, 255);
  // Widths are indexed from FirstChar, not from zero: codes 24 to 255 make 255 - 24 + 1 = 232
  // entries, and 'A' (65) sits at index 41.
  ASSERT_EQ(F.Widths.size(), 232u);
  EXPECT_EQ(F.Widths[160 - 24], 278);
  EXPECT_EQ(F.Widths['A' - 24], 667);
  EXPECT_EQ(F.Ascent(), 718);
  EXPECT_EQ(F.Descent(), -207);
  EXPECT_EQ(F.Bound().Left, -166);
  EXPECT_EQ(F.Bound().Bottom, -225);
  EXPECT_EQ(F.Bound().Right, 1000);
  EXPECT_EQ(F.Bound().Top, 931);
  EXPECT_EQ(Code(0xE9), 0xE9);  // Latin-1 identity
  EXPECT_EQ(Code(0x20AC), -1);
  EXPECT_EQ(F.GetFontIsEmbedded(), 0);
  EXPECT_EQ(F.FontName(), "Helvetica");
}

TEST_F(FontTest, AliasesFindTheirStandardRow) {
  const struct {
    const char* BaseFont;
    int32_t Ascent;
    int32_t BoundTop;
  } Cases[] = {
      {"/Arial,Bold", 718, 962},        // Helvetica-Bold
      {"/ArialMT", 718, 931},           // alias key "Arial": Helvetica
      {"/TimesNewRomanPS-BoldMT", 676, 935},
      {"/Symbol", 699, 1010},
  };
  for (const auto& C : Cases) {
    TPDFFont& F = Read(std::string("<< /Type /Font /Subtype /Type1 /BaseFont ") + C.BaseFont + " >>");
    EXPECT_EQ(F.FontType(), ftStandard) << C.BaseFont;
    EXPECT_EQ(F.Ascent(), C.Ascent) << C.BaseFont;
    EXPECT_EQ(F.Bound().Top, C.BoundTop) << C.BaseFont;
  }
  // Verdana has no standard row, so without a descriptor it stays a plain Type1 font.
  EXPECT_EQ(Read("<< /Type /Font /Subtype /Type1 /BaseFont /Verdana >>").FontType(), ftType1);
  // A descriptor reference that resolves to nothing counts as missing.
  EXPECT_EQ(Read("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FontDescriptor 99 0 R >>").FontType(), ftStandard);
}

TEST_F(FontTest, SubsetTagsAndEmbedding) {
  EXPECT_TRUE(Read("<< /Subtype /TrueType /BaseFont /ABCDEF+Verdana >>").IsSubsetted());
  // A tag with no name after the plus sign does not count as a subset tag.
  EXPECT_FALSE(Read("<< /Subtype /TrueType /BaseFont /ABCDEF+ >>").IsSubsetted());
  TPDFFont& Embedded = Read("<< /Subtype /TrueType /BaseFont /Verdana /FontDescriptor 2 0 R >>",
                            {{2, "<< /Type /FontDescriptor /FontFile2 3 0 R /Ascent 1005 /Flags 4 >>"},
                             {3, "<< /Length 0 >>\nstream\n\nendstream"}});
  EXPECT_EQ(Embedded.FontType(), ftTrueTypeRef);
  EXPECT_EQ(Embedded.GetFontIsEmbedded(), 1);
  EXPECT_EQ(Embedded.Ascent(), 1005);
  // Flag numbers count bits from 1, so /Flags 4, which is 1 << 2, sets flag 3 and no other.
  EXPECT_EQ(Embedded.GetFlags(3), 1);
  EXPECT_EQ(Embedded.GetFlags(1), 0);
  EXPECT_EQ(Embedded.GetFlags(9), 0);
  EXPECT_EQ(Read("<< /Subtype /TrueType /BaseFont /Verdana /FontDescriptor << /Ascent 1 >> >>").GetFontIsEmbedded(),
            0);
  // A direct null under /FontFile still counts as embedded, whereas the next line's reference to
  // an object that does not exist does not.
  EXPECT_EQ(Read("<< /Subtype /TrueType /FontDescriptor << /FontFile null >> >>").GetFontIsEmbedded(), 1);
  EXPECT_EQ(Read("<< /Subtype /Type1 /FontDescriptor << /FontFile3 77 0 R >> >>").GetFontIsEmbedded(), 0);
}

TEST_F(FontTest, Type0TakesItsDescendant) {
  TPDFFont& F = Read(
      "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Outer /Encoding /Identity-H /DescendantFonts [2 0 R] "
      "/ToUnicode 3 0 R >>",
      {{2, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Inner /W [ 1 [ 500 600 ] 10 20 750 ] "
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>"},
       {3, "<< /Length 94 >>\nstream\nbegincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange "
           "1 beginbfchar <0001> <0041> endbfchar endcmap \nendstream"}});
  // The descendant supplies the type, name and widths, while /ToUnicode is taken from the outer
  // dictionary; CIDSystemInfo likewise looks only at the outer one.
  EXPECT_TRUE(F.HasDescendantFont());
  EXPECT_EQ(F.FontType(), ftTrueTypeCID);
  EXPECT_EQ(F.FontName(), "ABCDEF+Inner");
  EXPECT_EQ(F.CIDSystemInfo(), "");  // the outer dictionary has none
  EXPECT_EQ(F.EncodingCMap()->BFRanges().size(), 1u);
  // For CID fonts these are the lowest and highest CIDs that /W mentions.
  EXPECT_EQ(F.FirstChar, 1);
  EXPECT_EQ(F.LastChar, 20);
  // /W mixes two forms: "1 [ 500 600 ]" lists widths for CIDs 1 and 2, and "10 20 750" gives one
  // width to CIDs 10 through 20. CIDs in the gaps and past the end read as 0 here.
  const int32_t Expected[] = {0, 500, 600, 0, 0, 0, 0, 0, 0, 0, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 0};
  for (int32_t Cid = 0; Cid <= 21; ++Cid) EXPECT_EQ(F.CIDWidth(Cid), Expected[Cid]) << Cid;

  TPDFFont& Alone = Read("<< /Type /Font /Subtype /Type0 /BaseFont /X >>");
  EXPECT_FALSE(Alone.HasDescendantFont());
  EXPECT_EQ(Alone.FontType(), ftUnknown);

  TPDFFont& Cid = Read("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Y "
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering 5 /Supplement 2 >> >>");
  EXPECT_EQ(Cid.FontType(), ftType1CID);
  // Registry, ordering and supplement are joined with hyphens. The ordering is a number here
  // instead of a string, so its part is left blank but both hyphens remain.
  EXPECT_EQ(Cid.CIDSystemInfo(), "Adobe--2");
}

TEST_F(FontTest, HostileWidthsAllocateLittle) {
  TPDFFont& Huge = Read("<< /Subtype /TrueType /FirstChar 0 /LastChar 2000000000 /Widths [ 1 2 3 ] >>");
  // The last code is cut to 255 before the array is sized, so the declared two billion entries
  // never get allocated.
  EXPECT_EQ(Huge.Widths.size(), 256u);
  EXPECT_EQ(Huge.LastChar, 255);
  EXPECT_EQ(Huge.Widths[2], 3);
  // A negative size reads as if there were no /Widths; the font is kept.
  TPDFFont& Negative = Read("<< /Subtype /TrueType /BaseFont /Z /FirstChar 100 /LastChar 10 /Widths [ 1 ] >>");
  EXPECT_TRUE(Negative.Widths.empty());
  EXPECT_EQ(Negative.FontName(), "Z");
  // Out-of-range CIDs are mixed with valid ones. The list at 65530 has eight widths, but only the
  // first six land on CIDs up to 65535. The final range is cut to 0 through 65535 and, coming
  // later, overrides the list: CID 65535 reads 500, not 6.
  TPDFFont& Cids = Read("<< /Subtype /CIDFontType2 /W [ -5 [ 1 2 ] -3 7 100 70000 80000 9 65530 [ 1 2 3 4 5 6 7 8 ] "
                        "0 4294967295 500 ] >>");
  EXPECT_EQ(Cids.CIDWidth(0), 500);
  EXPECT_EQ(Cids.CIDWidth(65535), 500);
  EXPECT_EQ(Cids.LastChar, 65535);
  EXPECT_EQ(Cids.FirstChar, 0);
  int64_t Stored = 0;
  for (const auto& R : Cids.CIDWidthRanges()) Stored += R.Widths.size();
  // Six is the number of listed widths that fall in range. A range with a single width must not be
  // expanded into one entry per CID, or this bound breaks.
  EXPECT_LE(Stored, 6);
  // The widths written stop at the budget.
  std::string Many = "<< /Subtype /CIDFontType2 /W [";
  // Ten full ranges ask for 10 * 65536 = 655360 widths. The equality below holds only while the
  // budget is no larger than that, so raising the constant further means adding ranges here.
  for (int32_t I = 0; I < 10; ++I) Many += " 0 65535 " + std::to_string(I);
  TPDFFont& Budget = Read(Many + " ] >>");
  int64_t Written = 0;
  for (const auto& R : Budget.CIDWidthRanges()) Written += R.Last - R.First + 1;
  EXPECT_EQ(Written, TPDFFont::kMaxCIDWidths);
}

TEST_F(FontTest, BadToUnicodeActsAsAbsent) {
  // The map announces two bfchar entries but holds one. Refusing it must cost only the mapping:
  // the type and the /W widths are still read.
  TPDFFont& F = Read("<< /Subtype /CIDFontType2 /BaseFont /Q /ToUnicode 3 0 R /W [ 1 [ 9 ] ] >>",
                     {{3, "<< /Length 47 >>\nstream\nbegincmap 2 beginbfchar <01> <0041> endbfchar endcmap \nendstream"}});
  EXPECT_EQ(F.FontType(), ftTrueTypeCID);
  EXPECT_TRUE(F.EncodingCMap()->BFRanges().empty());
  EXPECT_EQ(F.CIDWidth(1), 9);
}

TEST_F(FontTest, EncodingsFromDifferences) {
  // The number sets the code for the first name and each following name takes the next one, so
  // Euro is 128 and bullet 129.
  Read("<< /Subtype /TrueType /Encoding << /Differences [ 128 /Euro /bullet ] >> >>");
  EXPECT_EQ(Code(0x20AC), 128);
  EXPECT_EQ(Code(0x2022), 129);  // before WinAnsi's 149
  // Codes 300 and 301 do not fit in one byte and are ignored. 'A' keeps its own code, and Euro at
  // 128 shows that the base is WinAnsi.
  Read("<< /Subtype /TrueType /Encoding << /Differences [ 300 /A /B ] >> >>");
  EXPECT_EQ(Code(u'A'), 'A');
  EXPECT_EQ(Code(0x20AC), 128);
  // Read as a plain name, MacRoman leaves the map without sections; as the /BaseEncoding of a
  // dictionary it supplies its codes, even when /Differences is empty.
  Read("<< /Subtype /TrueType /Encoding /MacRomanEncoding >>");
  EXPECT_TRUE(Font->EncodingCMap()->Sections().empty());
  Read("<< /Subtype /TrueType /Encoding << /BaseEncoding /MacRomanEncoding /Differences [ ] >> >>");
  EXPECT_EQ(Code(0xE9), 0x8E);  // eacute in MacRoman
  Read("<< /Subtype /TrueType /Encoding /UniJIS-UCS2-H >>");
  EXPECT_TRUE(Font->EncodingCMap()->IdentityMapping());
  Read("<< /Subtype /TrueType >>");
  EXPECT_EQ(Code(0x41), 0x41);
  EXPECT_EQ(Code(0x20AC), -1);
}

// The usual encodings are copied from maps built once: a font's own edits
// stay its own, and a later font starts from the same map.
TEST_F(FontTest, EachFontOwnsItsEncodingMap) {
  Read("<< /Subtype /TrueType >>");
  Font->EncodingCMap()->AddMapping(2, 0x20AC, TYztByteArray{0x80});
  EXPECT_EQ(Code(0x20AC), 0x80);
  Read("<< /Subtype /TrueType >>");
  EXPECT_EQ(Code(0x20AC), -1);
  EXPECT_EQ(Code(0xFF), 0xFF);
  Read("<< /Subtype /TrueType /Encoding /WinAnsiEncoding >>");
  EXPECT_EQ(Code(0x20AC), 128);
  Font->EncodingCMap()->AddMapping(2, 0x3042, TYztByteArray{0x81});
  // Changing the encoding replaces the whole map, so the character added above is gone, and
  // returning to WinAnsi does not bring it back.
  Font->SetEncoding("MacRomanEncoding");
  EXPECT_EQ(Code(0xE9), 0x8E);
  EXPECT_EQ(Code(0x3042), -1);
  Font->SetEncoding("WinAnsiEncoding");
  EXPECT_EQ(Code(0xE9), 0xE9);
  EXPECT_EQ(Code(0x3042), -1);
}

TEST_F(FontTest, EditingTheDictionary) {
  TPDFFont& F = Read("<< /Subtype /TrueType /Name /Old /FontDescriptor << /Flags 4 >> >>");
  F.SetName("New");
  EXPECT_EQ(F.FontDict()->GetNameFor("Name", ""), "New");
  F.SetFlags(false, false, false, false, false, false, false, false);
  // The old value 4 is replaced, not combined: with every argument false, only the nonsymbolic
  // bit, 32, is written.
  EXPECT_EQ(F.FontDict()->GetDictFor("FontDescriptor")->GetIntegerFor("Flags", 0), 32);
  F.SetFlags(false, false, true, false, true, false, false, false);
  // 68 is 4 + 64, from the third and fifth arguments; the symbolic bit takes the place of 32.
  EXPECT_EQ(F.FontDict()->GetDictFor("FontDescriptor")->GetIntegerFor("Flags", 0), 68);
  F.SetEncoding("WinAnsiEncoding");
  EXPECT_EQ(F.FontDict()->GetNameFor("Encoding", ""), "WinAnsiEncoding");
  EXPECT_EQ(Code(0x20AC), 128);
  F.SetEncoding("");
  EXPECT_LT(F.FontDict()->FindIndexByKeyName("Encoding"), 0);
  EXPECT_EQ(F.GetEncoding(), "");
  EXPECT_EQ(F.FontSize(), 0);
}

TEST_F(FontTest, NotADictionaryLeavesTheFontUnknown) {
  TPDFFont& F = Read("42");
  EXPECT_EQ(F.FontType(), ftUnknown);
  // The reference is kept even though the object is a number, so a null dictionary has to be
  // checked for separately.
  EXPECT_NE(F.IndRef(), nullptr);
  EXPECT_EQ(F.FontDict(), nullptr);
}

TEST(StandardFonts, NewStandardFont) {
  StandInDocument Doc;
  TPDFFont Helv(&Doc.Structure(), "F1");
  Helv.NewStandardFont("Helvetica", 5);
  // The widths are filled in memory only; the dictionary is written without them.
  EXPECT_EQ(Helv.FontDict()->Output().find("/Widths"), std::string::npos);
  EXPECT_EQ(Helv.FontDict()->GetNameFor("Encoding", ""), "WinAnsiEncoding");
  EXPECT_EQ(Helv.FontDict()->GetNameFor("BaseFont", ""), "Helvetica");
  EXPECT_EQ(Helv.FontDict()->GetNameFor("Subtype", ""), "Type1");
  EXPECT_EQ(Helv.FirstChar, 24);
  EXPECT_EQ(Helv.LastChar, 255);
  EXPECT_EQ(Helv.Widths.size(), 232u);
  EXPECT_EQ(Helv.Ascent(), 718);
  EXPECT_EQ(Helv.Descent(), -207);
  EXPECT_EQ(Helv.Bound().Top, 931);
  EXPECT_EQ(Helv.Bound().Bottom, -225);
  EXPECT_EQ(Helv.Height(), 1000);
  EXPECT_EQ(Helv.FontType(), ftStandard);
  ASSERT_NE(Helv.IndRef(), nullptr);
  // The new dictionary is registered in the document as the very same object, not as a copy.
  EXPECT_EQ(Doc.Lookup(Helv.IndRef()->ObjNum), Helv.FontDict());

  TPDFFont Symbol(&Doc.Structure(), "F2");
  Symbol.NewStandardFont("Symbol", 13);
  EXPECT_LT(Symbol.FontDict()->FindIndexByKeyName("Encoding"), 0);
  EXPECT_EQ(Symbol.EncodingCMap()->GetMappingToWord(2, 0x03B1), 97);
  // Symbol starts at code 32, not 24, so its 223 entries cover 32 through 254 and code 34 is at
  // index 2.
  EXPECT_EQ(Symbol.Widths.size(), 223u);
  EXPECT_EQ(Symbol.Widths[34 - 32], 713);
  EXPECT_NE(Symbol.IndRef()->ObjNum, Helv.IndRef()->ObjNum);

  TPDFFont Dingbats(&Doc.Structure(), "F3");
  Dingbats.NewStandardFont("ZapfDingbats", 14);
  // ZapfDingbats maps each code to itself, with 31 just below its range and 254 the last code
  // inside it.
  EXPECT_EQ(Dingbats.EncodingCMap()->GetMappingToWord(2, 40), 40);
  EXPECT_FALSE(Dingbats.EncodingCMap()->ContainsCode(2, 31));
  EXPECT_TRUE(Dingbats.EncodingCMap()->ContainsCode(2, 254));
  EXPECT_EQ(Dingbats.Widths[1], 974);

  std::vector<int32_t> W;
  // The number selects the font. One that is not symbolic, such as Helvetica's 5, still yields a
  // full-sized array, filled with zeros.
  TPDFFont::GetSymbolicWidths(W, 5);
  EXPECT_EQ(W, std::vector<int32_t>(223, 0));
  TPDFFont::GetSymbolicWidths(W, 14);
  EXPECT_EQ(W[1], 974);
  EXPECT_FALSE(Dingbats.NewType1Font(u"x.pfb"));
}

}  // namespace
