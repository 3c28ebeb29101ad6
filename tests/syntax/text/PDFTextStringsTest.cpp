/*
 * Verifies conversion between UTF-16 text and PDF text strings, which hold either PDFDocEncoding
 * bytes or UTF-16 behind a byte order mark. The lookup table and its reverse are tested first,
 * since the expected conversions follow from them; then come encoding, decoding, round trips and
 * the lossy single-byte conversions.
 */
#include "syntax/text/PDFTextStrings.h"

#include <gtest/gtest.h>

#include "support/ByteList.h"

#include <thread>
#include <vector>

namespace {

TEST(PDFDocToUnicode, CodesThatDifferFromLatin1) {
  // Codes 127, 159 and 173 have no character and decode to U+FFFD. Codes 22 and 23 share U+0017.
  const std::pair<int, char16_t> cases[] = {
      {22, 0x0017},  {23, 0x0017},  {24, 0x02D8},  {31, 0x02DC},  {127, 0xFFFD}, {128, 0x2022},
      {140, 0x201E}, {146, 0x2122}, {147, 0xFB01}, {149, 0x0141}, {158, 0x017E}, {159, 0xFFFD},
      {160, 0x20AC}, {173, 0xFFFD}, {0, 0x0000},   {65, 0x0041},  {161, 0x00A1}, {255, 0x00FF},
  };
  const auto& table = PDFDocToUnicode();
  for (const auto& [code, ch] : cases) EXPECT_EQ(table[code], ch) << code;
}

TEST(PDFDocToUnicode, BuiltOnceUnderConcurrentFirstUse) {
  std::vector<std::thread> threads;
  // Each thread writes its own element, so no lock is needed, and the joins make the results
  // visible before they are compared.
  std::vector<const void*> seen(4);
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &PDFDocToUnicode(); });
  for (auto& t : threads) t.join();
  // Another explicit build must leave the table at the same address, because callers may hold
  // references to it.
  BuildPDFDocTable();
  for (const void* p : seen) EXPECT_EQ(p, &PDFDocToUnicode());
}

TEST(UnicodeToPDFDocCode, ReverseLookup) {
  // Shared characters need one fixed answer: U+0017 gives 23, and U+FFFD gives 127. A code point
  // equal to a remapped byte is not encodable, so U+0080 returns -1 because byte 128 is the
  // bullet.
  const std::pair<char16_t, int32_t> cases[] = {
      {u'A', 65},    {0x00E9, 233}, {0x20AC, 160}, {0xFFFD, 127}, {0x2022, 128}, {0x0141, 149},
      {0x017E, 158}, {0x0017, 23},  {0x0016, -1},  {0x0018, -1},  {0x00AD, -1},  {0x007F, -1},
      {0x0080, -1},  {0x4E2D, -1},  {0x02D8, 24},  {0x0000, 0},
  };
  for (const auto& [ch, code] : cases) EXPECT_EQ(UnicodeToPDFDocCode(ch), code) << int(ch);
}

TEST(UnicodeToPDFDocCode, EveryByteRoundTripsExceptTheUnmappedOnes) {
  const auto& table = PDFDocToUnicode();
  for (int code = 0; code < 256; ++code) {
    const int32_t back = UnicodeToPDFDocCode(table[code]);
    // Byte 22 comes back as 23, while 159 and 173 come back as 127.
    if (code == 22 || code == 159 || code == 173)
      EXPECT_NE(back, code) << code;  // their characters belong to a lower byte
    else
      EXPECT_EQ(back, code) << code;
  }
}

