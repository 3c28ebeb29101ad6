/*
 * Runs shell commands under a time limit and collects output and exit code. Arguments with special
 * characters go through ShellQuoted before they join a command.
 */
#include "support/OutsideTools.h"

#include <sys/wait.h>

#include <cstdio>

TToolRun RunTool(const std::string& Command) {
  TToolRun Result;
  FILE* Pipe = popen(("timeout 30 " + Command + " 2>/dev/null").c_str(), "r");
  if (Pipe == nullptr) return Result;
  char Buffer[4096];
  size_t N = 0;
  while ((N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0) Result.Output.append(Buffer, N);
  const int Status = pclose(Pipe);
  // A shell ended by a signal has no exit code and gives -1.
  Result.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return Result;
}

bool ToolWorks(const std::string& Command) { return RunTool(Command).Status == 0; }

std::string ShellQuoted(const std::string& S) {
  std::string Result = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (const char C : S) Result += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Result + "'";
}
