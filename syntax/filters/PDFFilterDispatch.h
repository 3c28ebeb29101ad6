#pragma once

#include <cstdint>
#include <string>

#include "syntax/filters/DecodeLimits.h"
#include "syntax/objects/PDFEvents.h"

class TPDFDictionary;

// The filter dispatcher of stream data: applies the /Filter list of Dict in
// order with its /DecodeParms (or /DP). References in /Filter resolve through
// Lookup when bound, else through the arena. Unknown filters pass the data
// on. Cap bounds the bytes all decoding steps of the chain produce together.
std::string DecodeStreamData(const std::string& Raw, const TPDFDictionary* Dict, const TPDFFindObjectEvent& Lookup,
                             int64_t Cap = kDefaultDecodeCap);
