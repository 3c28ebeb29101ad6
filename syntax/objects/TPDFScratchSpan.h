#pragma once

#include "syntax/objects/TPDFStructure.h"

// A scratch span of an arena for one block: whatever path leaves the block,
// the span ends; Release frees its objects first where that is safe. Inside
// another span it is no span of its own: its objects go with the outer one.
class TPDFScratchSpan {
public:
  explicit TPDFScratchSpan(TPDFStructure& Arena) : FArena(Arena), FOpen(FArena.BeginScratch()) {}
  ~TPDFScratchSpan() {
    if (FOpen) FArena.EndScratch();
  }
  TPDFScratchSpan(const TPDFScratchSpan&) = delete;
  TPDFScratchSpan& operator=(const TPDFScratchSpan&) = delete;

  // As TPDFStructure::ReleaseScratch.
  bool Release() {
    if (!FOpen) return false;
    FOpen = false;
    return FArena.ReleaseScratch();
  }

private:
  TPDFStructure& FArena;
  bool FOpen;
};
