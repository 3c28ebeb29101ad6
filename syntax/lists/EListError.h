#pragma once

#include <cstdint>

#include "platform/EEngineError.h"

// An index outside the range a checked list accepts.
class EListError : public EEngineError {
public:
  explicit EListError(int32_t Index);
  ~EListError() override;
};
