/*
 * Shows a caption in a frameless FLTK box and reads caption, place and font back from that widget,
 * so no second copy can drift from it.
 */
#include "hosts/forms/TLabel.h"

#include "hosts/forms/FormStyle.h"

#include <FL/Fl_Box.H>

TLabel::TLabel(const TBounds& Bounds, const std::string& Caption, const TFormFont& Font)
    : FWidget(new Fl_Box(FL_NO_BOX, Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height, nullptr)) {
  FWidget->copy_label(Caption.c_str());
  FWidget->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
  ApplyFont(*FWidget, Font);
}

std::string TLabel::Caption() const { return FWidget->label() ? FWidget->label() : ""; }

TBounds TLabel::Bounds() const { return {FWidget->x(), FWidget->y(), FWidget->w(), FWidget->h()}; }

// Only the exact font FL_HELVETICA_BOLD reads back as bold.
TFormFont TLabel::Font() const { return {FWidget->labelsize(), FWidget->labelfont() == FL_HELVETICA_BOLD}; }
