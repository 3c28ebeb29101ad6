#pragma once

#include <cstdint>
#include <string>

// An Integer answer as the answer field shows it: decimal digits, "-" when negative.
std::u16string NumberAnswer(int32_t Answer);
// A library's text answer, copied before any further call can replace it.
std::u16string TextAnswer(const char16_t* Answer);
