// Every export holds on hostile and real files: each call runs in a child
// process with a CPU-time limit and a memory bound, ends by itself, and leaves
// the file as it was.
#include "GuardedCall.h"
#include "HostileFiles.h"
#include "libraries/catalog/ExportCatalog.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

void PrintTo(const THostileFile& File, std::ostream* Out) { *Out << File.Name; }

namespace {

// What must not change: size, mode, modification time and bytes.
struct TFileState {
  bool Exists = false;
  off_t Size = 0;
  mode_t Mode = 0;
  timespec Modified{};
  std::string Bytes;
};

TFileState FileStateOf(const std::string& Path) {
  TFileState state;
  struct stat info {};
  if (stat(Path.c_str(), &info) != 0)
    return state;
  state.Exists = true;
  state.Size = info.st_size;
  state.Mode = info.st_mode;
  state.Modified = info.st_mtim;
  state.Bytes = ReadFileBytes(Path);
  return state;
}

// Empty when nothing changed, else what did.
std::string CompareStates(const TFileState& Before, const TFileState& After) {
  if (!After.Exists)
    return "the file is gone";
  if (After.Size != Before.Size)
    return "its size changed";
  if (After.Mode != Before.Mode)
    return "its mode changed";
  if (After.Modified.tv_sec != Before.Modified.tv_sec || After.Modified.tv_nsec != Before.Modified.tv_nsec)
    return "its modification time changed";
  if (After.Bytes != Before.Bytes)
    return "its bytes changed";
  return "";
}

TCallSetup ExportSetup() {
  TCallSetup setup;
  setup.Runner = EXPORT_CALL_PROGRAM;
  // Sanitizers and the emulator make a call several times slower.
  setup.CpuSeconds = (ENGINE_SANITIZED || EXPORT_CALL_EMULATOR[0] != '\0') ? 60 : 20;
  setup.MemoryMB = 2048;
  return setup;
}

std::vector<std::string> ExportNames() {
  std::vector<std::string> names;
  for (const auto& entry : ExportCatalog())
    names.push_back(entry.Name);
  return names;
}

std::string Joined(const std::vector<std::string>& Items, const char* Separator) {
  std::string out;
  for (const auto& item : Items)
    out += (out.empty() ? "" : Separator) + item;
  return out;
}

// The faults of one group of calls on one file, each laid on its call: a group
// that fails runs again one call per child. A fault none of them shows alone
// is the group's.
std::vector<std::string> FaultsOfGroup(const std::string& Path, const std::vector<std::string>& Group,
                                       const TCallSetup& Setup) {
  TFileState before = FileStateOf(Path);
  const TGuardedCall run = RunGuardedCalls(Group, Path, Setup);
  const std::string change = CompareStates(before, FileStateOf(Path));
  if (run.Finished && change.empty())
    return {};
  std::vector<std::string> faults;
  for (const auto& name : Group) {
    before = FileStateOf(Path);
    const TGuardedCall alone = RunGuardedCalls({name}, Path, Setup);
    const std::string changed = CompareStates(before, FileStateOf(Path));
    if (!alone.Finished)
      faults.push_back(Path + ": " + alone.Outcome);
    if (!changed.empty())
      faults.push_back(Path + ": " + name + ": " + changed);
  }
  if (faults.empty())
    faults.push_back(Path + ": only after one another (" + Joined(Group, " ") + "): " +
                     (run.Finished ? change : run.Outcome));
  return faults;
}

// The same for several files in one child: when it fails, each file runs
// again in a child of its own, and its faults are pinned as above.
std::vector<std::string> FaultsOfGroupOnFiles(const std::vector<std::string>& Paths,
                                              const std::vector<std::string>& Group, const TCallSetup& Setup) {
  if (Paths.size() == 1)
    return FaultsOfGroup(Paths[0], Group, Setup);
  std::vector<TFileState> before;
  for (const auto& path : Paths)
    before.push_back(FileStateOf(path));
  const TGuardedCall run = RunGuardedCalls(Group, Paths, Setup);
  std::string change;
  for (size_t i = 0; i < Paths.size() && change.empty(); ++i) {
    change = CompareStates(before[i], FileStateOf(Paths[i]));
    if (!change.empty())
      change = Paths[i] + ": " + change;
  }
  if (run.Finished && change.empty())
    return {};
  std::vector<std::string> faults;
  for (const auto& path : Paths) {
    const auto found = FaultsOfGroup(path, Group, Setup);
    faults.insert(faults.end(), found.begin(), found.end());
  }
  if (faults.empty())
    faults.push_back("only on one file after another (" + Joined(Paths, " ") + "): " +
                     (run.Finished ? change : run.Outcome));
  return faults;
}

// Runs every group of calls on each file, the groups spread over every core,
// the largest files first; answers the faults found, "file: fault" one a line.
// FilesPerChild files of about the same size share a child, which runs the
// group on each in turn.
std::vector<std::string> EveryGroupOnEach(std::vector<std::string> Paths,
                                          const std::vector<std::vector<std::string>>& Groups,
                                          const TCallSetup& Setup, size_t FilesPerChild = 1) {
  std::map<std::string, off_t> sizes;
  for (const auto& path : Paths) {
    struct stat info {};
    sizes[path] = stat(path.c_str(), &info) == 0 ? info.st_size : 0;
  }
  std::stable_sort(Paths.begin(), Paths.end(),
                   [&](const std::string& A, const std::string& B) { return sizes[A] > sizes[B]; });
  std::vector<std::vector<std::string>> batches;
  for (size_t first = 0; first < Paths.size(); first += FilesPerChild)
    batches.emplace_back(Paths.begin() + std::ptrdiff_t(first),
                         Paths.begin() + std::ptrdiff_t(std::min(Paths.size(), first + FilesPerChild)));
  std::vector<std::string> faults;
  std::mutex guard;
  std::atomic<size_t> next{0};
  const size_t jobs = batches.size() * Groups.size();
  std::vector<std::thread> workers;
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < count; ++w)
    workers.emplace_back([&] {
      for (size_t job = next++; job < jobs; job = next++) {
        const auto found =
            FaultsOfGroupOnFiles(batches[job / Groups.size()], Groups[job % Groups.size()], Setup);
        std::lock_guard<std::mutex> lock(guard);
        faults.insert(faults.end(), found.begin(), found.end());
      }
    });
  for (auto& worker : workers)
    worker.join();
  return faults;
}

