#include "GuardedCall.h"

#include "support/SplitList.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The line of the child's error output that says why it ended: a sanitizer's
// summary, else its first report line, else the C++ run time's last words.
std::string Reason(const std::string& Errors) {
  std::string first;
  for (const auto& line : SplitList(Errors, '\n')) {
    if (line.rfind("SUMMARY: ", 0) == 0)
      return line;
    if (first.empty() && (line.find("Sanitizer") != std::string::npos || line.find("runtime error") != std::string::npos ||
                          line.rfind("terminate called", 0) == 0))
      first = line;
  }
  return first;
}

struct TChild {
  pid_t Pid = -1;
  int Output = -1;
  int Errors = -1;
};

// Starts the runner with Arguments; the child's CPU time is limited to
// CpuSeconds (SIGXCPU, then SIGKILL 5 s later) and its memory to MemoryMB.
TChild Start(const std::vector<std::string>& Arguments, rlim_t CpuSeconds, int MemoryMB) {
  std::vector<std::string> command = SplitList(EXPORT_CALL_EMULATOR, '|');
  command.insert(command.end(), Arguments.begin(), Arguments.end());
  // AddressSanitizer reserves far more address space than it uses, so under
  // it the bound is its own resident-size limit; otherwise the address space.
  // The environment is made here: between fork and exec only calls that
  // allocate nothing are safe.
  std::vector<std::string> environment;
  for (char** item = environ; *item; ++item)
    if (std::strncmp(*item, "ASAN_OPTIONS=", 13) != 0)
      environment.emplace_back(*item);
#if ENGINE_SANITIZED
  environment.push_back("ASAN_OPTIONS=hard_rss_limit_mb=" + std::to_string(MemoryMB) + ":detect_leaks=1");
#endif
  std::vector<char*> envp;
  for (auto& item : environment)
    envp.push_back(item.data());
  envp.push_back(nullptr);
  int output[2];
  int errors[2];
  TChild child;
  if (pipe2(output, O_CLOEXEC) != 0)
    return child;
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(output[0]);
    close(output[1]);
    return child;
  }
  std::vector<char*> argv;
  for (auto& arg : command)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  child.Pid = fork();
  if (child.Pid == 0) {
    rlimit cpu{CpuSeconds, CpuSeconds + 5};
    setrlimit(RLIMIT_CPU, &cpu);
#if !ENGINE_SANITIZED
    if (std::strlen(EXPORT_CALL_EMULATOR) == 0) {
      rlimit memory{rlim_t(MemoryMB) << 20, rlim_t(MemoryMB) << 20};
      setrlimit(RLIMIT_AS, &memory);
    }
#endif
    dup2(output[1], 1);
    dup2(errors[1], 2);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(output[1]);
  close(errors[1]);
  child.Output = output[0];
  child.Errors = errors[0];
  if (child.Pid < 0) {
    close(child.Output);
    close(child.Errors);
  }
  return child;
}

// The CPU time the process has used, in clock ticks; -1 when it cannot be read.
long CpuTicksOf(pid_t Pid) {
  const std::string stat = ReadFileBytes("/proc/" + std::to_string(Pid) + "/stat");
  const size_t name = stat.rfind(')');
  if (name == std::string::npos)
    return -1;
  // After the name: state, then ten fields, then user and system time.
  const auto fields = SplitList(stat.substr(name + 1), ' ');
  return fields.size() > 12 ? std::atol(fields[11].c_str()) + std::atol(fields[12].c_str()) : -1;
}

