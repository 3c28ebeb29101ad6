/*
 * Converts between numbers, dates and text, and searches, cuts and recodes byte and UTF-16
 * strings. The integer readers share one range-checked parser and differ in what they do on
 * failure: StrToIntA throws, the Def versions return the caller's default. The number writers get
 * their digits from std::to_chars, then edit them as text, so padding, rounding carries and
 * trimmed zeros are string steps. String positions and field numbers count from 1, and a search
 * that finds nothing gives 0. No function keeps state between calls, so they may be called in any
 * order.
 */
#include "syntax/text/ByteStringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "platform/CodePage1252.h"
#include "platform/EConvertError.h"
#include "syntax/text/PDFCharClasses.h"

namespace {

constexpr auto IsDigit = IsPDFDigit;

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// Integer text to a value of at most MaxPositive (MaxPositive + 1 when
// negative); false on any fault.
bool TryParseInteger(std::string_view S, uint64_t MaxPositive, bool& Negative, uint64_t& Magnitude) {
  // Leading spaces are passed over here, but a trailing space reaches the digit test below and
  // fails the parse.
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  Negative = false;
  if (i < S.size() && (S[i] == '-' || S[i] == '+')) {
    Negative = S[i] == '-';
    ++i;
  }
  int base = 10;
  // Hexadecimal is chosen by "$", "x" or "0x" after the sign, so "-$1F" reads as -31. A lone "0"
  // stays decimal because the last form needs a second character.
  if (i < S.size() && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A text that is empty, or ends after its sign or prefix, holds no digits and is a fault, not
  // zero.
  if (i >= S.size()) return false;
  const uint64_t limit = Negative ? MaxPositive + 1 : MaxPositive;
  Magnitude = 0;
  if (base == 10 && S.size() - i <= 18) {
    // Up to 18 digits cannot overflow 64 bits: check the limit once.
    for (; i < S.size(); ++i) {
      if (!IsDigit(S[i])) return false;
      Magnitude = Magnitude * 10 + static_cast<uint64_t>(S[i] - '0');
    }
    return Magnitude <= limit;
  }
  for (; i < S.size(); ++i) {
    const int digit = base == 16 ? HexValue(S[i]) : (IsDigit(S[i]) ? S[i] - '0' : -1);
    if (digit < 0) return false;
    // Tests before multiplying, so Magnitude can neither wrap nor pass the limit. For a 32-bit
    // target, "$FFFFFFFF" stops at its last digit: 0x0FFFFFFF is above (0x7FFFFFFF - 15) / 16.
    // Hexadecimal text is thus held to the signed range and does not wrap to -1.
    if (Magnitude > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) return false;
    Magnitude = Magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  return true;
}

// Value is written only on success. The limit comes from T, so "-2147483648" fits an int32_t while
// "2147483648" fails.
template <class T>
bool TryStrToInt(std::string_view S, T& Value) {
  bool negative = false;
  uint64_t magnitude = 0;
  if (!TryParseInteger(S, static_cast<uint64_t>(std::numeric_limits<T>::max()), negative, magnitude)) return false;
  // Two's complement negation in unsigned arithmetic keeps the lowest value exact.
  const uint64_t bits = negative ? (~magnitude + 1) : magnitude;
  Value = static_cast<T>(static_cast<int64_t>(bits));
  return true;
}

// The buffer holds the longest double in fixed form without decimals, 309 digits and a sign. A
// result that does not fit comes back as an empty string.
std::string ToChars(double Value, std::chars_format Format, int Precision) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value, Format, Precision);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

// Width is a minimum: longer text is never cut, and a zero or negative Width changes nothing.
std::string PadLeft(std::string Text, int32_t Width, char Fill) {
  if (Width > 0 && Text.size() < static_cast<size_t>(Width)) Text.insert(0, static_cast<size_t>(Width) - Text.size(), Fill);
  return Text;
}

// Maps one code unit to exactly one code unit, which WideStringReplace relies on to keep positions
// aligned. Characters outside the ranges below, surrogates included, come back unchanged.
char16_t WideUpper(char16_t C) {
  if (C < 0x80) return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - 32) : C;
  if (C < 0x100) {
    // 0xF7 is the division sign, which sits among the lower-case letters but has no upper case.
    // 0xFF is handled apart because its capital lies outside Latin-1.
    if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return static_cast<char16_t>(C - 32);
    if (C == 0xFF) return 0x178;
    return C;
  }
  // Latin Extended-A pairs upper/lower on even/odd codes, with a shift in the middle.
  if ((C >= 0x100 && C <= 0x137) || (C >= 0x14A && C <= 0x177)) return static_cast<char16_t>(C & ~1u);
  if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) return (C & 1) ? C : static_cast<char16_t>(C - 1);
  // 0x3C2 is the final sigma; subtracting 32 would give 0x3A2, which is no letter, so it is left
  // as it is.
  if (C >= 0x3B1 && C <= 0x3CB && C != 0x3C2) return static_cast<char16_t>(C - 32);
  if (C >= 0x430 && C <= 0x44F) return static_cast<char16_t>(C - 32);
  if (C >= 0x450 && C <= 0x45F) return static_cast<char16_t>(C - 80);
  return C;
}

