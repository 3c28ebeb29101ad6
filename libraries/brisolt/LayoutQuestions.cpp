/*
 * Turns facade answers into the whole numbers and text that the exports return. The page questions
 * set the units and then select the page before reading a size, so they leave the facade's
 * selection changed.
 */
#include "libraries/brisolt/LayoutQuestions.h"

#include "facade/TTrelliq.h"
#include "libraries/brisolt/TSubstringIndex.h"

#include <cmath>
#include <limits>

int32_t RoundPoints(double Value) {
  if (std::isnan(Value)) {
    return 0;
  }
  // Range checks come before the cast, because converting an out-of-range double to int32_t is
  // undefined behaviour.
  if (Value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (Value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  // Round to nearest, ties to even: the default rounding mode.
  return static_cast<int32_t>(std::nearbyint(Value));
}

int32_t AskPageWidth(TTrelliq& Facade, int32_t PageNumber) {
  Facade.SetMeasurementUnits(0);
  Facade.SelectPage(PageNumber);
  return RoundPoints(Facade.PageWidth());
}

int32_t AskPageHeight(TTrelliq& Facade, int32_t PageNumber) {
  Facade.SetMeasurementUnits(0);
  Facade.SelectPage(PageNumber);
  return RoundPoints(Facade.PageHeight());
}

int32_t AskFormat(TTrelliq& Facade, int32_t PageNumber) {
  Facade.SetMeasurementUnits(0);
  Facade.SelectPage(PageNumber);
  const int32_t height = RoundPoints(Facade.PageHeight());
  const int32_t width = RoundPoints(Facade.PageWidth());
  // The rounded sizes are compared, so a page of 595.2 by 595.4 points counts as square and gives
  // 2.
  return height > width ? 1 : 2;
}

int32_t AskLayerCount(TTrelliq& Facade) { return Facade.ContentStreamCount(); }

std::u16string AskFontList(TTrelliq& Facade) {
  if (Facade.HasFontResources() == 0) {
    return std::u16string();
  }
  Facade.FindFonts();
  // "Occurs in the list" is a substring test over the whole list text.
  TSubstringIndex list;
  for (int32_t i = 1;; ++i) {
    const int32_t handle = Facade.GetFontID(i);
    if (handle == 0) {
      break;
    }
    Facade.SelectFont(handle);
    const std::u16string name = Facade.FontName();
    const bool embedded = Facade.GetFontIsEmbedded() == 1;
    // After "Arial-Bold" is listed, "Arial" is skipped as part of it. A font with an empty name is
    // listed each time.
    if (!name.empty() && list.Contains(name)) {
      continue;
    }
    std::u16string item = list.Text().empty() ? u"" : u"; ";
    item += embedded ? u"Emb:" : u"Ref:";
    list.Append(item + name);
  }
  return list.Text();
}
