#pragma once

#include <functional>
#include <string>

// The system's dialog for picking one existing file.
class TOpenDialog {
public:
  // Runs the dialog; true with FileName set to the full path when the user
  // confirms a file, false (FileName unchanged) when the dialog is cancelled.
  bool Execute();

  std::u16string FileName;
  // Stands in for the system dialog when set (answers like Execute).
  std::function<bool(std::u16string& Chosen)> Chooser;
};
