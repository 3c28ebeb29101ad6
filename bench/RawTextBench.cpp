// The raw-text frame on a generated 64 MiB file: mapped (as 64-bit builds
// run it) and through windows (as 32-bit builds run it). Bytes per second are
// the file's bytes; compare them with reading the file once.
#include "libraries/frame/ExportFrame.h"
#include "libraries/quendle/InternalsScans.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const std::string& GeneratedFile() {
  static const std::string path = [] {
    const std::string name = "/tmp/engine-rawtext-bench.pdf";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    const std::string block =
        "1 0 obj << /Type /XObject /Subtype /Image /Width 8 /BitsPerComponent 8 /Filter "
        "/FlateDecode /Length 64 >> stream\n" +
        std::string(4000, '\xa7') + std::string(4000, 'q') + "\nendstream endobj\n";
    for (std::size_t written = 0; f != nullptr && written < (std::size_t{64} << 20);
         written += block.size()) {
      std::fwrite(block.data(), 1, block.size(), f);
    }
    if (f != nullptr) {
      std::fclose(f);
    }
    return name;
  }();
  return path;
}

void RawTextImageCount(benchmark::State& State) {
  const std::u16string path = UTF8PathToWide(GeneratedFile());
  const std::size_t window = static_cast<std::size_t>(State.range(0));
  TLibraryState library(false);
  for (auto _ : State) {
    benchmark::DoNotOptimize(RunRawTextIntegerExport(library, SystemFileAttributes(), path.c_str(),
                                                     ScanImageCount, window));
  }
  State.SetBytesProcessed(State.iterations() * (int64_t{64} << 20));
}

}  // namespace

// Window 0: mapped; else the window size in bytes.
BENCHMARK(RawTextImageCount)->Arg(0)->Arg(4 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
