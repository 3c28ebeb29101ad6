#pragma once

#include "syntax/filters/DecodeLimits.h"
#include "syntax/filters/TPDFFlateParms.h"

#include <cstdint>
#include <string>

class TStream;

// zlib streams (RFC 1950) of byte strings, and the PNG and TIFF predictors
// that may follow Flate in a PDF stream. The only place the engine calls zlib.

// Compression: empty input and any failure give an empty string.
std::string FlateCompressStored(const std::string& Data);
std::string FlateCompress(const std::string& Data);

// Returns Code; a negative Code raises EZCompressionError.
int32_t CheckZlibResult(int32_t Code);
// As CheckZlibResult, but Z_DATA_ERROR and Z_BUF_ERROR pass through.
int32_t CheckZlibResultTolerant(int32_t Code);

// Inflates Input from its position and appends to Output. Damaged or cut-off
// data keeps every byte produced before the damage; stops once Cap bytes were
// written. Stream, memory and version errors raise EZCompressionError.
void InflateStream(TStream& Input, TStream& Output, int64_t Cap = kDefaultDecodeCap);

// The inflated data, at most Cap bytes. Damaged data gives what came before
// the damage; any other failure gives an empty string. Never raises.
std::string FlateDecompress(const std::string& Data, int64_t Cap = kDefaultDecodeCap);

// Paeth predictor of the PNG format (a left, b up, c upper left).
uint8_t PaethPredictor(uint8_t a, uint8_t b, uint8_t c);

// Inflates Data and undoes the predictor of Parms (2: TIFF, 10 and up: PNG).
// Whole rows only, at most Cap bytes; a row size below 1 byte or above Cap
// gives an empty string. Never raises.
std::string FlateDecompressPredicted(const std::string& Data, const TPDFFlateParms& Parms,
                                     int64_t Cap = kDefaultDecodeCap);
