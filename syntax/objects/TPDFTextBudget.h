#pragma once

#include <cstddef>
#include <cstdint>

// Bounds the text one walk that writes objects produces on this thread. The
// outermost guard of a walk sets the bound; every container counts the bytes
// it appends, so the whole walk's work stays within the bound, shared
// containers or not.
class TPDFTextBudget {
public:
  explicit TPDFTextBudget(int64_t Bound);
  ~TPDFTextBudget();
  TPDFTextBudget(const TPDFTextBudget&) = delete;
  TPDFTextBudget& operator=(const TPDFTextBudget&) = delete;

  // Counts Bytes more; raises EObjectTextTooLong past the bound.
  void Spend(size_t Bytes);
};
