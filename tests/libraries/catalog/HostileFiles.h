#pragma once

#include <string>
#include <vector>

// Small PDF files made to hurt a reader: counts that would size allocations,
// cycles and deep chains a naive walk follows without end, and streams that
// expand far beyond their size.
struct THostileFile {
  std::string Name;
  std::string (*Make)();
  // 100,000 objects or a stream bomb: each export takes many seconds on it
  // under the x86 emulator, so there it is left to the x64 and sanitizer builds.
  bool Large = false;
};

std::vector<THostileFile> HostileFiles();