// Watches the child to its end. Each "call NAME" line it prints starts a call:
// the wall clock restarts and a fault from then on is that call's, on the
// file the last "file PATH" line named.
TGuardedCall Watch(TChild Child, const TCallSetup& Setup, bool ByLines) {
  TGuardedCall result;
  if (Child.Pid < 0) {
    result.Outcome = "not started";
    return result;
  }
  // On a loaded machine a call may take far longer than its CPU time, so the
  // wall clock ends a call that stops using the CPU; a busy one meets its CPU
  // limit first, and the longer limit ends one that sleeps and works in turn.
  using TClock = std::chrono::steady_clock;
  const auto idle = std::chrono::seconds(Setup.WallSeconds);
  const auto longest = std::chrono::seconds(Setup.CpuSeconds * 10 + Setup.WallSeconds + 30);
  auto started = TClock::now();
  auto progressed = started;
  // Progress is more than a sliver of CPU: a sanitizer's background thread
  // keeps a sleeping child's count creeping up (2 % of the wall limit).
  const long enough = std::max(1L, sysconf(_SC_CLK_TCK) * Setup.WallSeconds / 50);
  long ticks = -1;
  std::string running;
  std::string last;
  std::string file;
  std::string errors;
  std::string pending;
  bool timedOut = false;
  bool idleAtEnd = false;
  pollfd streams[2] = {{Child.Output, POLLIN, 0}, {Child.Errors, POLLIN, 0}};
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    if (poll(streams, 2, 200) > 0)
      for (auto& stream : streams) {
        if (stream.fd < 0 || stream.revents == 0)
          continue;
        char buffer[4096];
        const ssize_t got = read(stream.fd, buffer, sizeof buffer);
        if (got <= 0) {
          close(stream.fd);
          stream.fd = -1;
        } else if (stream.fd == Child.Errors) {
          // Passed on, so a sanitizer's report shows in the test's output.
          ssize_t written = write(2, buffer, size_t(got));
          (void)written;
          errors.append(buffer, size_t(got));
        } else if (!ByLines) {
          result.Answer.append(buffer, size_t(got));
        } else {
          pending.append(buffer, size_t(got));
          for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.rfind("file ", 0) == 0) {
              file = line.substr(5);
            } else if (line.rfind("call ", 0) == 0) {
              running = line.substr(5);
              started = progressed = TClock::now();
            } else if (line.rfind("done ", 0) == 0) {
              last = running;
              running.clear();
            }
          }
        }
      }
    const auto now = TClock::now();
    const long used = CpuTicksOf(Child.Pid);
    if (ticks < 0 || used - ticks >= enough || used < ticks) {
      ticks = used;
      progressed = now;
    }
    if (now - progressed > idle || now - started > longest) {
      timedOut = true;
      idleAtEnd = now - progressed > idle;
      kill(Child.Pid, SIGKILL);
      break;
    }
  }
  for (auto& stream : streams)
    if (stream.fd >= 0)
      close(stream.fd);
  int status = 0;
  waitpid(Child.Pid, &status, 0);
  if (!result.Answer.empty() && result.Answer.back() == '\n')
    result.Answer.pop_back();
  if (timedOut)
    result.Outcome = idleAtEnd ? "waiting without using the CPU past the wall-clock limit"
                               : "still running past the wall-clock limit";
  else if (WIFSIGNALED(status))
    result.Outcome = std::string("ended by signal ") + strsignal(WTERMSIG(status));
  else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    result.Outcome = "exit code " + std::to_string(WEXITSTATUS(status));
  else {
    result.Finished = true;
    result.Outcome = "answered";
    return result;
  }
  const std::string reason = Reason(errors);
  if (!reason.empty())
    result.Outcome += " (" + reason + ")";
  if (ByLines && !running.empty())
    result.Outcome = running + ": " + result.Outcome;
  else if (ByLines)
    result.Outcome = (last.empty() ? "before any call: " : "at the end, after " + last + ": ") + result.Outcome;
  if (!file.empty())
    result.Outcome = file + ": " + result.Outcome;
  return result;
}

} // namespace

TGuardedCall RunGuardedCall(const std::string& Export, const std::string& Path, const TCallSetup& Setup) {
  return Watch(Start({Setup.Runner, Export, Path}, rlim_t(Setup.CpuSeconds), Setup.MemoryMB), Setup, false);
}

TGuardedCall RunGuardedCalls(const std::vector<std::string>& Exports, const std::string& Path,
                             const TCallSetup& Setup) {
  return RunGuardedCalls(Exports, std::vector<std::string>{Path}, Setup);
}

TGuardedCall RunGuardedCalls(const std::vector<std::string>& Exports, const std::vector<std::string>& Paths,
                             const TCallSetup& Setup) {
  std::vector<std::string> arguments = {Setup.Runner, "--each", std::to_string(Setup.CpuSeconds)};
  arguments.insert(arguments.end(), Paths.begin(), Paths.end());
  if (Paths.size() > 1)
    arguments.push_back("--");
  arguments.insert(arguments.end(), Exports.begin(), Exports.end());
  // Each call moves the soft limit up by its own share; this is the hard end.
  const rlim_t total = rlim_t(Setup.CpuSeconds + 5) * Exports.size() * Paths.size() + 60;
  return Watch(Start(arguments, total, Setup.MemoryMB), Setup, true);
}
