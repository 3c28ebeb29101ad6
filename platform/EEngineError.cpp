/*
 * Stores the message in std::runtime_error, where what() finds it for derived classes too.
 */
#include "platform/EEngineError.h"

EEngineError::EEngineError(const std::string& message) : std::runtime_error(message) {}

EEngineError::~EEngineError() = default;
