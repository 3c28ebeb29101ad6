#include "document/TPDFPainter.h"

void TPDFPainter::Clear() {
  FSource.clear();
  Changed();
}

void TPDFPainter::Changed() {
  if (OnChange) OnChange(this);
}
