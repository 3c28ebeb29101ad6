/*
 * Starts qpdf directly with fork and exec, so passwords and paths need no shell quoting, and reads
 * its standard output through a pipe. The availability check and the encryption helper both go
 * through RunQpdf and judge by its exit code.
 */
#include "support/QpdfReference.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

std::string RunQpdf(const std::vector<std::string>& Args, int& ExitCode) {
  ExitCode = -1;
  int Pipe[2];
  if (pipe(Pipe) != 0) return std::string();
  const pid_t Child = fork();
  if (Child < 0) {
    close(Pipe[0]);
    close(Pipe[1]);
    return std::string();
  }
  if (Child == 0) {
    dup2(Pipe[1], STDOUT_FILENO);
    close(Pipe[0]);
    close(Pipe[1]);
    // Warnings go nowhere; only the answer on standard output counts.
    if (FILE* Null = freopen("/dev/null", "w", stderr)) (void)Null;
    std::vector<char*> Argv;
    static char Program[] = "qpdf";
    Argv.push_back(Program);
    for (const std::string& Arg : Args) Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    execvp("qpdf", Argv.data());
    // _exit leaves out the exit handlers and stdio buffers copied from the parent. A qpdf that
    // cannot be started shows as code 127.
    _exit(127);
  }
  // While the parent held this end open, read would never report the end of the output.
  close(Pipe[1]);
  std::string Output;
  char Buffer[4096];
  // The pipe is emptied before waiting. Otherwise a child with much output would block on a full
  // pipe and never end.
  for (;;) {
    const ssize_t Count = read(Pipe[0], Buffer, sizeof Buffer);
    if (Count <= 0) break;
    Output.append(Buffer, size_t(Count));
  }
  close(Pipe[0]);
  int Status = 0;
  if (waitpid(Child, &Status, 0) == Child && WIFEXITED(Status)) ExitCode = WEXITSTATUS(Status);
  return Output;
}

bool QpdfAvailable() {
  // Tried once per process; later calls reuse the answer.
  static const bool Available = [] {
    int Code = -1;
    RunQpdf({"--version"}, Code);
    return Code == 0;
  }();
  return Available;
}

bool QpdfEncrypt(const std::string& In, const std::string& Out, const std::string& User, const std::string& Owner,
                 int KeyBits, const std::vector<std::string>& Options, bool ObjectStreams) {
  std::vector<std::string> Args{"--allow-weak-crypto",
                                ObjectStreams ? "--object-streams=generate" : "--object-streams=disable",
                                "--encrypt", User, Owner, std::to_string(KeyBits)};
  Args.insert(Args.end(), Options.begin(), Options.end());
  // "--" closes the encryption options, so Options must come before it and the file names after.
  Args.insert(Args.end(), {"--", In, Out});
  int Code = -1;
  RunQpdf(Args, Code);
  // 3: made, with warnings.
  return Code == 0 || Code == 3;
}
