/*
 * Times the object parser on one large generated dictionary: first decoding alone, then writing
 * the object out and decoding the result. Each iteration decodes into a fresh arena, so building
 * and destroying that arena is part of the time.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "syntax/objects/TPDFObject.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// A page-tree-like dictionary with a long /Kids array and nested entries.
std::string LargeDictionaryText() {
  std::string Text = "<< /Type /Pages /Count 20000 /Kids [";
  for (int I = 1; I <= 20000; ++I) Text += std::to_string(I) + " 0 R ";
  Text += "] /MediaBox [0 0 612.5 792.25] /Resources << /Font << ";
  // Escaped parentheses and a hex string bring both string forms into the parse.
  for (int I = 0; I < 2000; ++I) Text += "/F" + std::to_string(I) + " << /Type /Font /Name (Font \\(" + std::to_string(I) + "\\)) /W <0A0B0C> >> ";
  Text += ">> >> >>";
  return Text;
}

void BM_ParseLargeDictionary(benchmark::State& State) {
  const std::string Text = LargeDictionaryText();
  for (auto _ : State) {
    TPDFStructure Arena;
    benchmark::DoNotOptimize(Arena.Decode(Text));
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text.size()));
}
BENCHMARK(BM_ParseLargeDictionary);

void BM_OutputRoundTrip(benchmark::State& State) {
  const std::string Text = LargeDictionaryText();
  TPDFStructure Arena;
  TPDFObject* Obj = Arena.Decode(Text);
  for (auto _ : State) {
    TPDFStructure Copy;
    // Obj stays in the outer Arena; only its output is parsed into Copy.
    benchmark::DoNotOptimize(Copy.Decode(Obj->Output()));
  }
}
BENCHMARK(BM_OutputRoundTrip);

}  // namespace
