#pragma once

#include "hosts/forms/TBounds.h"

#include <functional>
#include <string>

class Fl_Button;

// A push button; its click handler runs on a click and on Click().
class TButton {
public:
  TButton(const TBounds& Bounds, const std::string& Caption);
  TButton(const TButton&) = delete;
  TButton& operator=(const TButton&) = delete;

  std::string Caption() const;
  // The text shown while the pointer rests on the button.
  void SetHint(const std::string& Hint);
  std::string Hint() const;
  TBounds Bounds() const;

  std::function<void()> OnClick;
  // Runs the click handler as a click does.
  void Click();

private:
  Fl_Button* FWidget; // owned by the form's window
};
