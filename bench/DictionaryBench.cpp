#include <benchmark/benchmark.h>

#include <string>

#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// A page dictionary as most files write it: a handful of keys.
const std::string kPageText =
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
    "/Contents 4 0 R /Rotate 0 /Annots [6 0 R] /Group << /S /Transparency >> >>";

std::string ManyKeysText(int64_t Count) {
  std::string Text = "<<";
  for (int64_t I = 0; I < Count; ++I) Text += " /F" + std::to_string(I) + " " + std::to_string(I + 10) + " 0 R";
  return Text + " >>";
}

void BM_ParseSmallDictionary(benchmark::State& State) {
  for (auto _ : State) {
    TPDFStructure Arena;
    for (int I = 0; I < 1000; ++I) benchmark::DoNotOptimize(Arena.Decode(kPageText));
  }
  State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_ParseSmallDictionary);

// Typed reads of present and missing keys, as the page code does them.
void BM_LookupSmallDictionary(benchmark::State& State) {
  TPDFStructure Arena;
  const auto* Page = As<TPDFDictionary>(Arena.Decode(kPageText));
  for (auto _ : State) {
    benchmark::DoNotOptimize(Page->DictType());
    benchmark::DoNotOptimize(Page->GetArrayFor("MediaBox"));
    benchmark::DoNotOptimize(Page->GetIntegerFor("Rotate", 0));
    benchmark::DoNotOptimize(Page->GetArrayFor("CropBox"));
    benchmark::DoNotOptimize(Page->GetNumberFor("UserUnit", 1.0));
  }
  State.SetItemsProcessed(State.iterations() * 5);
}
BENCHMARK(BM_LookupSmallDictionary);

// Parse time per key must not grow with the number of keys.
void BM_ParseManyKeys(benchmark::State& State) {
  const std::string Text = ManyKeysText(State.range(0));
  for (auto _ : State) {
    TPDFStructure Arena;
    benchmark::DoNotOptimize(Arena.Decode(Text));
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_ParseManyKeys)->Arg(16)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
