#pragma once

#include "hosts/forms/TBounds.h"

#include <string>

class Fl_Input;

// A one-line text field. Texts cross this interface as UTF-16.
class TEdit {
public:
  explicit TEdit(const TBounds& Bounds);
  TEdit(const TEdit&) = delete;
  TEdit& operator=(const TEdit&) = delete;

  std::u16string Text() const;
  void SetText(const std::u16string& Text);
  TBounds Bounds() const;

private:
  Fl_Input* FWidget; // owned by the form's window
};
