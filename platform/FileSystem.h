#pragma once

#include <string>

// What the engine needs of the file system, by path. Paths reach the engine as
// UTF-16 and are handed to the system as UTF-8.

constexpr char16_t PathDelimiter = u'/';

// Strict conversion: false (and Utf8 emptied) for an empty path, a NUL or an
// unpaired surrogate, so such a path never names some other file.
bool WidePathToUTF8(const std::u16string& Path, std::string& Utf8);
// Bytes that are not UTF-8 become U+FFFD.
std::u16string UTF8PathToWide(const std::string& Utf8);

// A regular file (or a link to one) of that name exists.
bool RegularFileExists(const std::string& Utf8Path);
bool DirectoryExists(const std::string& Utf8Path);
// Removes a file (not a directory); true on success.
bool DeleteFilePath(const std::string& Utf8Path);
// The current working directory, empty when it cannot be read.
std::string CurrentDirectoryPath();
// TMPDIR when set and not empty, else "/tmp/"; always ends in "/".
std::string TempDirectoryPath();
