/*
 * Adds only a distinct type to EEngineError, which handlers can single out.
 */
#include "platform/EResNotFound.h"

EResNotFound::EResNotFound(const std::string& message) : EEngineError(message) {}

EResNotFound::~EResNotFound() = default;
