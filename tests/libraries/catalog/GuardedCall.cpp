#include "GuardedCall.h"

#include "support/SplitList.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

TGuardedCall RunGuardedCall(const std::string& Export, const std::string& Path, const TCallBounds& Bounds) {
  std::vector<std::string> command = SplitList(EXPORT_CALL_EMULATOR, '|');
  command.push_back(EXPORT_CALL_PROGRAM);
  command.push_back(Export);
  command.push_back(Path);
  // AddressSanitizer reserves far more address space than it uses, so under
  // it the bound is its own resident-size limit; otherwise the address space.
#if ENGINE_SANITIZED
  const std::string asan = "ASAN_OPTIONS=hard_rss_limit_mb=" + std::to_string(Bounds.MemoryMB) +
                           ":detect_leaks=1";
#endif
  int output[2];
  TGuardedCall result;
  if (pipe(output) != 0) {
    result.Outcome = "no pipe";
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit cpu{rlim_t(Bounds.CpuSeconds), rlim_t(Bounds.CpuSeconds) + 5};
    setrlimit(RLIMIT_CPU, &cpu);
#if ENGINE_SANITIZED
    putenv(const_cast<char*>(asan.c_str()));
#else
    if (std::strlen(EXPORT_CALL_EMULATOR) == 0) {
      rlimit memory{rlim_t(Bounds.MemoryMB) << 20, rlim_t(Bounds.MemoryMB) << 20};
      setrlimit(RLIMIT_AS, &memory);
    }
#endif
    dup2(output[1], 1);
    close(output[0]);
    close(output[1]);
    std::vector<char*> argv;
    for (auto& arg : command)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(output[1]);
  // A call that waits without spending CPU time is ended by the clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Bounds.CpuSeconds * 3 + 30);
  pollfd wait{output[0], POLLIN, 0};
  bool timedOut = false;
  for (;;) {
    const int ready = poll(&wait, 1, 1000);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t got = read(output[0], buffer, sizeof buffer);
      if (got <= 0)
        break;
      result.Answer.append(buffer, static_cast<size_t>(got));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
  }
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!result.Answer.empty() && result.Answer.back() == '\n')
    result.Answer.pop_back();
  if (timedOut)
    result.Outcome = "still running after the wall-clock limit";
  else if (WIFSIGNALED(status))
    result.Outcome = std::string("ended by signal ") + strsignal(WTERMSIG(status));
  else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    result.Outcome = "exit code " + std::to_string(WEXITSTATUS(status));
  else {
    result.Finished = true;
    result.Outcome = "answered";
  }
  return result;
}
