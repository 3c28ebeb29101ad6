#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The character classes of PDF syntax, defined once for every reader and
// writer of it: the parser, the cross-reference reader, the repair scanner
// and the byte-string helpers.

// One lookup per byte: the scanners ask these for every byte of a file.
inline constexpr uint8_t kPDFWhiteClass = 1;
inline constexpr uint8_t kPDFDelimiterClass = 2;
inline constexpr std::array<uint8_t, 256> kPDFCharClasses = [] {
  std::array<uint8_t, 256> Classes{};
  // NUL, tab, line feed, form feed, carriage return and space.
  for (const int C : {0, 9, 10, 12, 13, 32}) Classes[static_cast<size_t>(C)] = kPDFWhiteClass;
  for (const char C : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
    Classes[static_cast<uint8_t>(C)] = kPDFDelimiterClass;
  return Classes;
}();

constexpr bool IsPDFWhiteSpace(char C) { return kPDFCharClasses[static_cast<uint8_t>(C)] == kPDFWhiteClass; }

// White space that does not end a line.
constexpr bool IsPDFBlank(char C) { return C == 0 || C == 9 || C == 12 || C == 32; }

constexpr bool IsPDFEndOfLine(char C) { return C == 10 || C == 13; }

constexpr bool IsPDFDelimiter(char C) { return kPDFCharClasses[static_cast<uint8_t>(C)] == kPDFDelimiterClass; }

// Neither white space nor a delimiter: the bytes of names, numbers and keywords.
constexpr bool IsPDFRegular(char C) { return kPDFCharClasses[static_cast<uint8_t>(C)] == 0; }

constexpr bool IsPDFDigit(char C) { return C >= '0' && C <= '9'; }
