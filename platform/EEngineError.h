#pragma once

#include <stdexcept>
#include <string>

// Base of every exception the engine raises; the facade and the exports turn
// these into result codes, so none leaves a library.
class EEngineError : public std::runtime_error {
public:
  explicit EEngineError(const std::string& message);
  ~EEngineError() override;
};
