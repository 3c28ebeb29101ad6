#pragma once

#include "platform/EEngineError.h"

#include <cstdint>

// A zlib call failed; the message is zlib's own text for the result code.
class EZCompressionError : public EEngineError {
public:
  explicit EZCompressionError(int32_t Code);
  ~EZCompressionError() override;

  int32_t Code() const { return FCode; }

private:
  int32_t FCode;
};
