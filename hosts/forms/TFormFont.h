#pragma once

// The fonts of the forms: the designs' "MS Sans Serif" is not on Linux, so the
// forms use FLTK's Helvetica (through fontconfig) at the designed pixel heights.
struct TFormFont {
  int Size = 11;
  bool Bold = false;
};
