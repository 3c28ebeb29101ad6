/*
 * Guards nested on one thread share a single running byte count, which starts afresh only when no
 * other guard is alive.
 */
#include "syntax/objects/TPDFTextBudget.h"

#include "syntax/objects/EObjectTextTooLong.h"

namespace {

struct TWalkState {
  int32_t Depth = 0;
  int64_t Spent = 0;
  int64_t Bound = 0;
};

TWalkState& State() {
  thread_local TWalkState Value;
  return Value;
}

}  // namespace

TPDFTextBudget::TPDFTextBudget(int64_t Bound) {
  TWalkState& S = State();
  if (S.Depth++ == 0) {
    S.Spent = 0;
    S.Bound = Bound;
  }
}

TPDFTextBudget::~TPDFTextBudget() { --State().Depth; }

void TPDFTextBudget::Spend(size_t Bytes) {
  TWalkState& S = State();
  S.Spent += static_cast<int64_t>(Bytes);
  // Reaching the bound exactly passes: with 10, spending 6 then 4 is accepted, one more byte
  // throws.
  if (S.Spent > S.Bound) throw EObjectTextTooLong();
}