TEST(ExportRobustness, TheRunnerCallsEveryExport) {
  TempFolder folder("export-robustness");
  const std::string path = folder.Write("blank.pdf", "%PDF-1.4\n%%EOF\n");
  for (const auto& entry : ExportCatalog()) {
    const TGuardedCall call = RunGuardedCall(entry.Name, folder.PathOf("missing.pdf"), ExportSetup());
    EXPECT_TRUE(call.Finished) << entry.Name << " " << call.Outcome;
    EXPECT_EQ(call.Answer, "9001") << entry.Name;
  }
  EXPECT_FALSE(RunGuardedCall("NoSuchExport", path, ExportSetup()).Finished);
  EXPECT_FALSE(RunGuardedCalls({"GetPDFPageCount", "NoSuchExport"}, path, ExportSetup()).Finished);
}

// Each planted export fails in one way; the sweep must name it and why, and
// not the sound calls run with it.
struct TPlantedFault {
  const char* Export;
  const char* Shows;           // in the fault's line
  const char* ShowsSanitized;  // in the sanitizer build
  bool NeedsLeakCheck;
  bool NeedsMemoryBound;
  int WallSeconds = 60;  // short only where the wall clock is what must end it
  // Short only where the CPU bound is what must end it: a sanitized child's start and its leak
  // check at exit take about a second of CPU, more on a loaded machine.
  int CpuSeconds = 20;
};

void PrintTo(const TPlantedFault& Fault, std::ostream* Out) { *Out << Fault.Export; }

const TPlantedFault PlantedFaults[] = {
    {"PlantedCrash", "Segmentation fault", "SEGV", false, false},
    {"PlantedSpin", "CPU time limit exceeded", "CPU time limit exceeded", false, false, 60, 1},
    {"PlantedSleep", "wall-clock", "wall-clock", false, false, 3},
    {"PlantedLeak", "", "leaked", true, false},
    {"PlantedGrow", "bad_alloc", "hard rss limit exhausted", false, true},
    {"PlantedTouch", "modification time changed", "modification time changed", false, false},
    {"PlantedRewrite", "bytes changed", "bytes changed", false, false},
};

class PlantedFaultTest : public testing::TestWithParam<TPlantedFault> {};

TCallSetup PlantedSetup(const TPlantedFault& Fault) {
  TCallSetup setup;
  setup.Runner = PLANTED_CALL_PROGRAM;
  setup.CpuSeconds = Fault.CpuSeconds;
  setup.WallSeconds = Fault.WallSeconds;
  setup.MemoryMB = 512;
  return setup;
}

