#pragma once

#include <array>
#include <cstdint>
#include <string>

// The single-byte encodings the font code knows.
enum TPDFEncodingVector : uint8_t {
  peStandard,
  peMacRoman,
  peWinAnsi,
  pePDFDoc,
  peMacExpertEncoding,
  peSymbol,
  peIdentityH
};

// Per code of an encoding: the glyph name, the UTF-16 unit, the width in
// 1/1000 text-space units.
using TPDFCharsetNames = std::array<std::string, 256>;
using TPDFCharsetWide = std::array<char16_t, 256>;
using TPDFCharsetWidths = std::array<double, 256>;
