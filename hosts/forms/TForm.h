#pragma once

#include "hosts/forms/TBounds.h"
#include "hosts/forms/TButton.h"
#include "hosts/forms/TEdit.h"
#include "hosts/forms/TFormFont.h"
#include "hosts/forms/TLabel.h"

#include <memory>
#include <string>
#include <vector>

class Fl_Window;

// One top-level window of fixed client size with its controls. The form owns
// its controls; building one needs no display, showing one does.
class TForm {
public:
  // Bounds: the window's position on the screen and its client size.
  TForm(const TBounds& Bounds, const std::string& Caption);
  ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  TButton& AddButton(const TBounds& Bounds, const std::string& Caption);
  TEdit& AddEdit(const TBounds& Bounds);
  TLabel& AddLabel(const TBounds& Bounds, const std::string& Caption, const TFormFont& Font);

  std::string Caption() const;
  TBounds Bounds() const;
  void Show();

private:
  std::unique_ptr<Fl_Window> FWindow; // owns the widgets of the controls below
  std::vector<std::unique_ptr<TButton>> FButtons;
  std::vector<std::unique_ptr<TEdit>> FEdits;
  std::vector<std::unique_ptr<TLabel>> FLabels;
};
