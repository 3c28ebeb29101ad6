/*
 * Passes the message of a hash misuse on to EEngineError.
 */
#include "crypto/EDCP_hash.h"

EDCP_hash::EDCP_hash(const std::string& message) : EEngineError(message) {}

EDCP_hash::~EDCP_hash() = default;
