#include <benchmark/benchmark.h>

#include <vector>

#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// An arena holding State.range(0) parsed-like objects before the timed
// operations: their cost per operation must not grow with the arena.
void Fill(TPDFStructure& Arena, int64_t Count) {
  Arena.ReserveObjects(static_cast<int32_t>(Count));
  while (Arena.ObjectCount() < Count) {
    TPDFDictionary* Dict = Arena.NewDictionary();
    Dict->Add("Width", Arena.NewNumeric(612));
    Arena.NewName("Font");
  }
}

// Two entries on each of 1,000 dictionaries.
void BM_ArenaDictionaryAdd(benchmark::State& State) {
  TPDFStructure Arena;
  Fill(Arena, State.range(0));
  std::vector<TPDFDictionary*> Dicts;
  for (int I = 0; I < 1000; ++I) Dicts.push_back(Arena.NewDictionary());
  for (auto _ : State) {
    for (TPDFDictionary* Dict : Dicts) {
      Dict->Add("Type", Arena.NewCommonName("Font"));
      Dict->Add("Subtype", Arena.NewName("Type1"));
    }
  }
  State.SetItemsProcessed(State.iterations() * 2000);
}
BENCHMARK(BM_ArenaDictionaryAdd)->Arg(10000)->Arg(100000)->Arg(560000)->Unit(benchmark::kMillisecond);

// New data on each of 1,000 streams (their old /Filter entries go).
void BM_ArenaStreamSetTo(benchmark::State& State) {
  TPDFStructure Arena;
  Fill(Arena, State.range(0));
  std::vector<TPDFStream*> Streams;
  for (int I = 0; I < 1000; ++I) Streams.push_back(Arena.NewStream("BT ET", true));
  for (auto _ : State) {
    for (TPDFStream* Stream : Streams) Stream->SetTo("BT /F1 12 Tf ET", true);
  }
  State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_ArenaStreamSetTo)->Arg(10000)->Arg(100000)->Arg(560000)->Unit(benchmark::kMillisecond);

// Taking fresh objects off the registry.
void BM_ArenaRemoveObject(benchmark::State& State) {
  TPDFStructure Arena;
  Fill(Arena, State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    std::vector<TPDFObject*> Fresh;
    for (int I = 0; I < 1000; ++I) Fresh.push_back(Arena.NewNumeric(I));
    State.ResumeTiming();
    for (TPDFObject* Obj : Fresh) Arena.RemoveObject(Obj);
  }
  State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_ArenaRemoveObject)->Arg(10000)->Arg(100000)->Arg(560000)->Unit(benchmark::kMillisecond);

}  // namespace
