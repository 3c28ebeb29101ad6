#pragma once

#include <cstddef>
#include <cstdint>

// Upper bound on the bytes one decoder produces for one stream. Decoders stop
// there and keep what they have, so hostile data (a compression bomb, a huge
// run length) cannot exhaust memory. The default leaves room on 32-bit targets
// for the file and its raw text; a document may pass smaller caps to hold a
// total budget.
constexpr int64_t kDefaultDecodeCap = int64_t{256} * 1024 * 1024;

// A cap a decoder can hold in memory on this target: negative caps count as
// zero, and caps beyond what a string can address are cut down.
inline int64_t ClampDecodeCap(int64_t Cap) {
  constexpr int64_t kAddressable = int64_t{PTRDIFF_MAX} / 2;
  if (Cap < 0) return 0;
  return Cap < kAddressable ? Cap : kAddressable;
}