std::u16string WideUpperCase(std::u16string_view S) {
  std::u16string result(S);
  for (auto& c : result) c = WideUpper(c);
  return result;
}

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
void CivilFromDays(int64_t Days, int64_t& Year, int32_t& Month, int32_t& Day) {
  // Moves day zero to 0000-03-01. With years starting in March the leap day comes last, so month
  // lengths follow one formula. Day 0 becomes 719468, which gives era 4, year 369 of that era and
  // day 306 of the year: 1 January 1970.
  Days += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down; doe then
  // stays within 0 to 146096.
  const int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const int64_t doe = Days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  Day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  Month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  Year = yoe + era * 400 + (Month <= 2 ? 1 : 0);
}

// The field functions are the same for byte and wide strings.
template <typename TChar>
int32_t CountFieldsOf(std::basic_string_view<TChar> S, TChar Separator) {
  // One more than the separators: empty text has one field, and "a,,b" has three.
  return static_cast<int32_t>(std::count(S.begin(), S.end(), Separator)) + 1;
}

// A number below 1 or past the last field gives an empty string, just as an empty field does;
// CountFieldsOf tells the two apart.
template <typename TChar>
std::basic_string<TChar> NthFieldOf(std::basic_string_view<TChar> S, TChar Separator, int32_t N) {
  if (N < 1) return {};
  size_t start = 0;
  for (int32_t field = 1; field < N; ++field) {
    const size_t p = S.find(Separator, start);
    if (p == S.npos) return {};
    start = p + 1;
  }
  const size_t end = S.find(Separator, start);
  return std::basic_string<TChar>(S.substr(start, end == S.npos ? S.npos : end - start));
}

}  // namespace

// --- Number parsing and formatting

int64_t ParseDecimalPos(std::string_view S, double& Value) {
  size_t i = 0;
  Value = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  bool negative = false;
  // A run of minus signs counts as one, so "--5" reads as -5. A plus sign is not taken and ends
  // the number at once.
  while (i < S.size() && S[i] == '-') {
    negative = true;
    ++i;
  }
  double value = 0;
  while (i < S.size() && IsDigit(S[i])) value = value * 10 + (S[i++] - '0');
  if (i < S.size() && S[i] == '.') {
    ++i;
    // Digits beyond what a double can hold are consumed but not counted.
    double fraction = 0;
    double scale = 1;
    int32_t counted = 0;
    while (i < S.size() && IsDigit(S[i])) {
      if (counted < 18) {
        fraction = fraction * 10 + (S[i] - '0');
        scale *= 10;
        ++counted;
      }
      ++i;
    }
    value += fraction / scale;
  }
  Value = negative ? -value : value;
  // The result is the 1-based position just after the number: "12.5abc" gives 12.5 and 5. Text
  // with no number gives 0 and the position after its leading spaces.
  return static_cast<int64_t>(i + 1);
}

