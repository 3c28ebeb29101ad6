/*
 * Builds a window of fixed size on FLTK and fills it with buttons, edits and labels. Each Add
 * method opens the window as FLTK's current group, creates the control so that its widget lands
 * there, and closes the group again on return. The controls are held by unique_ptr, so the
 * references handed out stay valid while the vectors grow.
 */
#include "hosts/forms/TForm.h"

#include "hosts/forms/FormStyle.h"

#include <FL/Fl_Double_Window.H>

namespace {

// New widgets join the window while it is the current group.
class TWindowBuilding {
public:
  explicit TWindowBuilding(Fl_Window& Window) : FWindow(Window) { FWindow.begin(); }
  ~TWindowBuilding() { FWindow.end(); }
  TWindowBuilding(const TWindowBuilding&) = delete;
  TWindowBuilding& operator=(const TWindowBuilding&) = delete;

private:
  Fl_Window& FWindow;
};

} // namespace

TForm::TForm(const TBounds& Bounds, const std::string& Caption)
    : FWindow(std::make_unique<Fl_Double_Window>(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height)) {
  // An FLTK window starts out as the current group; ending it here keeps widgets created elsewhere
  // from joining it by accident.
  FWindow->end();
  FWindow->copy_label(Caption.c_str());
  FWindow->color(FL_BACKGROUND_COLOR);
  ApplyFont(*FWindow, TFormFont{});
  // A fixed-size window, as designed.
  FWindow->size_range(Bounds.Width, Bounds.Height, Bounds.Width, Bounds.Height);
}

TForm::~TForm() = default;

TButton& TForm::AddButton(const TBounds& Bounds, const std::string& Caption) {
  // The destructor ends the group on every way out, an exception from the control's constructor
  // included.
  TWindowBuilding building(*FWindow);
  FButtons.push_back(std::make_unique<TButton>(Bounds, Caption));
  return *FButtons.back();
}

TEdit& TForm::AddEdit(const TBounds& Bounds) {
  TWindowBuilding building(*FWindow);
  FEdits.push_back(std::make_unique<TEdit>(Bounds));
  return *FEdits.back();
}

TLabel& TForm::AddLabel(const TBounds& Bounds, const std::string& Caption, const TFormFont& Font) {
  TWindowBuilding building(*FWindow);
  FLabels.push_back(std::make_unique<TLabel>(Bounds, Caption, Font));
  return *FLabels.back();
}

std::string TForm::Caption() const { return FWindow->label() ? FWindow->label() : ""; }

TBounds TForm::Bounds() const { return {FWindow->x(), FWindow->y(), FWindow->w(), FWindow->h()}; }

void TForm::Show() { FWindow->show(); }
