// Every export as a whole call (path in, answer out) on files of growing size:
// corpus files, and the large files tools/bench-files makes outside the
// project (ENGINE_BENCH_FILES, default /tmp/engine-bench-files). Bytes per
// second are the file's bytes, so time per MB can be compared across sizes.
#include "libraries/catalog/ExportCatalog.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct TBenchFile {
  std::string Label;
  std::string Path;
  int64_t Size;
};

std::vector<TBenchFile> BenchFiles() {
  std::vector<TBenchFile> files;
  auto add = [&](const std::string& Label, const std::string& Path) {
    struct stat info {};
    if (stat(Path.c_str(), &info) == 0)
      files.push_back({Label, Path, static_cast<int64_t>(info.st_size)});
  };
  const std::string corpus = ENGINE_CORPUS_DIR;
  add("small", corpus + "/pdfjs-Embedded_font.pdf");
  add("freeculture", corpus + "/pdfjs-freeculture.pdf");
  const char* large = std::getenv("ENGINE_BENCH_FILES");
  const std::string dir = large && *large ? large : "/tmp/engine-bench-files";
  for (const char* copies : {"10", "100", "1000"})
    for (const char* form : {"", "-objstm"})
      add(std::string("x") + copies + form, dir + "/freeculture-x" + copies + form + ".pdf");
  return files;
}

int RegisterExportBenchmarks() {
  for (const auto& file : BenchFiles())
    for (const auto& entry : ExportCatalog()) {
      const TExportEntry* export_ = &entry;
      const std::u16string path = UTF8PathToWide(file.Path);
      const int64_t size = file.Size;
      auto warmed = std::make_shared<bool>(false);
      benchmark::RegisterBenchmark((std::string("Export/") + entry.Name + "/" + file.Label).c_str(),
                                   [export_, path, size, warmed](benchmark::State& State) {
                                     // One call first, untimed: a process's first touch of
                                     // fresh memory is slower than the steady state this
                                     // measures, most of all on a virtual machine.
                                     if (!*warmed) benchmark::DoNotOptimize(export_->Call(path.c_str()));
                                     *warmed = true;
                                     for (auto _ : State)
                                       benchmark::DoNotOptimize(export_->Call(path.c_str()));
                                     State.SetBytesProcessed(State.iterations() * size);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  return 0;
}

const int Registered = RegisterExportBenchmarks();

} // namespace
