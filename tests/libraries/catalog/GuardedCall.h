#pragma once

#include <string>

// One export called once on one file by the one-call runner, in a child
// process with a CPU-time limit and a memory bound.
struct TGuardedCall {
  bool Finished = false;  // ended by itself with exit code 0
  std::string Outcome;    // how it ended, for messages
  std::string Answer;     // what it printed
};

// Seconds of CPU time one call may take, and megabytes it may hold.
struct TCallBounds {
  int CpuSeconds = 60;
  int MemoryMB = 2048;
};

TGuardedCall RunGuardedCall(const std::string& Export, const std::string& Path, const TCallBounds& Bounds);
