#pragma once

#include "libraries/frame/TRawText.h"

#include <cstdint>
#include <string>

// 1 when the upper-cased raw file text shows the markers of a digital
// signature: a signature dictionary and a signature field written alike, or
// the form's /SigFlags; 0 otherwise.
int32_t ScanSignature(const TRawText& Text);