double ParseDecimal(std::string_view S) {
  double value = 0;
  ParseDecimalPos(S, value);
  return value;
}

double ParseExponentNumber(std::string_view S) {
  // Only a capital "E" is recognised, and text without one gives 0 even when it is a plain number.
  const size_t p = S.find('E');
  if (p == std::string_view::npos) return 0;
  const double mantissa = ParseDecimal(S.substr(0, p));
  const int32_t exponent = static_cast<int32_t>(static_cast<uint32_t>(StrToInt64DefA(S.substr(p + 1), 0)));
  // An exponent that cannot be read has become 0 by now, so the mantissa is returned alone.
  if (exponent == 0) return mantissa;
  // The power is taken in single precision on purpose: readers of these
  // numbers see the same values as the files' producers.
  const float power = static_cast<float>(std::pow(10.0, static_cast<double>(exponent)));
  return mantissa * static_cast<double>(power);
}

// Checks the characters, not the value: one point at most, and a minus only in front. Surrounding
// white space is ignored. Empty text, "-" and "." pass, while a plus sign or an exponent does not.
bool IsNumericString(std::string_view S) {
  const std::string t = TrimA(S);
  if (t.find('-', 1) != std::string::npos) return false;
  bool point = false;
  for (char c : t) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (!IsDigit(c) && c != '-') {
      return false;
    }
  }
  return true;
}

// Scales the value to a whole number, then puts the point back by text position, so the output
// never has an exponent. With 3 decimals, 0.05 becomes "50", then "0050", "0.050" and finally
// "0.05".
std::string FormatPDFNumber(double Value, int32_t Decimals) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  const int32_t decimals = std::max<int32_t>(Decimals, 0);
  const double scale = decimals <= 10 ? kPowers[decimals] : std::pow(10.0, decimals);
  // The default rounding mode rounds halves to even.
  const double n = std::nearbyint(Value * scale);
  // Covers infinities, NaN and values that round to zero, so "-0" is never written.
  if (!std::isfinite(n) || n == 0) return "0";
  std::string t = ToChars(n, std::chars_format::fixed, 0);
  // Must come before the zeros are trimmed: with no point to stop at, "100" would shrink to "1".
  if (decimals == 0) return t;
  const size_t d = static_cast<size_t>(decimals);
  if (t[0] == '-') {
    // Leaves at least one digit before the point. The sign takes one place, hence one more than in
    // the positive case.
    if (t.size() <= d + 1) t.insert(1, d - t.size() + 2, '0');
  } else if (t.size() <= d) {
    t.insert(0, d - t.size() + 1, '0');
  }
  t.insert(t.size() - d, 1, '.');
  while (t.back() == '0') t.pop_back();
  // When all decimals were zeros the loop stops at the point, which is dropped too: "2.000" ends
  // as "2".
  if (t.back() == '.') t.pop_back();
  return t;
}

// The sign counts towards Width and stands before the zeros: -1.5 with width 6 and 2 decimals
// gives "-001.5".
std::string FormatZeroPaddedNumber(double Value, int32_t Width, int32_t Decimals) {
  if (Value < 0) {
    std::string result = "-";
    result += PadLeft(FormatPDFNumber(-Value, Decimals), Width - 1, '0');
    return result;
  }
  return PadLeft(FormatPDFNumber(Value, Decimals), Width, '0');
}

std::string IntToZeroPaddedStr(int64_t Value, int32_t Width) {
  // A negative value is written as Width zeros, without sign or digits: -5 with width 4 gives
  // "0000".
  if (Value < 0) return std::string(static_cast<size_t>(std::max<int32_t>(Width, 0)), '0');
  return PadLeft(IntToStrA(Value), Width, '0');
}

std::string IntToStrA(int64_t Value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value);
  return std::string(buffer, result.ptr);
}

std::string Int64ToStrA(int64_t Value) { return IntToStrA(Value); }

