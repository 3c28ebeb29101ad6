/*
 * Empties the content text and reports it through OnChange; also keeps the font selection.
 */
#include "document/TPDFPainter.h"

void TPDFPainter::Clear() {
  FSource.clear();
  Changed();
}

void TPDFPainter::Changed() {
  if (OnChange) OnChange(this);
}

void TPDFPainter::SelectFont(TPDFFont* Font, double Size) {
  if (Font == nullptr) {
    return;
  }
  FFont = Font;
  FTextSize = Size > 0 ? Size : 1;
}
