/*
 * Forwards through EStreamError, so a handler for stream errors catches this too.
 */
#include "platform/EFCreateError.h"

EFCreateError::EFCreateError(const std::string& message) : EStreamError(message) {}

EFCreateError::~EFCreateError() = default;
