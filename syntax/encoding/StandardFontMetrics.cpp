/*
 * Answers glyph widths by name or by code from metrics data that is inflated and parsed once. The
 * first request with a valid font number loads all 14 fonts into a shared table, and later calls
 * only read it.
 */
#include "syntax/encoding/StandardFontMetrics.h"

#include <array>
#include <map>
#include <string>

#include "platform/Resources.h"
#include "syntax/filters/Flate.h"

namespace {

// Metrics items are 15910 + font number.
constexpr int32_t kMetricsResourceBase = 15910;

struct TFontWidths {
  std::map<std::string, int32_t, std::less<>> ByName;
  std::array<int32_t, 256> ByCode{};
};

// A record is a little-endian code, a little-endian width, a name length and the name. The bytes
// 65 0 210 2 1 "A" give code 65 and width 2 * 256 + 210 = 722, and P moves on by 6. A cut-off last
// record is ignored.
TFontWidths LoadFont(int32_t FontNumber) {
  TFontWidths Font;
  std::string Data = FlateDecompress(std::string(FindRawResource(kMetricsResourceBase + FontNumber)));
  size_t P = 0;
  while (P + 5 <= Data.size()) {
    auto Word = [&](size_t At) {
      return static_cast<int32_t>(static_cast<uint8_t>(Data[At]) | static_cast<uint8_t>(Data[At + 1]) << 8);
    };
    int32_t Code = Word(P);
    int32_t Width = Word(P + 2);
    size_t Length = static_cast<uint8_t>(Data[P + 4]);
    if (P + 5 + Length > Data.size()) break;
    // For a repeated name emplace keeps the first width, while ByCode keeps the last one for a
    // code.
    Font.ByName.emplace(Data.substr(P + 5, Length), Width);
    if (Code < 256) Font.ByCode[static_cast<size_t>(Code)] = Width;
    P += 5 + Length;
  }
  return Font;
}

const TFontWidths* Font(int32_t FontNumber) {
  if (FontNumber < 1 || FontNumber > 14) return nullptr;
  static const std::array<TFontWidths, 14> Fonts = [] {
    std::array<TFontWidths, 14> All;
    for (int32_t I = 0; I < 14; ++I) All[static_cast<size_t>(I)] = LoadFont(I + 1);
    return All;
  }();
  return &Fonts[static_cast<size_t>(FontNumber - 1)];
}

}  // namespace

int32_t StandardGlyphWidth(int32_t FontNumber, std::string_view Name) {
  const TFontWidths* F = Font(FontNumber);
  if (F == nullptr) return -1;
  auto It = F->ByName.find(Name);
  return It == F->ByName.end() ? -1 : It->second;
}

int32_t StandardCodeWidth(int32_t FontNumber, int32_t Code) {
  const TFontWidths* F = Font(FontNumber);
  if (F == nullptr || Code < 0 || Code > 255) return 0;
  return F->ByCode[static_cast<size_t>(Code)];
}