// Negative values are written as their 64-bit two's complement, so -1 gives sixteen "F". The do
// loop runs at least once, which makes zero "0"; Digits is a minimum, capped at 64.
std::string IntToHexA(int64_t Value, int32_t Digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  uint64_t v = static_cast<uint64_t>(Value);
  std::string result;
  do {
    result.insert(result.begin(), kHex[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return PadLeft(result, std::min<int32_t>(Digits, 64), '0');
}

int32_t StrToIntA(std::string_view S) {
  int32_t value = 0;
  if (!TryStrToInt(S, value)) throw EConvertError("'" + std::string(S) + "' is not a valid integer");
  return value;
}

int32_t StrToIntDefA(std::string_view S, int32_t Default) {
  int32_t value = 0;
  return TryStrToInt(S, value) ? value : Default;
}

int64_t StrToInt64DefA(std::string_view S, int64_t Default) {
  int64_t value = 0;
  return TryStrToInt(S, value) ? value : Default;
}

std::string FloatToStrA(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  std::string t = ToChars(Value, std::chars_format::general, 15);
  const size_t e = t.find('e');
  if (e == std::string::npos) return t;
  // "1.5e+20" becomes "1.5E20", "1e-05" becomes "1E-5".
  std::string exponent = t.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent.erase(0, 1);
  // Leading zeros go, but the last digit is always kept.
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return t.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

// The part from the first to the last of "0", "#" and "." sets the digits; text around it is
// copied. With "0.00#", 1234.5 gives "1234.50": two decimals are required, a third shows only when
// it is not zero. Patterns without placeholders and non-finite values go to FloatToStrA.
std::string FormatFloatA(std::string_view Pattern, double Value) {
  const size_t first = Pattern.find_first_of("0#.");
  if (first == std::string_view::npos || !std::isfinite(Value)) return FloatToStrA(Value);
  const size_t last = Pattern.find_last_of("0#.");
  const std::string_view prefix = Pattern.substr(0, first);
  const std::string_view suffix = Pattern.substr(last + 1);
  const std::string_view body = Pattern.substr(first, last - first + 1);
  const size_t point = body.find('.');
  const std::string_view intPattern = body.substr(0, point);
  const std::string_view fracPattern = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  const int32_t intMin = static_cast<int32_t>(std::count(intPattern.begin(), intPattern.end(), '0'));
  const int32_t fracMin = static_cast<int32_t>(std::count(fracPattern.begin(), fracPattern.end(), '0'));
  const int32_t fracMax = fracMin + static_cast<int32_t>(std::count(fracPattern.begin(), fracPattern.end(), '#'));

  // Fifteen significant digits, then decimal rounding with halves away from zero.
  const bool negative = Value < 0;
  const std::string sci = ToChars(std::fabs(Value), std::chars_format::scientific, 14);
  // Takes the digit before the point and the fourteen after it; intDigits then says how many
  // belong before the point, and is zero or negative for values below 1.
  std::string digits = sci.substr(0, 1) + sci.substr(2, 14);
  int32_t intDigits = std::atoi(sci.c_str() + sci.find('e') + 1) + 1;
  if (Value == 0) intDigits = 1;
  // The number of leading digits that survive rounding. Below zero, even the first digit lies
  // beyond the digit that decides the rounding, so the value becomes zero.
  const int64_t keep = static_cast<int64_t>(intDigits) + fracMax;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int64_t>(digits.size())) {
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      int64_t i = keep - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        // The carry ran through every kept digit, so the number grows by one place. With "0.00",
        // 9.996 keeps "999", which turns into "000" and then "1000" with two integer digits:
        // "10.00".
        digits.insert(digits.begin(), '1');
        ++intDigits;
      }
    }
  }
  std::string intPart, fracPart;
  for (int32_t k = 0; k < intDigits; ++k)
    intPart.push_back(static_cast<size_t>(k) < digits.size() ? digits[static_cast<size_t>(k)] : '0');
  for (int32_t k = 0; k < fracMax; ++k) {
    const int64_t index = static_cast<int64_t>(intDigits) + k;
    fracPart.push_back(index >= 0 && index < static_cast<int64_t>(digits.size()) ? digits[static_cast<size_t>(index)]
                                                                                 : '0');
  }
  // Integer zeros come back only as far as the pattern's "0" marks ask, so "#.##" writes 0.5 as
  // ".5".
  intPart.erase(0, intPart.find_first_not_of('0') == std::string::npos ? intPart.size()
                                                                       : intPart.find_first_not_of('0'));
  intPart = PadLeft(intPart, intMin, '0');
  while (static_cast<int32_t>(fracPart.size()) > fracMin && fracPart.back() == '0') fracPart.pop_back();
  // The sign is decided after rounding, so a small negative value that shows as zero carries no
  // minus. The minus stands before the prefix.
  const bool zero = (intPart + fracPart).find_first_not_of('0') == std::string::npos;
  std::string result = (negative && !zero) ? "-" : "";
  result += prefix;
  result += intPart;
  if (!fracPart.empty()) result += "." + fracPart;
  result += suffix;
  return result;
}

double StrToFloatA(std::string_view S) {
  auto fail = [&]() { return EConvertError("'" + std::string(S) + "' is not a valid floating point value"); };
  size_t begin = 0, end = S.size();
  while (begin < end && S[begin] == ' ') ++begin;
  while (end > begin && S[end - 1] == ' ') --end;
  std::string_view t = S.substr(begin, end - begin);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  // The syntax is checked by hand because std::from_chars would also accept "inf" and "nan" and
  // would stop quietly at trailing text. Digits may be missing on one side of the point, as in
  // ".5" or "5.", but not on both.
  size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  size_t digitCount = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digitCount;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digitCount;
  }
  if (digitCount == 0) throw fail();
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) throw fail();
  }
  if (i != t.size()) throw fail();
  double value = 0;
  auto result = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a representable number.
    size_t e = t.find_first_of("eE");
    // The search starts at the exponent mark, so a minus in front of the number is not taken for a
    // small exponent: "1e-400" gives 0, "-1e400" throws.
    if (e != std::string_view::npos && t.find('-', e) != std::string_view::npos) return 0;
    throw fail();
  }
  if (result.ec != std::errc() || result.ptr != t.data() + t.size()) throw fail();
  return value;
}

