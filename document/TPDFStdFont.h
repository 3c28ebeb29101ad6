#pragma once

#include <cstdint>

// The standard 14 fonts; value + 1 is the standard font number of the metric
// tables.
enum TPDFStdFont : uint8_t {
  sfCourier,
  sfCourierBold,
  sfCourierBoldOblique,
  sfCourierOblique,
  sfHelvetica,
  sfHelveticaBold,
  sfHelveticaBoldOblique,
  sfHelveticaOblique,
  sfTimesRoman,
  sfTimesBold,
  sfTimesItalic,
  sfTimesBoldItalic,
  sfSymbol,
  sfZapfDingbats
};
