/*
 * Raises EDCP_hash when a hash is used while not initialised.
 */
#include "crypto/TDCP_hash.h"

#include "crypto/EDCP_hash.h"

TDCP_hash::~TDCP_hash() = default;

void TDCP_hash::CheckInitialized() const {
  if (!fInitialized) throw EDCP_hash("Hash not initialized");
}
