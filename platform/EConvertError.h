#pragma once

#include "platform/EEngineError.h"

// Raised by the text-to-number conversions when the text is not a number.
class EConvertError : public EEngineError {
public:
  explicit EConvertError(const std::string& message);
  ~EConvertError() override;
};
