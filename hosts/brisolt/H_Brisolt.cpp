// H_Brisolt: one window that calls every export of Brisolt on a file the user picks.
#include "hosts/THostForm.h"
#include "hosts/brisolt/BrisoltLayout.h"
#include "hosts/forms/TApplication.h"

int main() {
  THostForm Form1(BrisoltLayout());
  return TApplication::Run(Form1.Form());
}
