/*
 * Forwards the message to EEngineError, so what() returns it unchanged.
 */
#include "platform/EConvertError.h"

EConvertError::EConvertError(const std::string& message) : EEngineError(message) {}

EConvertError::~EConvertError() = default;
