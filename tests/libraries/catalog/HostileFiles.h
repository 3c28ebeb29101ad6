#pragma once

#include <string>
#include <vector>

// Small PDF files made to hurt a reader: counts that would size allocations,
// cycles and deep chains a naive walk follows without end, and streams that
// expand far beyond their size.
struct THostileFile {
  std::string Name;
  std::string (*Make)();
};

std::vector<THostileFile> HostileFiles();
