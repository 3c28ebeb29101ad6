/*
 * Feeds small CMap programs to the parser and checks the ranges, type and parent name that come
 * out, then runs it over every predefined program. Body wraps sections in begincmap and endcmap,
 * since mapping sections ahead of begincmap are ignored. The cases tell apart input that drops one
 * entry, input that ends a section and input that raises EConvertError. The last tests cover the
 * lookup by name and the code page tables.
 */
#include <gtest/gtest.h>

#include "platform/EConvertError.h"
#include "syntax/cmap/PredefinedCMaps.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMapParser.h"
#include "syntax/lists/TYztWordPairList.h"

namespace {

std::unique_ptr<TVelmoraPDFLibraryCMap> Parse(const std::string& Program) {
  return TVelmoraPDFLibraryCMapParser::ParseCMapFromString("", Program);
}

std::string Body(const std::string& Sections) { return "/CIDInit begin\nbegincmap\n" + Sections + "\nendcmap\n"; }

// Zero units count as unused places in Value and are skipped, so a target holding U+0000 does not
// show up through this helper.
std::u16string Text(const TVelmoraPDFLibraryCMapRange& R) {
  std::u16string S;
  for (uint16_t U : R.Value)
    if (U != 0) S += static_cast<char16_t>(U);
  return S;
}

TEST(CMapParser, CodespaceAndCharacters) {
  // <00660069> is two UTF-16 units, 0066 and 0069, so one code maps to the two letters "fi".
  auto M = Parse(Body("1 begincodespacerange <00> <FF> endcodespacerange\n"
                      "2 beginbfchar <01> <0041> <02> <00660069> endbfchar"));
  ASSERT_EQ(M->CodespaceRanges().size(), 1u);
  EXPECT_EQ(M->CodespaceRanges()[0].EndCode, 255u);
  ASSERT_EQ(M->BFRanges().size(), 2u);
  EXPECT_EQ(M->BFRanges()[0].StartCode, 1u);
  EXPECT_EQ(Text(M->BFRanges()[0]), u"A");
  EXPECT_EQ(Text(M->BFRanges()[1]), u"fi");
  EXPECT_TRUE(M->SingleByteCMap());
}

TEST(CMapParser, BFRangeArrays) {
  // An array gives each code its own target, so <0000> to <0002> becomes three ranges and code 2
  // maps to 0043, "C".
  auto M = Parse(Body("1 beginbfrange <0000> <0002> [<0041> <0042> <0043>] endbfrange"));
  ASSERT_EQ(M->BFRanges().size(), 3u);
  EXPECT_EQ(M->BFRanges()[2].StartCode, 2u);
  EXPECT_EQ(Text(M->BFRanges()[2]), u"C");
  EXPECT_FALSE(M->SingleByteCMap());

  // The array entry splits in two and the plain one stays whole: three ranges, the last spanning
  // 0x10 to 0x11.
  auto Two = Parse(Body("2 beginbfrange <0000> <0001> [<0041> <0042>] <0010> <0011> <0061> endbfrange"));
  ASSERT_EQ(Two->BFRanges().size(), 3u);
  EXPECT_EQ(Two->BFRanges()[2].StartCode, 0x10u);
  EXPECT_EQ(Two->BFRanges()[2].EndCode, 0x11u);

  // A short array over a huge range stops at its "]"; the next entry is still read.
  auto Short = Parse(Body("2 beginbfrange <00000000> <FFFFFFFF> [<0041>] <0010> <0011> <0061> endbfrange"));
  ASSERT_EQ(Short->BFRanges().size(), 2u);
  EXPECT_EQ(Short->BFRanges()[1].StartCode, 0x10u);

  // An array left open at the end of the data ends the parse.
  auto Open = Parse("begincmap 1 beginbfrange <0000> <0005> [<0041> <0042> ");
  EXPECT_EQ(Open->BFRanges().size(), 2u);
}

TEST(CMapParser, TypeUseCMapAndCIDSections) {
  auto T2 = Parse(Body("/CMapType 2 def"));
  EXPECT_EQ(T2->CMapType(), cmapToUnicode);
  // /CMapType and usecmap stand ahead of begincmap here and are still read.
  auto T1 = Parse("/CMapType 1 def /UniJIS-UCS2-H usecmap\n" + Body("2 begincidrange <20> <7e> 1 <8140> <817e> 633 "
                                                                  "endcidrange 1 begincidchar <a0> 50 endcidchar"));
  EXPECT_EQ(T1->CMapType(), cmapGIDToCID);
  EXPECT_EQ(T1->UseCMapName(), "UniJIS-UCS2-H");
  ASSERT_EQ(T1->CIDRanges().size(), 3u);
  EXPECT_EQ(T1->CIDRanges()[1].CID(), 633u);
  EXPECT_EQ(T1->CIDRanges()[2].StartCode, 0xA0u);
  EXPECT_TRUE(T1->SingleByteCMap());
  std::array<uint16_t, 4> V;
  // 0x8141 lies one past the second range's start, 0x8140, so its CID is 633 + 1 = 634.
  EXPECT_EQ(T1->GetValue(0x8141, V), 1);
  EXPECT_EQ(V[0], 634);

  // An array in a cidrange ends the section's entries.
  auto Arr = Parse(Body("2 begincidrange <00> <01> [ 1 2 ] <10> <11> 5 endcidrange"));
  EXPECT_TRUE(Arr->CIDRanges().empty());
}

TEST(CMapParser, NothingOutsideBegincmapAndDroppedEntries) {
  auto None = Parse("1 beginbfchar <01> <0041> endbfchar\n");
  EXPECT_TRUE(None->BFRanges().empty());
  // Mismatched code lengths and bad hexadecimal groups drop the entry only.
  auto M = Parse(Body("3 beginbfrange <00> <0001> <0041> <02> <03> <00ZZ> <04> <05> <0044> endbfrange"));
  ASSERT_EQ(M->BFRanges().size(), 1u);
  EXPECT_EQ(M->BFRanges()[0].StartCode, 4u);
  auto Code = Parse(Body("1 begincodespacerange <8140> <9FFC> endcodespacerange"));
  ASSERT_EQ(Code->CodespaceRanges().size(), 1u);
  EXPECT_EQ(Code->CodespaceRanges()[0].StartCode, 0x8140u);
  // Comments, dictionaries and decimal targets.
  auto Misc = Parse(Body("% note\n<< /A 1 >> 1 beginbfchar <03> 66 endbfchar"));
  ASSERT_EQ(Misc->BFRanges().size(), 1u);
  EXPECT_EQ(Text(Misc->BFRanges()[0]), u"B");
}

TEST(CMapParser, NonNumbersWhereNumbersBelongRaise) {
  // The section announces two entries but holds one, so endbfchar turns up where a code is due.
  EXPECT_THROW(Parse(Body("2 beginbfchar <01> <0041> endbfchar")), EConvertError);
  EXPECT_THROW(Parse(Body("1 beginbfchar <01> /A endbfchar")), EConvertError);
  // A short array of a bfrange takes the tokens after its range up to a "]".
  EXPECT_THROW(Parse(Body("1 beginbfrange <0000> <0005> [<0041> <0042> endbfrange")), EConvertError);
}

TEST(PredefinedCMaps, EveryProgramParses) {
  int32_t WithUseCMap = 0;
  // Indexes start at 1, as 0 is the answer for an unknown name; hence the I - 1 into the names
  // array.
  for (int32_t I = 1; I <= kPredefinedCMapCount; ++I) {
    const std::string Name = PredefinedCMapNames[static_cast<size_t>(I - 1)];
    EXPECT_EQ(PredefinedCMapIndex(Name), I);
    const std::string Program = PredefinedCMapProgram(I);
    ASSERT_NE(Program.find("/CMapName /" + Name + " def"), std::string::npos) << Name;
    auto M = Parse(Program);
    EXPECT_EQ(M->CMapType(), cmapGIDToCID) << Name;
    // A program may lack ranges of its own only when it builds on another CMap, which must then be
    // predefined too.
    EXPECT_FALSE(M->CodespaceRanges().empty() && M->UseCMapName().empty()) << Name;
    EXPECT_FALSE(M->CIDRanges().empty() && M->UseCMapName().empty()) << Name;
    if (!M->UseCMapName().empty()) {
      ++WithUseCMap;
      EXPECT_GT(PredefinedCMapIndex(M->UseCMapName()), 0) << Name << " uses " << M->UseCMapName();
    }
  }
  // Without this, the check on parent names could pass by never running.
  EXPECT_GT(WithUseCMap, 0);
  EXPECT_EQ(PredefinedCMapIndex("Identity-H"), 98);
  EXPECT_EQ(PredefinedCMapIndex("identity-h"), 0);
  auto Identity = Parse(PredefinedCMapProgram(98));
  std::array<uint16_t, 4> V;
  EXPECT_EQ(Identity->GetValue(0x1234, V), 1);
  EXPECT_EQ(V[0], 0x1234);
}

TEST(PredefinedCMaps, CodePageTables) {
  TYztWordPairList& Japan = GetCodePageCIDTable(932);
  // Comparing addresses shows that 1252 answers with the very table of 932, not an equal copy.
  EXPECT_EQ(&Japan, &GetCodePageCIDTable(1252));
  EXPECT_EQ(Japan.GetValue(1), 0x0020);
  EXPECT_EQ(Japan.GetValue(61), 0x00A5);
  EXPECT_EQ(Japan.GetValue(0), 0xFFFD);
  for (int32_t Page : {936, 949, 950}) {
    TYztWordPairList& T = GetCodePageCIDTable(Page);
    EXPECT_GT(T.Count(), 10000) << Page;
    EXPECT_EQ(T.GetValue(1), 0x0020) << Page;
  }
}

}  // namespace
