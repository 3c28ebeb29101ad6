#pragma once

#include "libraries/frame/TRawText.h"

#include <cstdint>
#include <string>

// The layout questions answered from the raw file text, read one character
// per byte; the markers are searched in its upper-cased form, anywhere in it,
// and the
// first occurrence decides. Compressed data is never decoded, so a marker
// inside a compressed stream is not seen.

// 0 none, 1 RGB, 2 CMYK, 3 gray, 4 another colour space.
int32_t ScanColourStyle(const TRawText& Text);

// 0 none, 1 single page, 2 one column, 3 two columns left, 4 two columns right.
int32_t ScanPageLayout(const TRawText& Text);

// 0 none, 1 use none, 2 use outlines, 3 use thumbnails, 4 full screen.
int32_t ScanPageMode(const TRawText& Text);

// "0", "1", or "1;" followed by the part and the conformance letter.
std::string ScanPDFA(const TRawText& Text);

// "0" or "1".
std::string ScanPDFE(const TRawText& Text);

// "0" or "1;" followed by the version.
std::string ScanPDFX(const TRawText& Text);

// "0" or "1;" followed by the part.
std::string ScanPDFUA(const TRawText& Text);

// "0" or "1;" followed by the version.
std::string ScanPDFVT(const TRawText& Text);

// "0" or "1;" conformance level ";" document type ";" version.
std::string ScanFERD(const TRawText& Text);