std::string FormatDateTimeA(std::string_view Pattern, double DateTime) {
  // Days of 0001-01-01 and 9999-12-31 counted from 1899-12-30.
  if (!std::isfinite(DateTime) || DateTime <= -693594.0 || DateTime >= 2958466.0)
    throw EConvertError("invalid date and time value");
  double whole = std::trunc(DateTime);
  // The fraction counts forward from midnight even for negative values: -1.25 is 06:00 on
  // 1899-12-29.
  int64_t ms = std::llround(std::fabs(DateTime - whole) * 86400000.0);
  if (ms >= 86400000) {
    // A time that rounds up to a full day is held at 23:59:59.999, so the date, taken from the
    // whole part, need not move on.
    ms = 86399999;
  }
  int64_t year = 0;
  int32_t month = 0, day = 0;
  // 25569 is the number of days from 1899-12-30 to 1970-01-01.
  CivilFromDays(static_cast<int64_t>(whole) - 25569, year, month, day);
  const int64_t hour = ms / 3600000, minute = ms / 60000 % 60, second = ms / 1000 % 60, milli = ms % 1000;

  std::string result;
  char lastSpecifier = 0;
  size_t i = 0;
  while (i < Pattern.size()) {
    const char c = Pattern[i];
    if (c == '"' || c == '\'') {
      const size_t close = Pattern.find(c, i + 1);
      // A quote that is never closed makes the rest of the pattern literal.
      const size_t stop = close == std::string_view::npos ? Pattern.size() : close;
      result.append(Pattern.substr(i + 1, stop - i - 1));
      i = stop == Pattern.size() ? stop : stop + 1;
      continue;
    }
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    // std::strchr also finds the terminating zero of its list, so a zero byte in the pattern needs
    // its own test to be copied as text.
    if (std::strchr("ymdhnsz", lower) == nullptr || lower == 0) {
      result.push_back(c);
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < Pattern.size() && (Pattern[i + run] | 0x20) == lower) ++run;
    i += run;
    const int32_t width = run >= 2 ? 2 : 1;
    switch (lower) {
      case 'y':
        // One or two letters give a two-digit year, three or more a four-digit one.
        result += run <= 2 ? PadLeft(IntToStrA(year % 100), 2, '0') : PadLeft(IntToStrA(year), 4, '0');
        break;
      case 'm':
        // "m" means minutes only when the last specifier was "h"; separators and quoted text
        // between them do not matter. In "hh:mm" it is minutes, in "hh:nn mm" the month.
        result += PadLeft(IntToStrA(lastSpecifier == 'h' ? minute : month), width, '0');
        break;
      case 'd':
        result += PadLeft(IntToStrA(day), width, '0');
        break;
      case 'h':
        result += PadLeft(IntToStrA(hour), width, '0');
        break;
      case 'n':
        result += PadLeft(IntToStrA(minute), width, '0');
        break;
      case 's':
        result += PadLeft(IntToStrA(second), width, '0');
        break;
      default:
        result += PadLeft(IntToStrA(milli), run >= 3 ? 3 : 1, '0');
        break;
    }
    lastSpecifier = lower;
  }
  return result;
}

