/*
 * Shows the form first, because FLTK's loop ends when no window is shown.
 */
#include "platform/forms/TApplication.h"

#include "platform/forms/TForm.h"

#include <FL/Fl.H>

int TApplication::Run(TForm& MainForm) {
  MainForm.Show();
  return Fl::run();
}
