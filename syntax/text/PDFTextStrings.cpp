/*
 * Converts between UTF-16 text and PDF text strings through a 256-entry byte-to-character table
 * and a sorted reverse derived from it. Writing tries one byte per character first and turns to
 * marked big-endian UTF-16 when a character has no byte or the caller forces it; reading picks the
 * decoder from the first two bytes. Both tables are function-local statics, built on first use and
 * only read afterwards. Checking of surrogates and UTF-8 output are left to the UTF converters.
 */
#include "syntax/text/PDFTextStrings.h"

#include <algorithm>
#include <utility>

#include "syntax/text/UTFConverters.h"

namespace {

// Starts from identity and then overwrites the positions that differ, so an override placed before
// the identity loop would be lost. A displaced character has no byte any more: U+00A0 has none,
// because byte 160 holds U+20AC.
std::array<char16_t, 256> MakePDFDocTable() {
  static constexpr char16_t kBreveToTilde[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
  static constexpr char16_t kBulletToZcaron[31] = {
      0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
      0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
      0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E};
  std::array<char16_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<char16_t>(i);
  table[22] = 0x0017;
  for (int i = 0; i < 8; ++i) table[24 + i] = kBreveToTilde[i];
  for (int i = 0; i < 31; ++i) table[128 + i] = kBulletToZcaron[i];
  table[127] = 0xFFFD;
  table[159] = 0xFFFD;
  table[173] = 0xFFFD;
  table[160] = 0x20AC;
  return table;
}

// (character, byte) sorted by character; for a character held by several
// bytes only the lowest byte is kept.
using TReverseTable = std::array<std::pair<char16_t, uint8_t>, 256>;

// All 256 pairs stay in the array. The stable sort keeps bytes with the same character in
// ascending order, so a lower-bound search lands on the lowest: U+FFFD gives 127, not 159 or 173.
TReverseTable MakeReverseTable() {
  const auto& table = PDFDocToUnicode();
  TReverseTable reverse;
  for (int i = 0; i < 256; ++i) reverse[i] = {table[i], static_cast<uint8_t>(i)};
  std::stable_sort(reverse.begin(), reverse.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return reverse;
}

const TReverseTable& ReverseTable() {
  static const TReverseTable reverse = MakeReverseTable();
  return reverse;
}

}  // namespace

const std::array<char16_t, 256>& PDFDocToUnicode() {
  static const std::array<char16_t, 256> table = MakePDFDocTable();
  return table;
}

void BuildPDFDocTable() {
  PDFDocToUnicode();
  ReverseTable();
}

int32_t UnicodeToPDFDocCode(char16_t Ch) {
  // Direct hit for characters whose low byte is their own code, which avoids the search. U+20AC
  // fails here, since entry 0xAC holds U+00AC, and is then found as byte 160 in the reverse table.
  if (PDFDocToUnicode()[Ch & 0xFF] == Ch) return Ch & 0xFF;
  const auto& reverse = ReverseTable();
  auto it = std::lower_bound(reverse.begin(), reverse.end(), Ch,
                             [](const auto& entry, char16_t value) { return entry.first < value; });
  if (it != reverse.end() && it->first == Ch) return it->second;
  return -1;
}

std::string WideToPDFTextString(std::u16string_view Value, bool ForceUnicode) {
  const std::u16string text = StripWideLengthMarker(Value);
  if (text.empty()) return std::string();
  if (!ForceUnicode) {
    std::string bytes;
    bytes.reserve(text.size());
    bool fits = true;
    for (char16_t ch : text) {
      const int32_t code = UnicodeToPDFDocCode(ch);
      if (code < 0) {
        fits = false;
        break;
      }
      bytes.push_back(static_cast<char>(code));
    }
    if (fits) return bytes;
  }
  std::u16string units;
  // epReplace never stops the conversion, so the result needs no check; umWrite puts the mark
  // first. U+20AC is stored as 0xAC20 and leaves as bytes 20 AC.
  RecodeUTF16Text(text, units, ufUTF16LE, ufUTF16BE, umWrite, epReplace);
  // The big-endian units are stored byte-swapped: low byte first gives the
  // big-endian byte order.
  std::string result;
  result.reserve(units.size() * 2);
  for (char16_t u : units) {
    result.push_back(static_cast<char>(u & 0xFF));
    result.push_back(static_cast<char>(u >> 8));
  }
  return result;
}

std::u16string PDFTextStringToWide(std::string_view Source) {
  if (Source.size() >= 2) {
    const uint8_t b0 = static_cast<uint8_t>(Source[0]);
    const uint8_t b1 = static_cast<uint8_t>(Source[1]);
    if (b0 == 0xFE && b1 == 0xFF) return UTF16BEOrUTF8ToWide(Source);
    if (b0 == 0xFF && b1 == 0xFE) {
      std::u16string result;
      result.reserve((Source.size() - 2) / 2);
      // Units are copied unchecked, so an unpaired surrogate passes through, unlike in the
      // big-endian branch; an odd last byte is dropped.
      for (size_t i = 2; i + 1 < Source.size(); i += 2)
        result.push_back(static_cast<char16_t>(static_cast<uint8_t>(Source[i]) |
                                               (static_cast<uint8_t>(Source[i + 1]) << 8)));
      return result;
    }
  }
  const auto& table = PDFDocToUnicode();
  std::u16string result(Source.size(), u'\0');
  for (size_t i = 0; i < Source.size(); ++i) result[i] = table[static_cast<uint8_t>(Source[i])];
  return result;
}

std::string PDFTextStringToUTF8(std::string_view Source) { return WideToUTF8(PDFTextStringToWide(Source)); }

std::string WideToPDFDocEncoding(std::u16string_view Value) {
  std::string result(Value.size(), '?');
  // Works per UTF-16 unit, so a surrogate pair becomes two question marks.
  for (size_t i = 0; i < Value.size(); ++i) {
    const int32_t code = UnicodeToPDFDocCode(Value[i]);
    if (code >= 0) result[i] = static_cast<char>(code);
  }
  return result;
}

std::u16string ASCIIBytesToWide(std::string_view Source) {
  std::u16string result(Source.size(), u'\0');
  for (size_t i = 0; i < Source.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(Source[i]);
    result[i] = b <= 126 ? b : u'\xFFFD';
  }
  return result;
}

std::string WideToLatin1Bytes(std::u16string_view Value) {
  std::string result;
  result.reserve(Value.size());
  for (char16_t ch : Value)
    if (ch < 256) result.push_back(static_cast<char>(ch));
  return result;
}
