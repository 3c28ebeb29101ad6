#pragma once

#include "platform/EStreamError.h"

#include <string>

// A file stream could not open or create its file.
class EFCreateError : public EStreamError {
public:
  explicit EFCreateError(const std::string& message);
  ~EFCreateError() override;
};
