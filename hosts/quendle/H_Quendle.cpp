// H_Quendle: one window that calls every export of Quendle on a file the user picks.
#include "hosts/THostForm.h"
#include "hosts/quendle/QuendleLayout.h"
#include "hosts/forms/TApplication.h"

int main() {
  THostForm Form1(QuendleLayout());
  return TApplication::Run(Form1.Form());
}
