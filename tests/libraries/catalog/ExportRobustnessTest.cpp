// Every export holds on hostile and real files: each call runs in a child
// process with a CPU-time limit and a memory bound, ends by itself, and leaves
// the file as it was.
#include "GuardedCall.h"
#include "HostileFiles.h"
#include "libraries/catalog/ExportCatalog.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// What must not change: size, mode, modification time and bytes.
struct TFileState {
  bool Exists = false;
  off_t Size = 0;
  mode_t Mode = 0;
  timespec Modified{};
  std::string Bytes;
};

TFileState FileStateOf(const std::string& Path, bool WithBytes) {
  TFileState state;
  struct stat info {};
  if (stat(Path.c_str(), &info) != 0)
    return state;
  state.Exists = true;
  state.Size = info.st_size;
  state.Mode = info.st_mode;
  state.Modified = info.st_mtim;
  if (WithBytes)
    state.Bytes = ReadFileBytes(Path);
  return state;
}

// Empty when nothing changed, else what did.
std::string CompareStates(const TFileState& Before, const TFileState& After, bool WithBytes) {
  if (!After.Exists)
    return "the file is gone";
  if (After.Size != Before.Size)
    return "its size changed";
  if (After.Mode != Before.Mode)
    return "its mode changed";
  if (After.Modified.tv_sec != Before.Modified.tv_sec || After.Modified.tv_nsec != Before.Modified.tv_nsec)
    return "its modification time changed";
  if (WithBytes && After.Bytes != Before.Bytes)
    return "its bytes changed";
  return "";
}

TCallBounds Bounds() {
  TCallBounds bounds;
  // Sanitizers and the emulator make a call several times slower.
  bounds.CpuSeconds = (ENGINE_SANITIZED || EXPORT_CALL_EMULATOR[0] != '\0') ? 60 : 20;
  bounds.MemoryMB = 2048;
  return bounds;
}

// Runs every export on one file; answers the faults found, one line each.
std::vector<std::string> EveryExportOn(const std::string& Path) {
  std::vector<std::string> faults;
  const TFileState before = FileStateOf(Path, true);
  for (const auto& entry : ExportCatalog()) {
    const TGuardedCall call = RunGuardedCall(entry.Name, Path, Bounds());
    if (!call.Finished)
      faults.push_back(std::string(entry.Name) + " " + call.Outcome);
    const std::string change = CompareStates(before, FileStateOf(Path, false), false);
    if (!change.empty())
      faults.push_back(std::string(entry.Name) + ": " + change);
  }
  const std::string change = CompareStates(before, FileStateOf(Path, true), true);
  if (!change.empty())
    faults.push_back("after every export: " + change);
  return faults;
}

// Runs EveryExportOn over the files on every core; answers "file: fault" lines.
std::vector<std::string> EveryExportOnEach(const std::vector<std::string>& Paths) {
  std::vector<std::string> faults;
  std::mutex guard;
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < count; ++w)
    workers.emplace_back([&] {
      for (size_t i = next++; i < Paths.size(); i = next++) {
        const auto found = EveryExportOn(Paths[i]);
        std::lock_guard<std::mutex> lock(guard);
        for (const auto& fault : found)
          faults.push_back(Paths[i] + ": " + fault);
      }
    });
  for (auto& worker : workers)
    worker.join();
  return faults;
}

std::string Lines(const std::vector<std::string>& Items) {
  std::string out;
  for (const auto& item : Items)
    out += item + "\n";
  return out;
}

TEST(ExportRobustness, TheRunnerCallsEveryExport) {
  TempFolder folder("export-robustness");
  const std::string path = folder.Write("blank.pdf", "%PDF-1.4\n%%EOF\n");
  for (const auto& entry : ExportCatalog()) {
    const TGuardedCall call = RunGuardedCall(entry.Name, folder.PathOf("missing.pdf"), Bounds());
    EXPECT_TRUE(call.Finished) << entry.Name << " " << call.Outcome;
    EXPECT_EQ(call.Answer, "9001") << entry.Name;
  }
  EXPECT_FALSE(RunGuardedCall("NoSuchExport", path, Bounds()).Finished);
}

TEST(ExportRobustness, HostileFilesAnswerWithinBounds) {
  TempFolder folder("export-hostile");
  std::vector<std::string> paths;
  for (const auto& file : HostileFiles())
    paths.push_back(folder.Write(file.Name, file.Bytes));
  const auto faults = EveryExportOnEach(paths);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(ExportRobustness, EveryExportOnEveryCorpusFile) {
  if (!ENGINE_SANITIZED)
    GTEST_SKIP() << "runs under the sanitizer build";
  std::vector<std::string> paths;
  for (const auto& entry : CorpusIndex())
    paths.push_back(CorpusPath(entry.Name));
  ASSERT_FALSE(paths.empty()) << "no corpus index";
  const auto faults = EveryExportOnEach(paths);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

} // namespace