bool SameDouble(double A, double B) {
  // The tolerance is relative to the smaller magnitude but never below 1e-12, so values near zero
  // can still match. At 1000000 it is about 0.000001. A NaN matches nothing, itself included.
  return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
}

bool IsNaNSingle(float Value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &Value, sizeof(bits));
  // A NaN has all exponent bits set and a non-zero fraction; a zero fraction there means infinity.
  return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
}

// Long division by 32-bit words, with index 0 the lowest. Each remainder is below Divisor, so
// shifted left by 32 and joined with the next word it still fits 64 bits.
uint32_t UInt128Mod(const std::array<uint32_t, 4>& Value, uint32_t Divisor) {
  if (Divisor == 0) throw EEngineError("Division by zero");
  uint64_t remainder = 0;
  for (int i = 3; i >= 0; --i) remainder = ((remainder << 32) | Value[static_cast<size_t>(i)]) % Divisor;
  return static_cast<uint32_t>(remainder);
}

uint32_t UInt128Mod(uint64_t Low, uint64_t High, uint32_t Divisor) {
  return UInt128Mod({static_cast<uint32_t>(Low), static_cast<uint32_t>(Low >> 32), static_cast<uint32_t>(High),
                     static_cast<uint32_t>(High >> 32)},
                    Divisor);
}

std::string BoolToTF(bool Value) { return Value ? "T" : "F"; }

bool TFToBool(std::string_view S) { return S == "T"; }

// --- Byte strings

int64_t PosA(std::string_view Sub, std::string_view S) {
  // Empty text counts as not found here, whereas WidePos places it just after the end.
  if (Sub.empty()) return 0;
  const size_t p = S.find(Sub);
  return p == std::string_view::npos ? 0 : static_cast<int64_t>(p + 1);
}

