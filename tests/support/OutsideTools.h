#pragma once

#include <string>

// Outside tools (qpdf, pdfinfo) run through the shell as references.

struct TToolRun {
  int Status = -1;  // the exit code (124: stopped by the time limit); -1: did not run
  std::string Output;
};

// Runs Command through the shell with its error output dropped; a tool that
// loops on a broken file is stopped after 30 seconds.
TToolRun RunTool(const std::string& Command);

// Whether Command (a version query, say) runs and ends with code 0.
bool ToolWorks(const std::string& Command);

// S as one shell word.
std::string ShellQuoted(const std::string& S);
