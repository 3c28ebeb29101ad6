/*
 * Puts a face and size on an FLTK widget, bold or regular Helvetica.
 */
#include "hosts/forms/FormStyle.h"

#include <FL/Fl_Input_.H>
#include <FL/Fl_Widget.H>

void ApplyFont(Fl_Widget& Widget, const TFormFont& Font) {
  const Fl_Font face = Font.Bold ? FL_HELVETICA_BOLD : FL_HELVETICA;
  Widget.labelfont(face);
  Widget.labelsize(Font.Size);
  // Input fields keep a separate font for their typed text.
  if (auto* input = dynamic_cast<Fl_Input_*>(&Widget)) {
    input->textfont(face);
    input->textsize(Font.Size);
  }
}
