#pragma once

class TForm;

// The program's message loop.
class TApplication {
public:
  // Shows MainForm and dispatches events until every window is closed; answers
  // the program's exit code.
  static int Run(TForm& MainForm);
};
