#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// PDF text strings: FE FF + UTF-16BE, FF FE + UTF-16LE (read only), or else
// PDFDocEncoding (ISO 32000-1 Annex D).

// The UTF-16 value of each PDFDocEncoding byte. Built once, on first use.
const std::array<char16_t, 256>& PDFDocToUnicode();
// Builds the table ahead of first use.
void BuildPDFDocTable();

// The PDFDocEncoding byte of Ch, -1 when it has none.
int32_t UnicodeToPDFDocCode(char16_t Ch);

std::string WideToPDFTextString(std::u16string_view Value, bool ForceUnicode = false);
std::u16string PDFTextStringToWide(std::string_view Source);
// UTF-8 bytes of a PDF text string.
std::string PDFTextStringToUTF8(std::string_view Source);

// One byte per character, "?" where PDFDocEncoding has none.
std::string WideToPDFDocEncoding(std::u16string_view Value);
// Bytes up to 126 keep their value, larger ones become U+FFFD.
std::u16string ASCIIBytesToWide(std::string_view Source);
// Characters below 256 as bytes; all others dropped.
std::string WideToLatin1Bytes(std::u16string_view Value);
