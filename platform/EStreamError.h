#pragma once

#include "platform/EEngineError.h"

#include <string>

// A stream that could not transfer what a caller required of it (short read or
// write in ReadBuffer/WriteBuffer, a size that cannot be held in memory).
class EStreamError : public EEngineError {
public:
  explicit EStreamError(const std::string& message);
  ~EStreamError() override;
};
