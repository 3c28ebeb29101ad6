#pragma once

#include "platform/EEngineError.h"

// Raised when the library has no raw data item of a number.
class EResNotFound : public EEngineError {
public:
  explicit EResNotFound(const std::string& message);
  ~EResNotFound() override;
};
