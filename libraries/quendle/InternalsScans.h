#pragma once

#include "libraries/frame/TRawText.h"

#include <cstdint>
#include <string>
#include <string_view>

// The internals questions answered from the upper-cased raw file text: the
// markers stand anywhere in it and the first occurrence decides.

// Number of non-overlapping occurrences of Needle in Text; 0 for an empty
// needle or text.
int32_t CountOccurrences(std::string_view Needle, const TRawText& Text);
int32_t CountOccurrences(const std::string& Needle, const std::string& Text);

int32_t ScanImageCount(const TRawText& Text);
int32_t ScanFastWebView(const TRawText& Text);
int32_t ScanImages(const TRawText& Text);
int32_t ScanJavaScript(const TRawText& Text);
int32_t ScanRDF(const TRawText& Text);

// The two strings of the trailer's /ID joined by " - ", or the empty text.
std::string ScanDocid(const TRawText& Text);

// "STANDARD" and the filter names found, joined by ";".
std::string ScanCompression(const TRawText& Text);
