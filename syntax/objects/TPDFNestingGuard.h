#pragma once

#include <cstdint>

// Deepest nesting of arrays and dictionaries that the parser accepts and that
// the recursive walks (output, change tracking, purging) follow, so that no
// file and no cyclic edit can run the stack out.
constexpr int32_t kMaxPDFNestingDepth = 256;

// Counts the container levels of the walk in progress on this thread.
class TPDFNestingGuard {
public:
  TPDFNestingGuard() { ++Depth(); }
  ~TPDFNestingGuard() { --Depth(); }
  TPDFNestingGuard(const TPDFNestingGuard&) = delete;
  TPDFNestingGuard& operator=(const TPDFNestingGuard&) = delete;

  bool TooDeep() const { return Depth() > kMaxPDFNestingDepth; }

private:
  static int32_t& Depth() {
    thread_local int32_t Value = 0;
    return Value;
  }
};
