#pragma once

#include <string>

// One export of the three libraries, callable by name from a test, benchmark,
// fuzz target or the one-call runner.
struct TExportEntry {
  const char* Library;
  const char* Name;
  bool AnswersText;
  // Calls the export once (page exports with page 1) and answers what it
  // answered: the digits of a number, or a copy of the text.
  std::u16string (*Call)(const char16_t* FileName);
};
