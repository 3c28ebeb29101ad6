#pragma once

#include <string>

#include "platform/EEngineError.h"

// Raised by the hash classes when used before Init ("Hash not initialized").
class EDCP_hash : public EEngineError {
public:
  explicit EDCP_hash(const std::string& message);
  ~EDCP_hash() override;
};
