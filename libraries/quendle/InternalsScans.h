#pragma once

#include <cstdint>
#include <string>

// The internals questions answered from the upper-cased raw file text: the
// markers stand anywhere in it and the first occurrence decides.

// Number of non-overlapping occurrences of Needle in Text; 0 for an empty
// needle or text.
int32_t CountOccurrences(const std::string& Needle, const std::string& Text);

int32_t ScanImageCount(const std::string& UpperText);
int32_t ScanFastWebView(const std::string& UpperText);
int32_t ScanImages(const std::string& UpperText);
int32_t ScanJavaScript(const std::string& UpperText);
int32_t ScanRDF(const std::string& UpperText);

// The two strings of the trailer's /ID joined by " - ", or the empty text.
std::string ScanDocid(const std::string& UpperText);

// "STANDARD" and the filter names found, joined by ";".
std::string ScanCompression(const std::string& UpperText);
