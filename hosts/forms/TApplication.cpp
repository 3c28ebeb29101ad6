/*
 * The window is shown first because Fl::run returns once no window is shown.
 */
#include "hosts/forms/TApplication.h"

#include "hosts/forms/TForm.h"

#include <FL/Fl.H>

int TApplication::Run(TForm& MainForm) {
  MainForm.Show();
  return Fl::run();
}
