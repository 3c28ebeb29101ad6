/*
 * Steps one shared seed on each draw and scales it to a range.
 */
#include "crypto/PseudoRandom.h"

#include <chrono>

namespace {

uint32_t InitialSeed() {
  return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

uint32_t GSeed = InitialSeed();

}  // namespace

int32_t PseudoRandom(int32_t Range) {
  GSeed = GSeed * 0x08088405u + 1;
  if (Range <= 0) return 0;
  // Seed 0x80000000 with Range 10 gives 5; the result stays below Range.
  return int32_t((uint64_t(GSeed) * uint64_t(Range)) >> 32);
}

void PseudoRandomize(uint32_t Seed) { GSeed = Seed; }
