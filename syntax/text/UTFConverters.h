#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Forms of 16-bit text. A wide string holds units as stored: the big-endian
// forms hold byte-swapped units.
enum TUTF16Form : int32_t {
  ufNone = 0,     // no conversion, the converters answer false
  ufUTF16LE = 1,  // surrogate pairs, up to U+10FFFF
  ufUTF16BE = 2,
  ufUCS2LE = 3,   // no pairs, up to U+FFFF
  ufUCS2BE = 4
};

// Byte-order-mark handling.
enum TUTFMarkMode : int32_t {
  umKeep = 0,   // a mark at the start of the input is kept
  umDrop = 1,   // a mark at the start of the input is dropped
  umWrite = 2   // exactly one mark is written first
};

// What happens to invalid input.
enum TUTFErrorPolicy : int32_t {
  epStopClear = 0,  // false; output cut back to the written mark or nothing
  epStopKeep = 1,   // false; output keeps what was converted before
  epSkip = 2,       // the invalid input is dropped
  epReplace = 3     // U+FFFD takes its place
};

// The only byte-side encoding the converters know.
constexpr int32_t ueUTF8 = 0;

// True when the whole input was converted without a stop. Never throws on
// any input.
bool DecodeUTF8Text(std::string_view Source, std::u16string& Dest, int32_t Encoding, int32_t TargetForm,
                    int32_t MarkMode, int32_t ErrorPolicy);
bool RecodeUTF16Text(std::u16string_view Source, std::u16string& Dest, int32_t SourceForm, int32_t TargetForm,
                     int32_t MarkMode, int32_t ErrorPolicy);
bool EncodeUTF8Text(std::u16string_view Source, std::string& Dest, int32_t SourceForm, int32_t Encoding,
                    int32_t MarkMode, int32_t ErrorPolicy);

// Invalid sequences become U+FFFD; a leading mark is dropped.
std::u16string UTF8ToWide(std::string_view Source);
// Invalid sequences are dropped; a leading mark is dropped.
std::u16string UTF8ToWideSkipInvalid(std::string_view Source);
bool IsValidUTF8(std::string_view Source);
// UTF-8 without a mark; a leading length marker is removed first.
std::string WideToUTF8(std::u16string_view Source);
// FE FF + UTF-16BE bytes, or else UTF-8.
std::u16string UTF16BEOrUTF8ToWide(std::string_view Source);
// Removes a leading two-unit length marker (high bytes E7, F8) and keeps the
// number of units it names.
std::u16string StripWideLengthMarker(std::u16string_view Value);
