/*
 * Exercises the CMap type directly, without the parser: byte mappings grouped into sections by
 * input size and target length, character and CID ranges, and the binary stream form. Mappings go
 * in through AddMapping and come back as a word, a byte array or a wide string, while ranges
 * answer through GetValue. A miss looks different in each: 0 for a word, a fallback or false for a
 * byte array, -1 for GetValue.
 */
#include <gtest/gtest.h>

#include "platform/EStreamError.h"
#include "platform/TMemoryStream.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"

namespace {

using Bytes = TYztByteArray;

TEST(CMapSections, SameCodeTwiceAnswersTheFirstTarget) {
  TVelmoraPDFLibraryCMap M;
  M.AddMapping(2, 0x41, Bytes{1});
  M.AddMapping(2, 0x41, Bytes{2});
  ASSERT_EQ(M.Sections().size(), 1u);
  EXPECT_EQ(M.Sections()[0]->Inputs().size(), 2u);
  EXPECT_EQ(M.GetMappingToWord(2, 0x41), 1);
}

TEST(CMapSections, TargetLengthMakesItsOwnSection) {
  TVelmoraPDFLibraryCMap M;
  M.AddMapping(2, 0x20AC, Bytes{0x80});
  M.AddMapping(2, 0x20AC, Bytes{0x01, 0x02});
  EXPECT_EQ(M.Sections().size(), 2u);
  EXPECT_EQ(M.GetMappingToWord(2, 0x20AC), 0x80);
  // An input size of 0 finds the mapping stored under 2, while 1 finds nothing.
  EXPECT_EQ(M.GetMappingToWord(0, 0x20AC), 0x80);
  EXPECT_EQ(M.GetMappingToWord(1, 0x20AC), 0);
  EXPECT_EQ(M.GetMappingToWideString(2, 0x20AC), u"\u0080");
}

TEST(CMapSections, InputsStaySortedAndLookupsFindThem) {
  TVelmoraPDFLibraryCMapSection S(2, 1);
  // The codes arrive unsorted, with 5 twice. The target of 300 is its low byte, 300 & 0xFF = 44.
  for (uint32_t Code : {300u, 5u, 6u, 5u}) S.AddMapping(Code, Bytes{static_cast<uint8_t>(Code & 0xFF)});
  EXPECT_EQ(S.Inputs(), (std::vector<uint32_t>{5, 5, 6, 300}));
  EXPECT_TRUE(S.ContainsCode(300));
  EXPECT_FALSE(S.ContainsCode(7));
  Bytes T;
  S.GetMappingToByteArray(7, T);
  EXPECT_TRUE(T.empty());
  EXPECT_EQ(S.GetMappingToWord(300), 300 & 0xFF);
}

TEST(CMapLookups, ByteArrayFallsBackToTheSpaceThenToTwoBytes) {
  TVelmoraPDFLibraryCMap M;
  M.AddMapping(2, 32, Bytes{0x20});
  M.AddMapping(2, 0x41, Bytes{0x41});
  Bytes T;
  // 0x4E00 has no mapping, so the target of code 32 answers. The call still returns true, so the
  // result does not tell a hit from this fallback.
  EXPECT_TRUE(M.GetMappingToByteArray(2, 0x4E00, T));
  EXPECT_EQ(T, Bytes{0x20});
  EXPECT_TRUE(M.GetMappingToByteArray(2, 0x41, T));
  EXPECT_EQ(T, Bytes{0x41});
  EXPECT_FALSE(M.GetMappingToByteArray(1, 0x41, T));
  TVelmoraPDFLibraryCMap Empty;
  EXPECT_TRUE(Empty.GetMappingToByteArray(2, 0x4E00, T));
  // With no space mapped either, the code itself comes back, high byte first.
  EXPECT_EQ(T, (Bytes{0x4E, 0x00}));
  EXPECT_FALSE(Empty.ContainsCode(2, 0x41));
}

TEST(CMapLookups, IdentityMapping) {
  TVelmoraPDFLibraryCMap M;
  M.SetIdentityMapping();
  Bytes T;
  EXPECT_FALSE(M.GetMappingToByteArray(1, 0x41, T));
  // The low 16 bits are kept: 0x12345 becomes 0x2345, the bytes 23 45.
  EXPECT_TRUE(M.GetMappingToByteArray(2, 0x12345, T));
  EXPECT_EQ(T, (Bytes{0x23, 0x45}));
  EXPECT_TRUE(M.ContainsCode(1, 7));
  std::array<uint16_t, 4> V;
  // After SetIdentityMapping the result is the code itself, 77, not the number of units that the
  // range lookups return.
  EXPECT_EQ(M.GetValue(77, V), 77);
  EXPECT_EQ(V[0], 77);
}

TEST(CMapLookups, ValueOfCharacterAndCIDRanges) {
  TVelmoraPDFLibraryCMap M;
  M.AddBFRange(1, 3, u"\xD835\xDC00");
  M.AddBFRange(10, 12, u"ff");
  M.AddBFRange(20, 30, std::u16string(2, u'\0'));
  M.AddBFRange(20, 30, u"abcdef");  // cut to four units
  std::array<uint16_t, 4> V;
  // Code 3 is two past the start, and the offset goes to the last unit: DC00 + 2 = DC02, with the
  // high surrogate unchanged.
  EXPECT_EQ(M.GetValue(3, V), 2);
  EXPECT_EQ(V[0], 0xD835);
  EXPECT_EQ(V[1], 0xDC02);
  EXPECT_EQ(M.GetValue(11, V), 2);
  EXPECT_EQ(V[0], u'f');
  EXPECT_EQ(V[1], u'g');
  EXPECT_EQ(M.GetValue(21, V), 4);  // the all-zero range does not answer
  // Cut to "abcd", the range adds 21 - 20 = 1 to its last unit, so d becomes e.
  EXPECT_EQ(V[3], u'e');
  EXPECT_EQ(M.GetValue(99, V), -1);

  TVelmoraPDFLibraryCMap C;
  C.SetCMapType(cmapGIDToCID);
  C.AddCIDRange(100, 200, 1000);
  C.AddBFRange(300, 300, u"x");
  EXPECT_EQ(C.GetValue(150, V), 1);
  EXPECT_EQ(V[0], 1050);
  EXPECT_EQ(C.GetValue(300, V), -1);
}

TEST(CMapStreams, SaveWritesDifferencesAndLoadRestores) {
  TVelmoraPDFLibraryCMap M;
  for (uint32_t Code : {5u, 6u, 300u}) M.AddMapping(2, Code, Bytes{static_cast<uint8_t>(Code)});
  M.AddMapping(1, 7, Bytes{1, 2, 3});
  TMemoryStream S;
  M.SaveToStream(S);
  // The section count comes first, in little-endian order. Each section then gives input size,
  // target length and number of codes, the codes as differences as wide as the input size (5, 1
  // and 300 - 6 = 294, or 0x126), and last the targets.
  const std::string Expected = std::string("\x02\0\0\0", 4) + std::string("\x02\0\0\0\x01\0\0\0\x03\0\0\0", 12) +
                               std::string("\x05\0\x01\0\x26\x01", 6) + std::string("\x05\x06\x2C", 3) +
                               std::string("\x01\0\0\0\x03\0\0\0\x01\0\0\0", 12) + "\x07" + "\x01\x02\x03";
  std::string Written(static_cast<size_t>(S.GetSize()), '\0');
  S.SetPosition(0);
  S.ReadBuffer(Written.data(), S.GetSize());
  EXPECT_EQ(Written, Expected);

  S.SetPosition(0);
  TVelmoraPDFLibraryCMap L;
  L.AddBFRange(1, 1, u"a");
  L.LoadFromStream(S);
  ASSERT_EQ(L.Sections().size(), 2u);
  EXPECT_TRUE(L.BFRanges().empty());
  EXPECT_EQ(L.Sections()[0]->Inputs(), (std::vector<uint32_t>{5, 6, 300}));
  EXPECT_EQ(L.GetMappingToWord(2, 300), 0x2C);
  // The three target bytes 01 02 03 pair up as 0102 and 0300, the odd one filled with a zero low
  // byte.
  EXPECT_EQ(L.GetMappingToWideString(1, 7), std::u16string(u"\u0102\u0300"));
}

TEST(CMapStreams, OversizedSectionHeadersAndShortStreams) {
  TMemoryStream S;
  // The header gives input size 5, target length 1 and a count of 0xFFFFFFFF with no data behind
  // it; the section is kept but stays empty.
  const std::string Data = std::string("\x01\0\0\0", 4) + std::string("\x05\0\0\0\x01\0\0\0\xFF\xFF\xFF\xFF", 12);
  S.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  S.SetPosition(0);
  TVelmoraPDFLibraryCMap M;
  M.LoadFromStream(S);
  ASSERT_EQ(M.Sections().size(), 1u);
  EXPECT_EQ(M.Sections()[0]->InputSize(), 5);
  EXPECT_TRUE(M.Sections()[0]->Inputs().empty());

  TMemoryStream Short;
  // Nine sections are announced, but the data ends 8 bytes into the first 12-byte header.
  const std::string Cut = std::string("\x09\0\0\0", 4) + std::string("\x02\0\0\0\x01\0\0\0", 8);
  Short.WriteBuffer(Cut.data(), static_cast<int64_t>(Cut.size()));
  Short.SetPosition(0);
  EXPECT_THROW(M.LoadFromStream(Short), EStreamError);
}

TEST(CMapRanges, SortByStartCode) {
  std::vector<TVelmoraPDFLibraryCMapRange> R(3);
  R[0].StartCode = 9;
  R[1].StartCode = 1;
  R[2].StartCode = 5;
  TVelmoraPDFLibraryCMap::Sort(R);
  EXPECT_EQ(R[0].StartCode, 1u);
  EXPECT_EQ(R[2].StartCode, 9u);
}

}  // namespace
