/*
 * Forwards the message to EEngineError, whose handlers therefore catch stream errors too.
 */
#include "platform/EStreamError.h"

EStreamError::EStreamError(const std::string& message) : EEngineError(message) {}

EStreamError::~EStreamError() = default;
