/*
 * Pins the observable behaviour of the byte and wide string helpers through literal inputs and
 * expected outputs. Most tests walk a local table, pass each row to the function under test and
 * stream the input text or number into the failure message, so a broken row can be identified
 * without a debugger. String positions and field numbers count from 1 throughout, and position
 * searches return 0 for no match. The tests share no fixture; the process locale is the one piece
 * of global state touched, and the test that changes it sets it back.
 */
#include "syntax/text/ByteStringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/EConvertError.h"

namespace {

// The position is the 1-based index of the first character left unread, so it equals the length
// plus one when everything was consumed: "12" gives 3, while "7abc" stops at 2.
struct DecimalCase {
  const char* text;
  double value;
  int32_t position;
};

TEST(ParseDecimal, ReadsTolerantlyAndReportsWhereItStopped) {
  // Repeated minus signs collapse into one negation, but a plus sign stops the parse at once with
  // value 0 and position 1. An exponent is not read either: "1e5" yields 1 and stops at the e.
  const DecimalCase cases[] = {
      {"  -12.50", -12.5, 9}, {"--3", -3, 4},    {"+3", 0, 1},      {".5", 0.5, 3},
      {"", 0, 1},             {"7abc", 7, 2},    {"1.25x", 1.25, 5}, {"12", 12, 3},
      {"3.", 3, 3},           {"1e5", 1, 2},     {"  ", 0, 3},      {"-0.001", -0.001, 7},
  };
  for (const auto& c : cases) {
    // Starting from -99 shows that the output is written even when no digit is found, as with ""
    // and "  ", which must both store 0.
    double value = -99;
    EXPECT_EQ(ParseDecimalPos(c.text, value), c.position) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_DOUBLE_EQ(ParseDecimal(c.text), c.value) << c.text;
  }
}

TEST(ParseDecimal, LongFractionStaysFinite) {
  // Gathering 400 digits into one double before scaling would pass the double range of about
  // 1.8e308 and end in infinity or NaN, so digits past the useful precision must not break the
  // result.
  const std::string text = "0." + std::string(400, '3');
  const double value = ParseDecimal(text);
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_NEAR(value, 1.0 / 3.0, 1e-15);
}

TEST(ParseExponentNumber, UpperCaseEOnlyWithSinglePrecisionPower) {
  EXPECT_DOUBLE_EQ(ParseExponentNumber("1.5E3"), 1500);
  // Without an upper-case E the result is 0, not the mantissa; plain "12" below gives 0 for the
  // same reason. A bare trailing E counts as power zero, so "4E" is 4.
  EXPECT_DOUBLE_EQ(ParseExponentNumber("2e3"), 0);
  EXPECT_DOUBLE_EQ(ParseExponentNumber("4E"), 4);
  EXPECT_DOUBLE_EQ(ParseExponentNumber("12"), 0);
  EXPECT_DOUBLE_EQ(ParseExponentNumber("-2E2"), -200);
  // The power of ten is held as a float and then widened, which shifts the value to about
  // 9.99999974737875E-6. Computing it in double precision would fail here, since EXPECT_DOUBLE_EQ
  // tolerates only 4 units in the last place.
  EXPECT_DOUBLE_EQ(ParseExponentNumber("1E-5"), static_cast<double>(1e-5f));
  EXPECT_NEAR(ParseExponentNumber("1E-5"), 9.99999974737875E-6, 1e-20);
}

TEST(IsNumericString, Table) {
  // Empty text counts as numeric, so callers needing a value must test for emptiness themselves. A
  // sign is accepted only in front, one decimal point at most, and blanks, tabs and newlines
  // around the number are ignored.
  const std::pair<const char*, bool> cases[] = {
      {"-1.5", true}, {"1-5", false}, {"1.2.3", false}, {" 12 ", true},
      {"", true},     {"--1", false}, {"1a", false},    {"\t.5\n", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsNumericString(text), expected) << text;
}

struct FormatCase {
  double value;
  int32_t decimals;
  const char* text;
};

TEST(FormatPDFNumber, RoundsHalvesToEvenAndTrimsZeros) {
  // Scaling explains the ties: 0.00025 with 4 decimals becomes 2.5 and rounds to the even 2,
  // giving 0.0002, while -12.75 with 1 decimal becomes -127.5 and rounds to -128, giving -12.8. A
  // negative that rounds to zero loses its sign, and a negative decimal count still keeps the
  // whole units, so -7 with -3 stays -7.
  const FormatCase cases[] = {
      {1.5, 4, "1.5"},          {0.25, 4, "0.25"},         {-0.25, 4, "-0.25"},     {3, 4, "3"},
      {612.00004, 4, "612"},    {0.00005, 4, "0"},         {0.00025, 4, "0.0002"},  {0.00125, 4, "0.0012"},
      {-0.00004, 4, "0"},       {1234567.5, 4, "1234567.5"}, {0.1, 4, "0.1"},       {2.5, 0, "2"},
      {3.5, 0, "4"},            {-2.5, 0, "-2"},           {-0.0025, 4, "-0.0025"}, {-12.75, 1, "-12.8"},
      {100, 2, "100"},          {-0.5, 0, "0"},            {0.001, 2, "0"},         {-1, 4, "-1"},
      {1e15, 2, "1000000000000000"},                  {-7, -3, "-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPDFNumber(c.value, c.decimals), c.text) << c.value;
}

// NaN and the infinities have no PDF number syntax, so they become a plain 0, without a sign even
// for negative infinity.
TEST(FormatPDFNumber, NonFiniteValuesWriteZero) {
  EXPECT_EQ(FormatPDFNumber(std::numeric_limits<double>::quiet_NaN(), 4), "0");
  EXPECT_EQ(FormatPDFNumber(std::numeric_limits<double>::infinity(), 4), "0");
  EXPECT_EQ(FormatPDFNumber(-std::numeric_limits<double>::infinity(), 0), "0");
}

TEST(FormatPDFNumber, IgnoresTheProcessLocale) {
  // setlocale returns null and changes nothing if the German locale is not installed; the
  // expectations hold in either case. Where it is installed, its decimal comma would turn 1.5 into
  // "1,5" in any helper built on locale-aware C functions.
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(FormatPDFNumber(1.5, 4), "1.5");
  EXPECT_EQ(FloatToStrA(1.5), "1.5");
  EXPECT_DOUBLE_EQ(StrToFloatA("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(ParseDecimal("1.5"), 1.5);
  // The locale belongs to the whole process, so leaving it changed would leak into tests that run
  // later.
  std::setlocale(LC_ALL, "C");
  (void)german;
}

TEST(ZeroPadding, Table) {
  EXPECT_EQ(IntToZeroPaddedStr(7, 3), "007");
  // Negative integers are clamped to zero before padding, whereas FormatZeroPaddedNumber keeps the
  // sign and puts the zeros after it. Its width counts sign and point: -1.5 at width 5 becomes
  // "-01.5". Widths are minimums and never cut digits.
  EXPECT_EQ(IntToZeroPaddedStr(-7, 3), "000");
  EXPECT_EQ(IntToZeroPaddedStr(1234, 3), "1234");
  EXPECT_EQ(FormatZeroPaddedNumber(1.5, 5, 4), "001.5");
  EXPECT_EQ(FormatZeroPaddedNumber(-1.5, 5, 4), "-01.5");
  EXPECT_EQ(FormatZeroPaddedNumber(12345, 3, 4), "12345");
}

TEST(IntegerText, DecimalAndHexadecimal) {
  EXPECT_EQ(IntToStrA(0), "0");
  EXPECT_EQ(IntToStrA(-42), "-42");
  // The lowest 64-bit value has no positive counterpart in int64_t, so formatting by negating
  // first would overflow.
  EXPECT_EQ(Int64ToStrA(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(IntToHexA(255, 4), "00FF");
  EXPECT_EQ(IntToHexA(0xABCDE, 2), "ABCDE");
  EXPECT_EQ(IntToHexA(0, 0), "0");
}

// One text is checked against both integer widths. A value is ignored when its valid flag is
// false, because the default is expected instead.
struct IntCase {
  const char* text;
  bool valid32;
  int32_t value32;
  bool valid64;
  int64_t value64;
};

TEST(StrToIntDefA, FollowsThePlatformIntegerSyntax) {
  // Leading spaces are skipped, but trailing spaces and tabs anywhere make the text invalid.
  // Hexadecimal may start with $, x or 0x in either case, after an optional sign. Hex digits are
  // range-checked like decimal ones: "$FFFFFFFF" fails in 32 bits instead of wrapping to -1.
  const IntCase cases[] = {
      {"42", true, 42, true, 42},
      {"  42", true, 42, true, 42},
      {"-42", true, -42, true, -42},
      {"+42", true, 42, true, 42},
      {"$1F", true, 31, true, 31},
      {"x1f", true, 31, true, 31},
      {"X10", true, 16, true, 16},
      {"0x10", true, 16, true, 16},
      {"0X10", true, 16, true, 16},
      {"-$10", true, -16, true, -16},
      {"007", true, 7, true, 7},
      {"2147483647", true, 2147483647, true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min(), true, -2147483648LL},
      {"2147483648", false, 0, true, 2147483648LL},
      {"$FFFFFFFF", false, 0, true, 0xFFFFFFFFLL},
      {"9223372036854775807", false, 0, true, std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", false, 0, true, std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", false, 0, false, 0},
      {"99999999999999999999999", false, 0, false, 0},
      {"", false, 0, false, 0},
      {"   ", false, 0, false, 0},
      {"-", false, 0, false, 0},
      {"$", false, 0, false, 0},
      {"0x", false, 0, false, 0},
      {"42 ", false, 0, false, 0},
      {"\t42", false, 0, false, 0},
      {"4 2", false, 0, false, 0},
      {"1.0", false, 0, false, 0},
      {"--1", false, 0, false, 0},
      {"12abc", false, 0, false, 0},
      {"0x1G", false, 0, false, 0},
      {"1e3", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    // No row holds -777, so a returned default cannot be mistaken for a parsed number, as a
    // default of 0 could be.
    EXPECT_EQ(StrToIntDefA(c.text, -777), c.valid32 ? c.value32 : -777) << c.text;
    EXPECT_EQ(StrToInt64DefA(c.text, -777), c.valid64 ? c.value64 : -777) << c.text;
  }
  // The explicit length keeps the zero byte inside the string. It must count as trailing garbage;
  // a parser stopping at the first zero byte would return 1.
  EXPECT_EQ(StrToIntDefA(std::string("1\0", 2), -1), -1);
}

TEST(StrToIntA, RaisesTheConversionErrorOnInvalidText) {
  EXPECT_EQ(StrToIntA(" -17"), -17);
  EXPECT_THROW(StrToIntA("abc"), EConvertError);
  // This is 2 to the power 32, whose low 32 bits are all zero, so plain truncation would return 0
  // instead of raising the error.
  EXPECT_THROW(StrToIntA("4294967296"), EConvertError);
  EXPECT_THROW(StrToIntA(""), EEngineError);
}

TEST(FloatText, RoundTripsAndRejectsGarbage) {
  const std::pair<const char*, double> valid[] = {
      {"1.5", 1.5}, {" -2.25 ", -2.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1.5E-2", 0.015},
  };
  for (const auto& [text, value] : valid) EXPECT_DOUBLE_EQ(StrToFloatA(text), value) << text;
  // "nan", "inf" and "0x10" are valid input for the C function strtod, so a parser built on it
  // needs its own syntax check to refuse them.
  for (const char* text : {"", "abc", "1,5", "1.5.2", "1e", "nan", "inf", "0x10", "1 2", "-"})
    EXPECT_THROW(StrToFloatA(text), EConvertError) << text;
  // Overflow raises the error, while underflow quietly becomes 0.
  EXPECT_THROW(StrToFloatA("1e999"), EConvertError);
  EXPECT_EQ(StrToFloatA("1e-999"), 0);

  for (double v : {0.0, 1.0, -2.5, 0.1, 1234567.891, 1e20, 1e-7, 3.14159265358979})
    EXPECT_DOUBLE_EQ(StrToFloatA(FloatToStrA(v)), v) << FloatToStrA(v);
  EXPECT_EQ(FloatToStrA(0.5), "0.5");
  EXPECT_EQ(FloatToStrA(100), "100");
  // Telling these apart takes eight significant digits; the six-digit default of printf's %g would
  // print both as 1.
  EXPECT_NE(FloatToStrA(1.0), FloatToStrA(1.0000001));
}

TEST(FormatFloatA, DigitPatterns) {
  // A 0 forces a digit and a # shows one only when needed. Ties go away from zero here, so 2.5
  // becomes 3 where FormatPDFNumber gives 2. The double nearest 1.005 lies slightly below it, yet
  // 1.01 is expected, so rounding must work on the decimal reading of the value.
  const std::tuple<const char*, double, const char*> cases[] = {
      {"00", 5, "05"},       {"00", 12, "12"},       {"00", 123, "123"},  {"0", 2.5, "3"},
      {"0", -2.5, "-3"},     {"0.00", 1.005, "1.01"}, {"0.##", 1.5, "1.5"}, {"0.##", 2, "2"},
      {"#.##", 0.5, ".5"},   {"0", -0.4, "0"},       {"0.0", 9.96, "10.0"}, {"0 pt", 7, "7 pt"},
  };
  for (const auto& [pattern, value, text] : cases) EXPECT_EQ(FormatFloatA(pattern, value), text) << pattern;
}

TEST(FormatDateTimeA, DatePatternsAndMinutesAfterHours) {
  // 2024-02-29 13:05:09 counted from 1899-12-30.
  const double stamp = 45351.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;
  // The letter m means month here but minutes right after an hour field, as in the next pattern;
  // nn always means minutes. Single letters drop the leading zero, and quoted text is copied
  // literally.
  EXPECT_EQ(FormatDateTimeA("yyyymmdd", stamp), "20240229");
  EXPECT_EQ(FormatDateTimeA("hhmmss", stamp), "130509");
  EXPECT_EQ(FormatDateTimeA("hh:nn:ss", stamp), "13:05:09");
  EXPECT_EQ(FormatDateTimeA("d.m.yy 'at' h", stamp), "29.2.24 at 13");
  EXPECT_EQ(FormatDateTimeA("yyyy-mm-dd", 0), "1899-12-30");
  EXPECT_EQ(FormatDateTimeA("yyyymmdd", -693593.0), "00010101");
  EXPECT_THROW(FormatDateTimeA("yyyy", std::numeric_limits<double>::quiet_NaN()), EConvertError);
  // A finite day count can also be refused: 1e12 days lies billions of years beyond a four-digit
  // year.
  EXPECT_THROW(FormatDateTimeA("yyyy", 1e12), EConvertError);
}

TEST(NumberHelpers, SameDoubleNaNAndTF) {
  EXPECT_TRUE(SameDouble(1.0, 1.0 + 1e-13));
  // A tolerance scaled only by the operands would shrink to nothing near zero, so this pair needs
  // an absolute margin.
  EXPECT_TRUE(SameDouble(0.0, 1e-13));
  EXPECT_FALSE(SameDouble(1.0, 1.0001));
  EXPECT_TRUE(IsNaNSingle(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(IsNaNSingle(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(IsNaNSingle(1.0f));
  EXPECT_EQ(BoolToTF(true), "T");
  EXPECT_EQ(BoolToTF(false), "F");
  EXPECT_TRUE(TFToBool("T"));
  EXPECT_FALSE(TFToBool("t"));
  EXPECT_FALSE(TFToBool("TRUE"));
}

TEST(UInt128Mod, LongDivisionOverTheWords) {
  EXPECT_EQ(UInt128Mod({0, 0, 1, 0}, 3), 1u);
  EXPECT_EQ(UInt128Mod(0, 1, 3), 1u);
  EXPECT_EQ(UInt128Mod({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 0xFFFFFFFF), 0u);
  // The low half comes first. With the halves swapped the remainder would be 848 instead of 3.
  EXPECT_EQ(UInt128Mod(1000003, 0, 1000), 3u);
  EXPECT_EQ(UInt128Mod(0, 0x8000000000000000ULL, 1000000007u), 639816142u);  // 2^127
  EXPECT_THROW(UInt128Mod(5, 0, 0), EEngineError);
}

TEST(ByteStrings, PositionCopyTrimAffixes) {
  EXPECT_EQ(PosA("b", "abcb"), 2);
  // An empty search text is not found in the byte version, while WidePos returns the length plus
  // one for it.
  EXPECT_EQ(PosA("", "abc"), 0);
  EXPECT_EQ(PosA("x", "abc"), 0);
  EXPECT_EQ(PosA(std::string("\0b", 2), std::string("a\0b", 3)), 2);
  EXPECT_EQ(CopyA("abcdef", 2, 3), "bcd");
  EXPECT_EQ(CopyA("abcdef", 5, 100), "ef");
  EXPECT_EQ(CopyA("abcdef", 7, 1), "");
  EXPECT_EQ(CopyA("abcdef", 1, 0), "");
  EXPECT_EQ(CopyA("abcdef", 1, -5), "");
  // Start 0 is the slot before the first character and uses up one of the three counted, leaving
  // "ab".
  EXPECT_EQ(CopyA("abcdef", 0, 3), "ab");
  // Adding this count to the start would overflow a signed 64-bit integer, so the count has to be
  // limited to what remains.
  EXPECT_EQ(CopyA("abcdef", 3, std::numeric_limits<int64_t>::max()), "cdef");
  EXPECT_EQ(TrimA(std::string("\0 \tab c\r\n", 9)), "ab c");
  EXPECT_EQ(TrimA("  "), "");
  EXPECT_TRUE(StartsWithA("abc", ""));
  EXPECT_TRUE(StartsWithA("abc", "ab"));
  EXPECT_FALSE(StartsWithA("ab", "abc"));
  EXPECT_TRUE(EndsWithA("abc", "bc"));
  EXPECT_FALSE(EndsWithA("abc", "Bc"));
  EXPECT_FALSE(EndsWithA("c", "abc"));
}

TEST(ByteStrings, CaseMappingTouchesAsciiLettersOnly) {
  // In Latin-1, E9 and C9 are the two cases of one letter; they must stay untouched because these
  // strings may carry arbitrary bytes.
  const std::string high = "\x80\xE9\xFF\xC9";
  EXPECT_EQ(UpperCaseA("aZ/ob" + high), "AZ/OB" + high);
  EXPECT_EQ(LowerCaseA("Az[OB" + high), "az[ob" + high);
}

TEST(StringReplaceA, ReplacesLeftToRightWithoutRescanning) {
  // Searching resumes after the inserted text, which is why replacing "a" with "aa" ends. An empty
  // pattern matches nothing.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"a\\b", "\\", "\\\\", "a\\\\b"}, {"a   b", " ", "", "ab"}, {"(x)", "(", "\\(", "\\(x)"},
      {"aaa", "aa", "b", "ba"},         {"abc", "", "x", "abc"}, {"abc", "abc", "", ""},
      {"aXa", "a", "aa", "aaXaa"},
  };
  for (const auto& [text, pattern, replacement, expected] : cases)
    EXPECT_EQ(StringReplaceA(text, pattern, replacement), expected) << text;
}

TEST(Fields, NthAndCount) {
  EXPECT_EQ(CountFields(",a,b", ','), 3);
  EXPECT_EQ(CountFields("", ','), 1);
  // Field 0 and field 4 lie outside the text and give an empty string, the same as the genuine
  // empty field 1, so only the count tells them apart.
  const char* expected[] = {"", "", "a", "b", ""};
  for (int32_t n = 0; n <= 4; ++n) EXPECT_EQ(NthField(",a,b", ',', n), expected[n]) << n;
  EXPECT_EQ(NthField("a;b;c", ';', 3), "c");
  EXPECT_EQ(WideCountFields(u",a,b", u','), 3);
  const char16_t* wide[] = {u"", u"", u"a", u"b", u""};
  for (int32_t n = 0; n <= 4; ++n) EXPECT_EQ(WideNthField(u",a,b", u',', n), wide[n]) << n;
}

struct RangeCase {
  const char* text;
  bool stopOutOfRange, stopInvalid, stopDuplicate, allowDuplicates, sort;
  TTrelliqPageList expected;
};

TEST(ParsePageRange, Table) {
  // Pages are limited to 1 through 10. With the stop flags off, bad items are skipped and ranges
  // clipped, so "8-12" gives 8, 9, 10; a stop flag that triggers empties the whole list. Stopping
  // on duplicates wins even when duplicates are allowed. Blanks inside a number vanish, turning "1
  // 0" into 10, unless invalid text stops the parse.
  const RangeCase cases[] = {
      {"1-3, 7", false, false, false, true, false, {1, 2, 3, 7}},
      {"3-1", false, false, false, true, false, {3, 2, 1}},
      {"3-1", false, false, false, true, true, {1, 2, 3}},
      {"5,12", false, false, false, true, false, {5}},
      {"5,12", true, false, false, true, false, {}},
      {"2,2", false, false, false, true, false, {2, 2}},
      {"2,2", false, false, false, false, false, {2}},
      {"2,2", false, false, true, true, false, {}},
      {"abc", false, false, false, true, false, {}},
      {"1 0", false, false, false, true, false, {10}},
      {"1 0", false, true, false, true, false, {}},
      {"8-12", false, false, false, true, false, {8, 9, 10}},
      {"12-8", false, false, false, true, false, {10, 9, 8}},
      {"0-2", false, false, false, true, false, {1, 2}},
      {"-3,4-,,5", false, false, false, true, false, {5}},
      {"1-2-3,4", false, false, false, true, false, {4}},
      {"1-2000000000", false, false, false, true, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"99999999999,1", false, false, false, true, false, {1}},
      {"9,1,5", false, false, false, true, true, {1, 5, 9}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParsePageRange(c.text, 1, 10, c.stopOutOfRange, c.stopInvalid, c.stopDuplicate, c.allowDuplicates,
                             c.sort),
              c.expected)
        << c.text;
}

TEST(WideStrings, PositionInsertTrim) {
  EXPECT_EQ(WidePos(u"", u"abc"), 4);
  EXPECT_EQ(WidePos(u"c", u"abc"), 3);
  EXPECT_EQ(WidePos(u"d", u"abc"), 0);
  std::u16string s = u"ad";
  WideInsert(u"bc", s, 2);
  EXPECT_EQ(s, u"abcd");
  // Insert positions outside the text are clamped, so 0 means the front and 100 the end.
  WideInsert(u"<", s, 0);
  WideInsert(u">", s, 100);
  EXPECT_EQ(s, u"<abcd>");
  // Only spaces are trimmed; the tab stays, unlike in TrimA.
  EXPECT_EQ(WideTrimSpaces(u"  a b\t "), u"a b\t");
}

TEST(WideStringReplace, FlagsChooseAllAndCase) {
  EXPECT_EQ(WideStringReplace(u"aXax", u"x", u"y", 0), u"aXay");
  EXPECT_EQ(WideStringReplace(u"axax", u"x", u"y", 0), u"ayax");
  EXPECT_EQ(WideStringReplace(u"axax", u"x", u"y", rfReplaceAll), u"ayay");
  EXPECT_EQ(WideStringReplace(u"aXax", u"x", u"y", rfReplaceAll | rfIgnoreCase), u"ayay");
  // Case folding reaches beyond ASCII here, in contrast to UpperCaseA and LowerCaseA.
  EXPECT_EQ(WideStringReplace(u"Ébé", u"é", u"e", rfReplaceAll | rfIgnoreCase), u"ebe");
  EXPECT_EQ(WideStringReplace(u"ab", u"", u"x", rfReplaceAll), u"ab");
  EXPECT_EQ(WideStringReplace(u"a", u"a", u"aa", rfReplaceAll), u"aa");
}

TEST(WideStrings, ByteConversions) {
  EXPECT_EQ(Latin1ToWideString("a\xE9\x80"), u"a\u00E9\u0080");
  EXPECT_EQ(Latin1ToUnicodeString("\xFF"), u"\u00FF");
  // Keeping just the low byte turns U+0141 into 0x41, the letter A. WideToAnsi instead maps the
  // euro sign to 0x80 and writes a question mark for characters it cannot represent.
  EXPECT_EQ(WideToLowBytes(u"A\u0141\u00E9"), "A\x41\xE9");
  EXPECT_EQ(WideToAnsi(u"a\u20AC\u00E9\u4E2D\u0141"), "a\x80\xE9??");
}

}  // namespace
