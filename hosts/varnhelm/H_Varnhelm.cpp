// H_Varnhelm: one window that calls every export of Varnhelm on a file the user picks.
#include "hosts/THostForm.h"
#include "hosts/varnhelm/VarnhelmLayout.h"
#include "hosts/forms/TApplication.h"

int main() {
  THostForm Form1(VarnhelmLayout());
  return TApplication::Run(Form1.Form());
}
