#pragma once

#include <cstdint>
#include <string>

// The state one library keeps for its running call. Each library keeps one
// per calling thread (thread_local), so calls from different threads never
// share it and a text answer lives until that thread's next call.
class TLibraryState {
public:
  // KeepTexts false: the raw-text frame empties RawText and UpperText before
  // the call returns.
  explicit TLibraryState(bool KeepTexts) : FKeepTexts(KeepTexts) {}

  bool KeepsTexts() const { return FKeepTexts; }

  int32_t SavedAttributes = 0;  // the file's attributes when the call began
  std::string RawText;          // the file, one character per byte
  std::string UpperText;        // RawText with a to z upper-cased
  std::u16string ResultText;    // the last text answer, owned here for the caller

private:
  bool FKeepTexts;
};
