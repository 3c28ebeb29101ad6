// The hosts on a virtual display: each program starts, shows its window under
// its caption with the designed client size, and ends when it is told to.
#include "hosts/brisolt/BrisoltLayout.h"
#include "hosts/quendle/QuendleLayout.h"
#include "hosts/varnhelm/VarnhelmLayout.h"
#include "support/SplitList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A program started by the test; ended by its process id when the object goes.
class TChild {
public:
  // Extra: an environment entry for the child (NAME=value), empty for none.
  // KeepFd: a descriptor the child keeps open; the others are closed.
  // Log: where its output goes (empty: nowhere).
  TChild(const std::vector<std::string>& Command, const std::string& Extra, int KeepFd = -1,
         const std::string& Log = "") {
    FPid = fork();
    if (FPid == 0) {
      if (!Extra.empty())
        putenv(const_cast<char*>(Extra.c_str()));
      const int devnull = open("/dev/null", O_RDWR);
      const int output = Log.empty() ? devnull : open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(devnull, 0);
      dup2(output, 1);
      dup2(output, 2);
      for (int fd = 3; fd < 256; ++fd)
        if (fd != KeepFd)
          close(fd);
      std::vector<char*> argv;
      for (const auto& arg : Command)
        argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~TChild() { Stop(); }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Started() const { return FPid > 0; }
  // Still running (not yet ended by itself).
  bool Running() {
    if (FPid <= 0)
      return false;
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
      FPid = -1;
      return false;
    }
    return true;
  }
  void Stop() {
    if (FPid <= 0)
      return;
    kill(FPid, SIGTERM);
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = -1;
  }

private:
  pid_t FPid = -1;
};

int RunToEnd(const std::vector<std::string>& Command, const std::string& Extra) {
  const pid_t pid = fork();
  if (pid == 0) {
    putenv(const_cast<char*>(Extra.c_str()));
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::vector<char*> argv;
    for (const auto& arg : Command)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OnPath(const std::string& Program) {
  const char* path = std::getenv("PATH");
  for (const auto& dir : SplitList(path ? path : "/usr/bin", ':'))
    if (access((dir + "/" + Program).c_str(), X_OK) == 0)
      return true;
  return false;
}

// A virtual X display. The number is drawn from a wide range rather than the
// first free one, so a server just starting never takes the number of one just
// ending (whose clean-up would remove the new one's socket); a number in use
// makes Xvfb end at once, and another is tried.
class TVirtualDisplay {
public:
  TVirtualDisplay() {
    std::mt19937 random(static_cast<uint32_t>(getpid()) ^
                        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 10 && FName.empty(); ++attempt) {
      const std::string number = std::to_string(std::uniform_int_distribution<int>(100, 29999)(random));
      int fds[2];
      if (pipe(fds) != 0)
        return;
      auto server = std::make_unique<TChild>(std::vector<std::string>{"Xvfb", ":" + number, "-displayfd",
                                                                      std::to_string(fds[1]), "-screen", "0",
                                                                      "1280x1024x24", "-nolisten", "tcp"},
                                             "", fds[1], std::string(DUMPS_DIR) + "/Xvfb-" + number + ".log");
      close(fds[1]);
      // Xvfb writes the number once it takes connections, or ends without.
      std::string reported;
      pollfd wait{fds[0], POLLIN, 0};
      while (poll(&wait, 1, 60000) == 1) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
          break;
        reported += c;
      }
      close(fds[0]);
      if (reported == number) {
        FServer = std::move(server);
        FName = ":" + number;
      }
    }
  }
  const std::string& Name() const { return FName; }

private:
  std::unique_ptr<TChild> FServer;
  std::string FName;
};

struct TDump {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

// The header of an X window dump: 25 big-endian 32-bit fields.
bool ReadDumpHeader(const std::string& Path, TDump& Dump) {
  std::ifstream in(Path, std::ios::binary);
  unsigned char bytes[100];
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
    return false;
  auto field = [&](int Index) {
    const unsigned char* p = bytes + 4 * Index;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  };
  if (field(1) != 7) // file version
    return false;
  Dump.Width = field(4);
  Dump.Height = field(5);
  Dump.X = static_cast<int32_t>(field(22));
  Dump.Y = static_cast<int32_t>(field(23));
  return true;
}

struct THostProgram {
  std::string Program;
  std::function<THostLayout()> Layout;
};

void PrintTo(const THostProgram& Host, std::ostream* Out) { *Out << Host.Program; }

class HostWindowsTest : public testing::TestWithParam<THostProgram> {
protected:
  static void SetUpTestSuite() {
    mkdir(DUMPS_DIR, 0755);
    if (OnPath("Xvfb") && OnPath("xwd"))
      FDisplay = new TVirtualDisplay();
  }
  static void TearDownTestSuite() {
    delete FDisplay;
    FDisplay = nullptr;
  }
  static TVirtualDisplay* FDisplay;
};
TVirtualDisplay* HostWindowsTest::FDisplay = nullptr;

TEST_P(HostWindowsTest, ShowsItsWindowWithTheDesignedClientSize) {
  if (!FDisplay)
    GTEST_SKIP() << "Xvfb or xwd is not installed";
  ASSERT_FALSE(FDisplay->Name().empty()) << "Xvfb did not start";
  const THostLayout layout = GetParam().Layout();
  const std::string display = "DISPLAY=" + FDisplay->Name();

  std::vector<std::string> command = SplitList(HOST_EMULATOR, '|');
  command.push_back(std::string(HOSTS_DIR) + "/" + GetParam().Program);
  const std::string dump = std::string(DUMPS_DIR) + "/" + GetParam().Program + ".xwd";
  const std::string log = std::string(DUMPS_DIR) + "/" + GetParam().Program + ".log";
  // The window is there once xwd can take it. Under qemu-i386 the host's first
  // connection to the display now and then fails; a host that ends early is
  // started again, a few times.
  bool taken = false;
  for (int start = 0; start < 3 && !taken; ++start) {
    TChild host(command, display, -1, log);
    ASSERT_TRUE(host.Started());
    for (int attempt = 0; attempt < 600 && !taken && host.Running(); ++attempt) {
      taken = RunToEnd({"xwd", "-silent", "-name", layout.Caption(), "-out", dump}, display) == 0;
      if (!taken)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (taken) {
      EXPECT_TRUE(host.Running()) << "the host ended by itself";
    }
  } // each host is ended by its process id here
  ASSERT_TRUE(taken) << "no window named '" << layout.Caption() << "' on " << FDisplay->Name() << "; see " << log;

  TDump header;
  ASSERT_TRUE(ReadDumpHeader(dump, header)) << dump;
  EXPECT_EQ(header.Width, static_cast<uint32_t>(layout.Window.Width));
  EXPECT_EQ(header.Height, static_cast<uint32_t>(layout.Window.Height));
  // With no window manager to move it, the window stands where it was put.
  EXPECT_EQ(header.X, layout.Window.Left);
  EXPECT_EQ(header.Y, layout.Window.Top);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostWindowsTest,
                         testing::Values(THostProgram{"H_Brisolt", BrisoltLayout},
                                         THostProgram{"H_Quendle", QuendleLayout},
                                         THostProgram{"H_Varnhelm", VarnhelmLayout}),
                         [](const testing::TestParamInfo<THostProgram>& Info) { return Info.param.Program; });

} // namespace
