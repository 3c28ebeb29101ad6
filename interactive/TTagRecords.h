#pragma once

#include <cstdint>
#include <string>

// The property records an annotation analysis files its findings under.
struct TTagInteger {
  int32_t Tag = 0;
  int32_t Value = 0;
};

struct TTagDouble {
  int32_t Tag = 0;
  double Value = 0.0;
};

struct TTagString {
  int32_t Tag = 0;
  std::u16string Value;
};
