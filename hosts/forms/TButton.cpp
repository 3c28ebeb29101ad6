/*
 * Wraps an FLTK button and forwards its clicks to OnClick.
 */
#include "hosts/forms/TButton.h"

#include "hosts/forms/FormStyle.h"

#include <FL/Fl_Button.H>

TButton::TButton(const TBounds& Bounds, const std::string& Caption)
    : FWidget(new Fl_Button(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height)) {
  // FLTK's copying variant is used because plain label() keeps only the pointer, and Caption may
  // be a temporary.
  FWidget->copy_label(Caption.c_str());
  ApplyFont(*FWidget, TFormFont{});
  // The widget keeps this address, so the object must stay where it was built.
  FWidget->callback([](Fl_Widget*, void* Self) { static_cast<TButton*>(Self)->Click(); }, this);
}

std::string TButton::Caption() const { return FWidget->label() ? FWidget->label() : ""; }

void TButton::SetHint(const std::string& Hint) { FWidget->copy_tooltip(Hint.c_str()); }

std::string TButton::Hint() const { return FWidget->tooltip() ? FWidget->tooltip() : ""; }

TBounds TButton::Bounds() const { return {FWidget->x(), FWidget->y(), FWidget->w(), FWidget->h()}; }

void TButton::Click() {
  // Calling an empty std::function would throw.
  if (OnClick)
    OnClick();
}
