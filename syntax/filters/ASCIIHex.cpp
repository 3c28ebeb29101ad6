/*
 * Turns hexadecimal text into bytes in one pass. The scan holds the first digit of a pair until
 * the second arrives, then a helper joins the two, so separators may fall anywhere, even inside a
 * pair.
 */
#include "syntax/filters/ASCIIHex.h"

namespace {

// Value of an upper-cased letter or digit; -1 for a letter beyond "F".
int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

char DecodePair(char High, char Low) {
  const int h = HexValue(High);
  const int l = HexValue(Low);
  // A bad letter voids the whole pair but still yields a byte, so later pairs stay aligned: "4G41"
  // gives 0x00, 0x41.
  if (h < 0 || l < 0) return '\0';
  return static_cast<char>(h * 16 + l);
}

} // namespace

std::string HexDecodeString(const std::string& Source, int64_t Cap) {
  Cap = ClampDecodeCap(Cap);
  if (Source.size() < 2 || Source.front() != '<' || Source.back() != '>') return {};
  std::string result;
  result.reserve(static_cast<size_t>(std::min<int64_t>(Cap, static_cast<int64_t>(Source.size() / 2))));
  char high = 0;
  bool haveHigh = false;
  for (size_t i = 1; i + 1 < Source.size(); ++i) {
    char c = Source[i];
    if (c == '>') break;  // the data ends at its first ">"
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) continue;
    if (!haveHigh) {
      high = c;
      haveHigh = true;
      continue;
    }
    if (static_cast<int64_t>(result.size()) >= Cap) return result;
    result += DecodePair(high, c);
    haveHigh = false;
  }
  // A leftover digit is the high half: "<414>" gives 0x41, 0x40.
  if (haveHigh && static_cast<int64_t>(result.size()) < Cap) result += DecodePair(high, '0');
  return result;
}
