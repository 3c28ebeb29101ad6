#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte-string and number helpers. Byte strings hold one byte per character
// (a zero byte is ordinary); positions are 1-based. Nothing here reads the
// process locale: "." is always the decimal separator.

// Page numbers, the result of ParsePageRange.
using TTrelliqPageList = std::vector<int32_t>;

// Flags of WideStringReplace.
enum TReplaceFlag : uint32_t {
  rfReplaceAll = 1,
  rfIgnoreCase = 2
};

// --- Number parsing and formatting

// Tolerant decimal parse: blanks, "-" signs, digits, one ".", fraction.
double ParseDecimal(std::string_view S);
// The same; answers the 1-based position of the first byte not consumed.
int64_t ParseDecimalPos(std::string_view S, double& Value);
// Mantissa "E" exponent (upper-case E only); 0 without an "E".
double ParseExponentNumber(std::string_view S);
bool IsNumericString(std::string_view S);

// Number text for PDF: at most Decimals decimals, halves to even, trailing
// zeros and point removed, never "-0".
std::string FormatPDFNumber(double Value, int32_t Decimals);
std::string FormatZeroPaddedNumber(double Value, int32_t Width, int32_t Decimals);
// Negative values give Width zeros.
std::string IntToZeroPaddedStr(int64_t Value, int32_t Width);
std::string IntToStrA(int64_t Value);
std::string Int64ToStrA(int64_t Value);
// Upper-case, at least Digits digits; negative values as 64-bit two's complement.
std::string IntToHexA(int64_t Value, int32_t Digits);

// Integer conversion: blanks (byte 32) before, an optional sign, decimal
// digits or "$", "x", "0x" and hexadecimal digits, nothing after.
// StrToIntA raises EConvertError on invalid text or a value out of range.
int32_t StrToIntA(std::string_view S);
int32_t StrToIntDefA(std::string_view S, int32_t Default);
int64_t StrToInt64DefA(std::string_view S, int64_t Default);

// General float format, 15 significant digits.
std::string FloatToStrA(double Value);
// Digit pattern of "0" (required) and "#" (optional) places with an optional
// "." ("00" gives at least two digits); halves round away from zero.
std::string FormatFloatA(std::string_view Pattern, double Value);
// Blanks around, a sign, digits with one ".", an exponent; raises EConvertError.
double StrToFloatA(std::string_view S);
// DateTime counts days from 1899-12-30, the fraction being the time of day.
// Pattern letters: y, m (month, or minutes after h), d, h, n, s, z; text in
// quotes and any other byte are copied.
std::string FormatDateTimeA(std::string_view Pattern, double DateTime);

bool SameDouble(double A, double B);
bool IsNaNSingle(float Value);
// Value is 128 bits as four 32-bit words, least significant first. A zero
// divisor raises EEngineError.
uint32_t UInt128Mod(const std::array<uint32_t, 4>& Value, uint32_t Divisor);
uint32_t UInt128Mod(uint64_t Low, uint64_t High, uint32_t Divisor);

std::string BoolToTF(bool Value);
bool TFToBool(std::string_view S);

// --- Byte strings

// 0 when absent or when Sub is empty.
int64_t PosA(std::string_view Sub, std::string_view S);
std::string CopyA(std::string_view S, int64_t Index, int64_t Count);
// Without leading and trailing bytes 0 .. 32.
std::string TrimA(std::string_view S);
bool StartsWithA(std::string_view S, std::string_view Part);
bool EndsWithA(std::string_view S, std::string_view Part);
// ASCII letters only; other bytes pass unchanged.
std::string UpperCaseA(std::string_view S);
std::string LowerCaseA(std::string_view S);
// Every occurrence, left to right; inserted text is never searched again.
std::string StringReplaceA(std::string_view S, std::string_view Pattern, std::string_view Replacement);
int32_t CountFields(std::string_view S, char Separator);
// The N-th (1-based) field between separators; empty past the end or for N < 1.
std::string NthField(std::string_view S, char Separator, int32_t N);
TTrelliqPageList ParsePageRange(std::string_view Text, int32_t MinPage, int32_t MaxPage, bool StopOnOutOfRange,
                                bool StopOnInvalidCharacter, bool StopOnDuplicate, bool AllowDuplicates,
                                bool SortResult);

// --- Wide strings (UTF-16 units)

// An empty Sub gives length(S) + 1.
int32_t WidePos(std::u16string_view Sub, std::u16string_view S);
void WideInsert(std::u16string_view Sub, std::u16string& S, int32_t Index);
std::u16string WideTrimSpaces(std::u16string_view S);
std::u16string WideStringReplace(std::u16string_view S, std::u16string_view Pattern,
                                 std::u16string_view Replacement, uint32_t Flags);
int32_t WideCountFields(std::u16string_view S, char16_t Separator);
std::u16string WideNthField(std::u16string_view S, char16_t Separator, int32_t N);
std::u16string Latin1ToWideString(std::string_view S);
std::u16string Latin1ToUnicodeString(std::string_view S);
std::string WideToLowBytes(std::u16string_view S);
// Windows-1252 bytes; "?" for characters without one.
std::string WideToAnsi(std::u16string_view S);