// The requested range is cut to the text, not moved: Index 0 with Count 3 gives the first two
// bytes, as position 0 does not exist.
std::string CopyA(std::string_view S, int64_t Index, int64_t Count) {
  if (Count <= 0) return std::string();
  const int64_t size = static_cast<int64_t>(S.size());
  // Bytes Index .. Index + Count - 1 that lie inside 1 .. size.
  const int64_t first = std::max<int64_t>(Index, 1);
  // The first test keeps Index + Count from overflowing when a caller passes a huge Count to mean
  // "to the end".
  const int64_t last = Index > std::numeric_limits<int64_t>::max() - Count ? size : std::min(Index + Count - 1, size);
  if (first > last) return std::string();
  return std::string(S.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
}

// Strips control bytes as well as spaces. The unsigned cast matters where char is signed: bytes
// from 0x80 up would otherwise be negative and be trimmed.
std::string TrimA(std::string_view S) {
  size_t begin = 0, end = S.size();
  while (begin < end && static_cast<uint8_t>(S[begin]) <= 32) ++begin;
  while (end > begin && static_cast<uint8_t>(S[end - 1]) <= 32) --end;
  return std::string(S.substr(begin, end - begin));
}

bool StartsWithA(std::string_view S, std::string_view Part) { return S.substr(0, Part.size()) == Part; }

bool EndsWithA(std::string_view S, std::string_view Part) {
  return Part.size() <= S.size() && S.substr(S.size() - Part.size()) == Part;
}

// Changes ASCII letters only; accented letters in the upper half of a code page stay as they are.
std::string UpperCaseA(std::string_view S) {
  std::string result(S);
  for (auto& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return result;
}

std::string LowerCaseA(std::string_view S) {
  std::string result(S);
  for (auto& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return result;
}

std::string StringReplaceA(std::string_view S, std::string_view Pattern, std::string_view Replacement) {
  // An empty pattern would match at the same place forever, so the loop below would not end.
  if (Pattern.empty()) return std::string(S);
  std::string result;
  result.reserve(S.size());
  size_t from = 0;
  for (size_t p = S.find(Pattern); p != std::string_view::npos; p = S.find(Pattern, from)) {
    result.append(S.substr(from, p - from));
    result.append(Replacement);
    // The search goes on in the source after the match, so inserted text is never searched again
    // and matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
    from = p + Pattern.size();
  }
  result.append(S.substr(from));
  return result;
}

int32_t CountFields(std::string_view S, char Separator) { return CountFieldsOf(S, Separator); }

std::string NthField(std::string_view S, char Separator, int32_t N) { return NthFieldOf(S, Separator, N); }

TTrelliqPageList ParsePageRange(std::string_view Text, int32_t MinPage, int32_t MaxPage, bool StopOnOutOfRange,
                                bool StopOnInvalidCharacter, bool StopOnDuplicate, bool AllowDuplicates,
                                bool SortResult) {
  TTrelliqPageList list;
  bool ok = true;
  std::string text;
  // Other characters, spaces included, are dropped rather than treated as separators when they are
  // tolerated, so "1 2" reads as page 12.
  for (char c : Text) {
    if (IsDigit(c) || c == ',' || c == '-')
      text.push_back(c);
    else if (StopOnInvalidCharacter)
      ok = false;
  }
  if (text.empty()) ok = false;
  std::unordered_set<int32_t> seen;
  std::string_view rest = text;
  while (ok && !rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t dash = part.find('-');
    const int32_t start = StrToIntDefA(part.substr(0, dash), -1);
    const int32_t end = dash == std::string_view::npos ? start : StrToIntDefA(part.substr(dash + 1), -1);
    // A part that is not one number or two joined by a dash is passed over without failing the
    // parse: an empty part, "-5", "1-2-3" or a number too large for 32 bits.
    if (start < 0 || end < 0) continue;
    // Only pages inside MinPage .. MaxPage are visited, so a run such as
    // 1-2000000000 costs no more than the range; a run that leaves the range
    // fails the whole parse when that is asked for.
    const int32_t step = end < start ? -1 : 1;
    const int32_t low = std::min(start, end), high = std::max(start, end);
    if (StopOnOutOfRange && (low < MinPage || high > MaxPage)) {
      // Pages before the first outside one still count for StopOnDuplicate,
      // but any failure empties the list, so the outcome is the same.
      ok = false;
      break;
    }
    // A descending part such as "3-1" keeps its order and is clipped from the other side. If
    // nothing lies in range, from is already past to and the loop does not run.
    const int64_t from = step > 0 ? std::max(start, MinPage) : std::min(start, MaxPage);
    const int64_t to = step > 0 ? std::min(end, MaxPage) : std::max(end, MinPage);
    // The 64-bit counter can step past the largest 32-bit page without overflowing.
    for (int64_t i = from; step > 0 ? i <= to : i >= to; i += step) {
      const int32_t page = static_cast<int32_t>(i);
      // Pages are remembered across all parts. For "1-3,2", StopOnDuplicate empties the result
      // whatever AllowDuplicates says; otherwise the list is 1, 2, 3, 2 with duplicates allowed
      // and 1, 2, 3 without.
      const bool isNew = seen.insert(page).second;
      if (!isNew && StopOnDuplicate) {
        ok = false;
        break;
      }
      if (isNew || AllowDuplicates) list.push_back(page);
    }
  }
  if (!ok) return TTrelliqPageList();
  if (SortResult) std::stable_sort(list.begin(), list.end());
  return list;
}

// --- Wide strings

int32_t WidePos(std::u16string_view Sub, std::u16string_view S) {
  if (Sub.empty()) return static_cast<int32_t>(S.size() + 1);
  const size_t p = S.find(Sub);
  return p == std::u16string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

void WideInsert(std::u16string_view Sub, std::u16string& S, int32_t Index) {
  // Positions outside the text are clamped: below 1 inserts at the front, past the end appends.
  const size_t at = Index < 1 ? 0 : std::min(static_cast<size_t>(Index - 1), S.size());
  S.insert(at, Sub);
}

std::u16string WideTrimSpaces(std::u16string_view S) {
  size_t begin = 0, end = S.size();
  while (begin < end && S[begin] == u' ') ++begin;
  while (end > begin && S[end - 1] == u' ') --end;
  return std::u16string(S.substr(begin, end - begin));
}

std::u16string WideStringReplace(std::u16string_view S, std::u16string_view Pattern,
                                 std::u16string_view Replacement, uint32_t Flags) {
  if (Pattern.empty()) return std::u16string(S);
  // The upper-cased copies keep the length of the originals, so positions
  // found in them hold in the text itself.
  const bool ignoreCase = (Flags & rfIgnoreCase) != 0;
  const std::u16string searchText = ignoreCase ? WideUpperCase(S) : std::u16string(S);
  const std::u16string searchPattern = ignoreCase ? WideUpperCase(Pattern) : std::u16string(Pattern);
  std::u16string result;
  result.reserve(S.size());
  size_t from = 0;
  for (size_t p = searchText.find(searchPattern); p != std::u16string::npos;
       p = searchText.find(searchPattern, from)) {
    // Output is cut from S, not from the upper-cased copy, so text outside the matches keeps its
    // case.
    result.append(S.substr(from, p - from));
    result.append(Replacement);
    from = p + Pattern.size();
    if ((Flags & rfReplaceAll) == 0) break;
  }
  result.append(S.substr(from));
  return result;
}

int32_t WideCountFields(std::u16string_view S, char16_t Separator) { return CountFieldsOf(S, Separator); }

std::u16string WideNthField(std::u16string_view S, char16_t Separator, int32_t N) {
  return NthFieldOf(S, Separator, N);
}

std::u16string Latin1ToWideString(std::string_view S) {
  std::u16string result(S.size(), u'\0');
  // Each byte becomes the code unit of the same value. Without the unsigned cast, 0xE9 could be
  // sign-extended to 0xFFE9.
  for (size_t i = 0; i < S.size(); ++i) result[i] = static_cast<uint8_t>(S[i]);
  return result;
}

std::u16string Latin1ToUnicodeString(std::string_view S) { return Latin1ToWideString(S); }

// Reverses Latin1ToWideString exactly; code units above 0xFF lose their high byte, so 0x20AC
// becomes 0xAC.
std::string WideToLowBytes(std::u16string_view S) {
  std::string result(S.size(), '\0');
  for (size_t i = 0; i < S.size(); ++i) result[i] = static_cast<char>(S[i] & 0xFF);
  return result;
}

std::string WideToAnsi(std::u16string_view S) {
  // Starts filled with "?", which remains wherever WideToCP1252 returns a negative number. The
  // length in code units is kept, so a surrogate pair takes two bytes.
  std::string result(S.size(), '?');
  for (size_t i = 0; i < S.size(); ++i) {
    const int32_t b = WideToCP1252(S[i]);
    if (b >= 0) result[i] = static_cast<char>(b);
  }
  return result;
}
