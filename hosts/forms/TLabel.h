#pragma once

#include "hosts/forms/TBounds.h"
#include "hosts/forms/TFormFont.h"

#include <string>

class Fl_Box;

// A transparent, word-wrapped text of fixed size (not sized to its text).
class TLabel {
public:
  TLabel(const TBounds& Bounds, const std::string& Caption, const TFormFont& Font);
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;

  std::string Caption() const;
  TBounds Bounds() const;
  TFormFont Font() const;

private:
  Fl_Box* FWidget; // owned by the form's window
};
