/*
 * Asks for one file, through Chooser when it is set and FLTK's native dialog otherwise, and keeps
 * the path.
 */
#include "hosts/forms/TOpenDialog.h"

#include "syntax/text/UTFConverters.h"

#include <FL/Fl_Native_File_Chooser.H>

bool TOpenDialog::Execute() {
  // A local takes the answer, so a Chooser that writes to it and then returns false leaves
  // FileName alone.
  std::u16string chosen;
  if (Chooser) {
    if (!Chooser(chosen))
      return false;
  } else {
    Fl_Native_File_Chooser dialog(Fl_Native_File_Chooser::BROWSE_FILE);
    // show returns 0 for a pick, 1 for a cancel and -1 for an error; the last two both end as
    // false.
    if (dialog.show() != 0 || !dialog.filename())
      return false;
    chosen = UTF8ToWide(dialog.filename());
  }
  FileName = chosen;
  return true;
}
