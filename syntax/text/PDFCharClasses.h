#pragma once

// The character classes of PDF syntax, defined once for every reader and
// writer of it: the parser, the cross-reference reader, the repair scanner
// and the byte-string helpers.

// NUL, tab, line feed, form feed, carriage return and space.
constexpr bool IsPDFWhiteSpace(char C) { return C == 0 || C == 9 || C == 10 || C == 12 || C == 13 || C == 32; }

// White space that does not end a line.
constexpr bool IsPDFBlank(char C) { return C == 0 || C == 9 || C == 12 || C == 32; }

constexpr bool IsPDFEndOfLine(char C) { return C == 10 || C == 13; }

constexpr bool IsPDFDelimiter(char C) {
  switch (C) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
      return true;
    default:
      return false;
  }
}

// Neither white space nor a delimiter: the bytes of names, numbers and keywords.
constexpr bool IsPDFRegular(char C) { return !IsPDFWhiteSpace(C) && !IsPDFDelimiter(C); }

constexpr bool IsPDFDigit(char C) { return C >= '0' && C <= '9'; }