TEST(WideToPDFTextString, PDFDocEncodingWhenEveryCharacterFits) {
  // One character outside PDFDocEncoding switches the whole string to big-endian UTF-16. U+1F600
  // less 0x10000 is 0xF600, which splits into D83D and DE00. An unpaired high surrogate swallows
  // the unit after it, while an unpaired low one does not. A mark already leading the text is not
  // doubled.
  const std::pair<std::u16string, std::string> cases[] = {
      {u"Hello", "Hello"},
      {u"\u00E9", Bytes({233})},
      {u"\u20AC", Bytes({160})},
      {u"\uFFFD", Bytes({127})},
      {u"\u2022\u0141", Bytes({128, 149})},
      {u"\u4E2D", Bytes({0xFE, 0xFF, 0x4E, 0x2D})},
      {u"a\u4E2D", Bytes({0xFE, 0xFF, 0x00, 0x61, 0x4E, 0x2D})},
      {u"\U0001F600", Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00})},
      {std::u16string{0xD800, u'x'}, Bytes({0xFE, 0xFF, 0xFF, 0xFD})},
      {std::u16string{0xDC00, u'x'}, Bytes({0xFE, 0xFF, 0xFF, 0xFD, 0x00, 0x78})},
      {u"\uFEFF\u4E2D", Bytes({0xFE, 0xFF, 0x4E, 0x2D})},
      {std::u16string{0xE701, 0xF800, u'a', u'b'}, "a"},
      {u"", ""},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(WideToPDFTextString(text), bytes);
  EXPECT_EQ(WideToPDFTextString(u"A", true), Bytes({0xFE, 0xFF, 0x00, 0x41}));
  // Forcing UTF-16 adds no mark to empty text.
  EXPECT_EQ(WideToPDFTextString(u"", true), "");
}

TEST(PDFTextStringToWide, ByMarkOrPDFDocEncoding) {
  // The byte orders differ on damaged input: an odd last byte becomes the high half of a unit in
  // big-endian text, 42 giving U+4200, but is dropped in little-endian text. A lone surrogate
  // becomes U+FFFD in the former and passes through in the latter.
  const std::pair<std::string, std::u16string> cases[] = {
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), u"A"},
      {Bytes({0xFE, 0xFF, 0x00, 0x41, 0x42}), u"A\u4200"},
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), u"A"},
      {Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), u"A"},
      {Bytes({0xFF, 0xFE, 0x00, 0xD8}), std::u16string{0xD800}},
      {Bytes({128}), u"\u2022"},
      {Bytes({0xFE, 0xFF, 0xD8, 0x00}), u"\uFFFD"},
      {Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}), u"\U0001F600"},
      {Bytes({0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x41}), u"\uFEFFA"},
      {Bytes({0xFE}), u"\u00FE"},
      {Bytes({30}), u"\u02DA"},
      {Bytes({0x41, 22, 160, 173}), u"A\u0017\u20AC\uFFFD"},
      {"", u""},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(PDFTextStringToWide(bytes), text);
  EXPECT_EQ(PDFTextStringToUTF8(Bytes({0xFE, 0xFF, 0x00, 0xE9})), Bytes({0xC3, 0xA9}));
  EXPECT_EQ(PDFTextStringToUTF8(Bytes({160})), Bytes({0xE2, 0x82, 0xAC}));
}

TEST(PDFTextString, RoundTrips) {
  // The samples cover both encodings, and the comparison holds whichever one the encoder picks.
  for (const std::u16string text : {u"Title", u"Gr\u00FC\u00DFe \u2013 \u20AC5", u"\u65E5\u672C\u8A9E",
                                    u"\U0001F600 ok", u"\u0141\u00F3d\u017A"})
    EXPECT_EQ(PDFTextStringToWide(WideToPDFTextString(text)), text);
}

TEST(ByteConversions, DocEncodingASCIIAndLatin1) {
  // Each conversion treats misfits differently: PDFDocEncoding writes a question mark, ASCII
  // decoding gives U+FFFD from byte 127 upwards, and Latin-1 drops the character, so its output
  // can be shorter than the input.
  EXPECT_EQ(WideToPDFDocEncoding(u"\u4E2D"), "?");
  EXPECT_EQ(WideToPDFDocEncoding(u"a\u20AC\u4E2Db"), Bytes({0x61, 160, 0x3F, 0x62}));
  EXPECT_EQ(ASCIIBytesToWide(Bytes({200})), u"\uFFFD");
  EXPECT_EQ(ASCIIBytesToWide(Bytes({0x41, 126, 127})), u"A~\uFFFD");
  EXPECT_EQ(WideToLatin1Bytes(u"a\u0141b\u00FF"), Bytes({0x61, 0x62, 0xFF}));
  EXPECT_EQ(WideToPDFDocEncoding(u""), "");
  EXPECT_EQ(ASCIIBytesToWide(""), u"");
}

}  // namespace
