/*
 * Pins down how UTF-8, UTF-16 and UCS-2 text is turned into one another, down to how many bytes or
 * units a malformed sequence uses up. The three general converters take a source form, a target
 * form, a mark mode and an error policy, return whether the call succeeded, and put their text
 * into an out parameter. The shorter wrappers are checked against the same kinds of input. The out
 * strings are reused from call to call, so the expectations also show that earlier contents do not
 * linger.
 */
#include "syntax/text/UTFConverters.h"

#include <gtest/gtest.h>

#include "support/ByteList.h"

namespace {

// The stored units of a big-endian form, as bytes in memory order (low byte first).
std::string StoredBytes(const std::u16string& Units) {
  // A swapped mark is held as the unit 0xFFFE and comes out here as FE FF, so expected values can
  // be written in the byte order of big-endian text. Shifts and masks make the result independent
  // of the host's own byte order.
  std::string result;
  for (char16_t u : Units) {
    result.push_back(static_cast<char>(u & 0xFF));
    result.push_back(static_cast<char>(u >> 8));
  }
  return result;
}

struct DecodeCase {
  const char* name;
  std::string input;
  std::u16string replaced;  // UTF8ToWide
  // When skipping, a three-byte lead with a bad second byte is kept as the Latin-1 character of
  // its value if at least two bytes follow: E9 20 21 gives U+00E9, a space and an exclamation
  // mark. With just one byte after it, E9 20 leaves only the space.
  std::u16string skipped;   // UTF8ToWideSkipInvalid
  // Stricter than well-formed encoding: U+FFFD itself and the non-characters count as invalid,
  // while a zero byte and empty input are valid.
  bool valid;               // IsValidUTF8
};

TEST(DecodeUTF8Text, MalformedSequencesUnderEachPolicy) {
  // The number of U+FFFD shows how many bytes each error uses up. C0 AF gives two, one per byte;
  // ED A0 80 also gives two, because the lead takes A0 along and 80 then fails alone. Only one
  // leading mark is dropped, so a second one stays as text. The rows with a zero unit state their
  // length, as a plain literal would end at the zero.
  const DecodeCase cases[] = {
      {"mark dropped", Bytes({0xEF, 0xBB, 0xBF, 0x41}), u"A", u"A", true},
      {"second mark kept", Bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}), u"\uFEFF", u"\uFEFF", true},
      {"mark after text kept", Bytes({0x41, 0xEF, 0xBB, 0xBF}), u"A\uFEFF", u"A\uFEFF", true},
      {"C3 28 consumed together", Bytes({0x41, 0xC3, 0x28}), u"A\uFFFD", u"A", false},
      {"Latin-1 byte kept when skipping", Bytes({0x63, 0x61, 0x66, 0xE9, 0x20, 0x21}), u"caf\uFFFD!",
       u"caf\u00E9 !", false},
      {"three-byte lead near the end", Bytes({0x63, 0x61, 0x66, 0xE9, 0x20}), u"caf\uFFFD ", u"caf ", false},
      {"two-byte lead then letter", Bytes({0x41, 0xC3, 0x42}), u"A\uFFFD", u"A", false},
      {"two-byte lead at end", Bytes({0x41, 0xC3}), u"A\uFFFD", u"A", false},
      {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD", u"\u00ED", false},
      {"replacement character itself", Bytes({0xEF, 0xBF, 0xBD}), u"\uFFFD", u"", false},
      {"overlong two bytes", Bytes({0xC0, 0xAF}), u"\uFFFD\uFFFD", u"", false},
      {"overlong three bytes", Bytes({0xE0, 0x80, 0xAF}), u"\uFFFD\uFFFD", u"\u00E0", false},
      {"overlong four bytes", Bytes({0xF0, 0x80, 0x80, 0xAF}), u"\uFFFD\uFFFD\uFFFD", u"", false},
      {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD", u"", false},
      {"F5 lead", Bytes({0xF5, 0x41}), u"\uFFFDA", u"A", false},
      {"lone continuation", Bytes({0x80, 0x41}), u"\uFFFDA", u"A", false},
      {"third byte no continuation", Bytes({0xE2, 0x82, 0x41, 0x42}), u"\uFFFDB", u"B", false},
      {"four-byte lead, two follow", Bytes({0xF0, 0x9F, 0x98}), u"\uFFFD\uFFFD", u"", false},
      {"four-byte lead, one follows", Bytes({0xF0, 0x41}), u"\uFFFDA", u"A", false},
      {"fourth byte no continuation", Bytes({0xF0, 0x9F, 0x98, 0x41, 0x42}), u"\uFFFDB", u"B", false},
      {"non-character U+FFFE", Bytes({0xEF, 0xBF, 0xBE}), u"\uFFFD", u"", false},
      {"non-character U+FDD0", Bytes({0xEF, 0xB7, 0x90}), u"\uFFFD", u"", false},
      {"non-character U+1FFFF", Bytes({0xF0, 0x9F, 0xBF, 0xBF}), u"\uFFFD", u"", false},
      {"emoji", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600", u"\U0001F600", true},
      {"mixed", Bytes({0x7A, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), u"z\u00E9\u20AC", u"z\u00E9\u20AC", true},
      {"zero byte", Bytes({0x00, 0x41}), std::u16string(u"\0A", 2), std::u16string(u"\0A", 2), true},
      {"empty", "", u"", u"", true},
  };
  // The row name goes into each failure message, since the line number is the same for all rows.
  for (const auto& c : cases) {
    EXPECT_EQ(UTF8ToWide(c.input), c.replaced) << c.name;
    EXPECT_EQ(UTF8ToWideSkipInvalid(c.input), c.skipped) << c.name;
    EXPECT_EQ(IsValidUTF8(c.input), c.valid) << c.name;
  }
}

TEST(DecodeUTF8Text, StopPoliciesAndForms) {
  std::u16string out;
  const std::string broken = Bytes({0x41, 0x42, 0xC3, 0x28, 0x43});
  // Decoding fails at C3, the third byte. Clearing removes the decoded text but not the requested
  // mark, so a failed call with umWrite leaves U+FEFF rather than an empty string.
  EXPECT_FALSE(DecodeUTF8Text(broken, out, ueUTF8, ufUTF16LE, umWrite, epStopClear));
  EXPECT_EQ(out, u"\uFEFF");
  EXPECT_FALSE(DecodeUTF8Text(broken, out, ueUTF8, ufUTF16LE, umDrop, epStopClear));
  EXPECT_EQ(out, u"");
  // Keeping leaves what was decoded before the error, yet the result is still false: callers must
  // not take text in the out parameter as success.
  EXPECT_FALSE(DecodeUTF8Text(broken, out, ueUTF8, ufUTF16LE, umDrop, epStopKeep));
  EXPECT_EQ(out, u"AB");
  // Skipping counts as success. C3 takes 28 with it, so the text goes on at 43.
  EXPECT_TRUE(DecodeUTF8Text(broken, out, ueUTF8, ufUTF16LE, umDrop, epSkip));
  EXPECT_EQ(out, u"ABC");

  const std::string emoji = Bytes({0xF0, 0x9F, 0x98, 0x80});
  // UCS-2 has no surrogate pairs, so a code point above U+FFFF is an error in that form although
  // its UTF-8 is valid. Replacing gives one U+FFFD for the whole character, not one per half.
  EXPECT_FALSE(DecodeUTF8Text(emoji, out, ueUTF8, ufUCS2LE, umDrop, epStopClear));
  EXPECT_TRUE(DecodeUTF8Text(emoji, out, ueUTF8, ufUCS2LE, umDrop, epReplace));
  EXPECT_EQ(out, u"\uFFFD");
  EXPECT_TRUE(DecodeUTF8Text(emoji, out, ueUTF8, ufUTF16LE, umDrop, epStopClear));
  // 0x1F600 less 0x10000 is 0xF600; its upper bits give 0xD800 + 0x3D and its lower ten bits
  // 0xDC00 + 0x200.
  EXPECT_EQ(out, (std::u16string{0xD83D, 0xDE00}));
  EXPECT_TRUE(DecodeUTF8Text(emoji, out, ueUTF8, ufUTF16BE, umWrite, epStopClear));
  EXPECT_EQ(StoredBytes(out), Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}));

  const std::string marked = Bytes({0xEF, 0xBB, 0xBF, 0x41});
  // umKeep passes on the mark found in the input, and umWrite does not double one that is already
  // there.
  EXPECT_TRUE(DecodeUTF8Text(marked, out, ueUTF8, ufUTF16LE, umKeep, epStopClear));
  EXPECT_EQ(out, u"\uFEFFA");
  EXPECT_TRUE(DecodeUTF8Text(marked, out, ueUTF8, ufUTF16LE, umWrite, epStopClear));
  EXPECT_EQ(out, u"\uFEFFA");

  EXPECT_TRUE(DecodeUTF8Text("", out, ueUTF8, ufUTF16LE, umWrite, epStopClear));
  EXPECT_EQ(out, u"\uFEFF");
  // A form that is not accepted fails even under epReplace, which covers bad text only. With
  // ufNone the out string is emptied as well.
  EXPECT_FALSE(DecodeUTF8Text("A", out, ueUTF8, ufNone, umDrop, epReplace));
  EXPECT_EQ(out, u"");
  EXPECT_FALSE(DecodeUTF8Text("A", out, 1, ufUTF16LE, umDrop, epReplace));
  EXPECT_FALSE(DecodeUTF8Text("A", out, ueUTF8, 5, umDrop, epReplace));
}

TEST(RecodeUTF16Text, PairsSurrogatesAndMarks) {
  std::u16string out;
  // The input mark is not carried over as text beside the written one, so a single mark comes out,
  // in the target's byte order.
  EXPECT_TRUE(RecodeUTF16Text(u"\uFEFFA", out, ufUTF16LE, ufUTF16BE, umWrite, epReplace));
  EXPECT_EQ(StoredBytes(out), Bytes({0xFE, 0xFF, 0x00, 0x41}));

  // Byte-swapped input read as big-endian.
  const std::u16string bigEndian{0x3DD8, 0x00DE, 0x4100};
  // Swapped back, the units are 0xD83D, 0xDE00 and 0x0041, so the surrogates are paired after the
  // byte order is undone.
  EXPECT_TRUE(RecodeUTF16Text(bigEndian, out, ufUTF16BE, ufUTF16LE, umDrop, epStopClear));
  EXPECT_EQ(out, u"\U0001F600A");
  // Read as UCS-2, the first unit is already an error, so epStopKeep has nothing to keep.
  EXPECT_FALSE(RecodeUTF16Text(bigEndian, out, ufUCS2BE, ufUTF16LE, umDrop, epStopKeep));
  EXPECT_EQ(out, u"");

  // A leading 0xFFFE is not taken as a sign of swapped input: the stated form holds, and the unit
  // is replaced like other non-characters.
  const std::pair<std::u16string, std::u16string> replaced[] = {
      {std::u16string{u'a', 0xD800, u'b'}, u"a\uFFFD"},        // high surrogate takes the next unit along
      {std::u16string{u'a', 0xDC00, u'b'}, u"a\uFFFDb"},       // lone low surrogate
      {std::u16string{u'a', 0xD800}, u"a\uFFFD"},              // high surrogate at the end
      {std::u16string{0xD800, 0xD800, 0xDC00}, u"\uFFFD\uFFFD"},  // high then high: both units consumed
      {std::u16string{0xFFFE, u'x'}, u"\uFFFDx"},
  };
  for (const auto& [input, expected] : replaced) {
    EXPECT_TRUE(RecodeUTF16Text(input, out, ufUTF16LE, ufUTF16LE, umDrop, epReplace));
    EXPECT_EQ(out, expected);
  }
  // A UCS-2 source treats the two halves of a pair as separate errors, hence two replacements
  // where UTF-16 would read one character.
  EXPECT_TRUE(RecodeUTF16Text(u"\U0001F600", out, ufUCS2LE, ufUTF16LE, umDrop, epReplace));
  EXPECT_EQ(out, u"\uFFFD\uFFFD");
  EXPECT_FALSE(RecodeUTF16Text(u"a", out, ufUTF16LE, ufNone, umDrop, epReplace));
}

TEST(EncodeUTF8Text, MarksAndInvalidUnits) {
  std::string out;
  EXPECT_TRUE(EncodeUTF8Text(u"", out, ufUTF16LE, ueUTF8, umWrite, epStopClear));
  EXPECT_EQ(out, Bytes({0xEF, 0xBB, 0xBF}));
  EXPECT_TRUE(EncodeUTF8Text(u"\uFEFFz", out, ufUTF16LE, ueUTF8, umWrite, epStopClear));
  EXPECT_EQ(out, Bytes({0xEF, 0xBB, 0xBF, 0x7A}));
  // As in decoding, epStopClear drops the text already encoded, here the letter a, but leaves the
  // requested mark.
  EXPECT_FALSE(EncodeUTF8Text(std::u16string{u'a', 0xDC00}, out, ufUTF16LE, ueUTF8, umWrite, epStopClear));
  EXPECT_EQ(out, Bytes({0xEF, 0xBB, 0xBF}));
  EXPECT_FALSE(EncodeUTF8Text(u"a", out, ufUTF16LE, 1, umDrop, epReplace));
  EXPECT_EQ(out, "");

  EXPECT_EQ(WideToUTF8(std::u16string{u'a', 0xD800, u'b'}), Bytes({0x61, 0xEF, 0xBF, 0xBD}));
  // The leading mark is dropped, and the four characters after it cover the encoded lengths of one
  // to four bytes.
  EXPECT_EQ(WideToUTF8(u"\uFEFFa\u00E9\u20AC\U0001F600"),
            Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}));
  // The two leading units are a length marker, not text: 0xE702 followed by 0xF800 states a length
  // of 2, so c is cut off.
  EXPECT_EQ(WideToUTF8(std::u16string{0xE702, 0xF800, u'a', u'b', u'c'}), "ab");
}

