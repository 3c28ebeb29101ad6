#pragma once

#include <string>
#include <vector>

// Exports called by a runner (export-call or a double of it) in a child
// process with a CPU-time limit, a wall-clock limit and a memory bound.
struct TGuardedCall {
  bool Finished = false;  // every call answered and the child ended with exit code 0
  std::string Outcome;    // how it ended, for messages: the call running then, and why
  std::string Answer;     // what a single call printed
};

// The runner, and the bounds of one call.
struct TCallSetup {
  std::string Runner;
  int CpuSeconds = 60;
  int MemoryMB = 2048;
  // A call that spends no CPU time for this long waits for nothing; one
  // running ten times its CPU time and this long is ended too.
  int WallSeconds = 30;
};

// One export once, its answer kept.
TGuardedCall RunGuardedCall(const std::string& Export, const std::string& Path, const TCallSetup& Setup);

// The exports one after another in one child, each with the bounds of one call.
TGuardedCall RunGuardedCalls(const std::vector<std::string>& Exports, const std::string& Path,
                             const TCallSetup& Setup);
// The same on each file in turn, in one child.
TGuardedCall RunGuardedCalls(const std::vector<std::string>& Exports, const std::vector<std::string>& Paths,
                             const TCallSetup& Setup);
