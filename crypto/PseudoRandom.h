#pragma once

#include <cstdint>

// The library's shared 32-bit linear congruential generator, seeded once from
// the clock. Not a cryptographic source: it serves only values that are no
// secret (font subset tags); keys and IVs come from SecureRandom.

// A whole number from 0 to Range - 1; 0 when Range is not positive.
int32_t PseudoRandom(int32_t Range);
// Restarts the sequence from Seed (tests use it to repeat a sequence).
void PseudoRandomize(uint32_t Seed);