TEST(UTF8RoundTrip, EveryValidCodePointSurvives) {
  std::u16string text;
  // Below 0x800 each code point is taken, above it every 97th, which keeps the text small while
  // still reaching the three-byte and four-byte ranges.
  for (char32_t cp = 1; cp <= 0x10FFFF; cp += (cp < 0x800 ? 1 : 97)) {
    // Values that a strict conversion rejects are left out, along with the mark. Masking with
    // 0xFFFE catches the last two code points of every plane, such as 0x1FFFF.
    const bool invalid = (cp >= 0xD800 && cp <= 0xDFFF) || (cp & 0xFFFE) == 0xFFFE ||
                         (cp >= 0xFDD0 && cp <= 0xFDEF) || cp == 0xFFFD || cp == 0xFEFF;
    if (invalid) continue;
    if (cp < 0x10000) {
      text.push_back(static_cast<char16_t>(cp));
    } else {
      // Subtracting 0x10000 leaves at most 20 bits, ten for each surrogate.
      text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  const std::string utf8 = WideToUTF8(text);
  EXPECT_TRUE(IsValidUTF8(utf8));
  EXPECT_EQ(UTF8ToWide(utf8), text);
}

TEST(UTF16BEOrUTF8ToWide, ChoosesByTheMark) {
  EXPECT_EQ(UTF16BEOrUTF8ToWide(Bytes({0xFE, 0xFF, 0x00, 0x41})), u"A");
  // A lone last byte is taken as the high byte of a unit whose low byte is zero: 42 becomes
  // U+4200.
  EXPECT_EQ(UTF16BEOrUTF8ToWide(Bytes({0xFE, 0xFF, 0x00, 0x41, 0x42})), u"A\u4200");
  EXPECT_EQ(UTF16BEOrUTF8ToWide(Bytes({0xFE, 0xFF, 0xD8, 0x00})), u"\uFFFD");
  EXPECT_EQ(UTF16BEOrUTF8ToWide(Bytes({0xFE, 0xFF})), u"");
  // One byte FE is too short for a mark, so it is read as UTF-8, where it is invalid.
  EXPECT_EQ(UTF16BEOrUTF8ToWide(Bytes({0xFE})), u"\uFFFD");
  EXPECT_EQ(UTF16BEOrUTF8ToWide(Bytes({0xC3, 0xA9})), u"\u00E9");
}

TEST(StripWideLengthMarker, CutsToTheStatedLength) {
  // A stated length beyond the text is capped: 9 with two letters gives both. The second unit adds
  // to the length too, as 0xF801 keeps a letter that 0xF800 cuts. Without a complete marker the
  // text comes back unchanged.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {std::u16string{0xE703, 0xF800, u'a', u'b', u'c', u'd'}, u"abc"},
      {std::u16string{0xE709, 0xF800, u'a', u'b'}, u"ab"},
      {std::u16string{0xE700, 0xF801, u'a'}, u"a"},
      {std::u16string{0xE700, 0xF800, u'a'}, u""},
      {std::u16string{0xE703, 0xF700, u'a'}, std::u16string{0xE703, 0xF700, u'a'}},
      {std::u16string{0xE703}, std::u16string{0xE703}},
      {u"", u""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(StripWideLengthMarker(input), expected);
}

}  // namespace
