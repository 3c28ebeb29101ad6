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
#include <type_traits>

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

// One raw-text export through the frame, window 0 mapped, else the window
// size in bytes.
template <typename TScan>
void RawTextExport(benchmark::State& State, TScan Scan) {
  const std::u16string path = UTF8PathToWide(GeneratedFile());
  const std::size_t window = static_cast<std::size_t>(State.range(0));
  TLibraryState library(false);
  for (auto _ : State) {
    if constexpr (std::is_same_v<TScan, TIntegerScan>) {
      benchmark::DoNotOptimize(
          RunRawTextIntegerExport(library, SystemFileAttributes(), path.c_str(), Scan, window));
    } else {
      benchmark::DoNotOptimize(
          RunRawTextTextExport(library, SystemFileAttributes(), path.c_str(), Scan, window));
    }
  }
  State.SetBytesProcessed(State.iterations() * (int64_t{64} << 20));
}

// One marker counted; eleven markers sought in one pass.
void RawTextImageCount(benchmark::State& State) { RawTextExport<TIntegerScan>(State, ScanImageCount); }
void RawTextCompression(benchmark::State& State) { RawTextExport<TTextScan>(State, ScanCompression); }

}  // namespace

BENCHMARK(RawTextImageCount)->Arg(0)->Arg(4 << 20)->Arg(256 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawTextCompression)->Arg(0)->Arg(4 << 20)->Arg(256 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