// Two files share a child, as the corpus files do; the fault is laid on each.
TEST_P(PlantedFaultTest, IsReportedOnItsCall) {
  const TPlantedFault& fault = GetParam();
  if (fault.NeedsLeakCheck && !ENGINE_SANITIZED)
    GTEST_SKIP() << "leaks are found by the sanitizer build";
  if (fault.NeedsMemoryBound && EXPORT_CALL_EMULATOR[0] != '\0')
    GTEST_SKIP() << "the emulator needs the address space a bound would take";
  TempFolder folder("export-planted");
  const std::vector<std::string> paths = {folder.Write("planted.pdf", "%PDF-1.4\n%%EOF\n"),
                                          folder.Write("second.pdf", "%PDF-1.4\n%%EOF\n")};
  const auto faults =
      EveryGroupOnEach(paths, {{"PlantedAnswer", fault.Export, "PlantedAnswer"}}, PlantedSetup(fault), 2);
  const std::string shows = ENGINE_SANITIZED ? fault.ShowsSanitized : fault.Shows;
  const std::string lines = Joined(faults, "\n");
  for (const auto& path : paths)
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& Line) {
      return Line.rfind(path + ": ", 0) == 0 && Line.find(fault.Export) != std::string::npos &&
             Line.find(shows) != std::string::npos;
    })) << path << "\n" << lines;
  EXPECT_EQ(lines.find("PlantedAnswer"), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedFaultTest, testing::ValuesIn(PlantedFaults),
                         [](const testing::TestParamInfo<TPlantedFault>& Info) {
                           return std::string(Info.param.Export + 7);
                         });

// A fault on one file of a shared child is that file's alone.
TEST(ExportRobustness, AFaultInASharedChildIsLaidOnItsFile) {
  TempFolder folder("export-shared");
  const std::vector<std::string> paths = {folder.Write("first.pdf", "%PDF-1.4\n%%EOF\n"),
                                          folder.Write("empty.pdf", ""),
                                          folder.Write("third.pdf", "%PDF-1.4\n%%EOF\n")};
  TPlantedFault fault{"PlantedCrashOnEmpty", "", "", false, false};
  const auto faults = EveryGroupOnEach(paths, {{"PlantedAnswer", "PlantedCrashOnEmpty"}}, PlantedSetup(fault), 3);
  ASSERT_EQ(faults.size(), 1u) << Joined(faults, "\n");
  EXPECT_EQ(faults[0].rfind(paths[1] + ": PlantedCrashOnEmpty: ", 0), 0u) << faults[0];
}

class HostileFileTest : public testing::TestWithParam<THostileFile> {};

TEST_P(HostileFileTest, EveryExportAnswersWithinBounds) {
  if (GetParam().Large && EXPORT_CALL_EMULATOR[0] != '\0')
    GTEST_SKIP() << "called on in the x64 and sanitizer builds: under the emulator it takes minutes of CPU";
  TempFolder folder("export-hostile");
  const std::string path = folder.Write(GetParam().Name, GetParam().Make());
  // One call per child: a hostile file can take a call many seconds, and
  // alone the calls spread over every core.
  std::vector<std::vector<std::string>> alone;
  for (const auto& name : ExportNames())
    alone.push_back({name});
  const auto faults = EveryGroupOnEach({path}, alone, ExportSetup());
  EXPECT_TRUE(faults.empty()) << Joined(faults, "\n");
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileFileTest, testing::ValuesIn(HostileFiles()),
                         [](const testing::TestParamInfo<THostileFile>& Info) {
                           std::string name;
                           for (char c : Info.param.Name.substr(0, Info.param.Name.size() - 4))
                             name += c == '-' ? '_' : c;
                           return name;
                         });

TEST(ExportRobustness, EveryExportOnEveryCorpusFile) {
  // The sanitizers find what the plain builds would pass over; there the
  // hostile files and the planted faults show the guard works.
  if (!ENGINE_SANITIZED)
    GTEST_SKIP() << "runs under the sanitizer build";
  std::vector<std::string> paths;
  for (const auto& entry : CorpusIndex())
    paths.push_back(CorpusPath(entry.Name));
  ASSERT_FALSE(paths.empty()) << "no corpus index";
  // A child calls every export in turn on each of a few files, as a program
  // using the libraries would: starting a sanitized process (three libraries,
  // each relocating and registering its checks' data) takes about a second of
  // CPU time, more than all the calls on most corpus files together.
  const auto faults = EveryGroupOnEach(paths, {ExportNames()}, ExportSetup(), 8);
  EXPECT_TRUE(faults.empty()) << Joined(faults, "\n");
}

} // namespace
