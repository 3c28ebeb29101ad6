#pragma once

#include <cstdint>

#include "platform/TMemoryStream.h"

// A memory stream whose reads stop after the first Good bytes, as a failing
// disk makes them.
class TFailingStream final : public TMemoryStream {
public:
  explicit TFailingStream(int64_t Good) : FGood(Good) {}
  int64_t Read(void* Buffer, int64_t Count) override;

private:
  int64_t FGood;
};
