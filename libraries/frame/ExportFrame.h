#pragma once

#include "libraries/frame/TLibraryState.h"
#include "libraries/frame/TRawText.h"
#include "platform/FileAttributesInterface.h"
#include "platform/TStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The frame every export of the three libraries runs in: path checks, the
// file's attributes saved and restored, the question asked, and no exception
// leaving the library.

// A raw-text scan: the file's text, searched in place, gives the answer.
using TIntegerScan = int32_t (*)(const TRawText& Text);
using TTextScan = std::string (*)(const TRawText& Text);

// The path an export was given; a null pointer is the empty path.
std::u16string ExportPath(const char16_t* FileName);

// The path without blanks and control characters (U+0000 to U+0020) at both
// ends; the existence test and the attributes use it.
std::u16string TrimExportPath(const std::u16string& FileName);

// 9001 when no file (a directory does not count) exists under the trimmed
// path, else 9002 when the upper-cased path holds no ".PDF", else 0.
int32_t CheckExportPath(const std::u16string& FileName);

// The whole file read for reading with other writers locked out, one character
// per byte; bytes 0x80 to 0xFF become "?" as the US-ASCII decoder makes them.
// Raises when the file cannot be opened or read whole.
std::string LoadFileAsText(const std::u16string& FileName);
// The same for a stream read from its current position.
std::string LoadStreamAsText(TStream& Stream);

// Stores a text answer in the library's ResultText and hands it out.
const char16_t* AnswerText(TLibraryState& State, const std::string& Answer);

// A raw-text export: the path checks, then with the attributes saved and set
// to the archive attribute, the file opened with writers locked out and
// scanned through windows of WindowSize bytes read one after another (0: the
// default size), with no copy of the file. Nothing of the file stays once the call
// returns. Any failure answers 0 (the empty text), with the attributes
// restored.
int32_t RunRawTextIntegerExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                                const char16_t* FileName, TIntegerScan Scan,
                                std::size_t WindowSize = 0);
const char16_t* RunRawTextTextExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                                     const char16_t* FileName, TTextScan Scan,
                                     std::size_t WindowSize = 0);
