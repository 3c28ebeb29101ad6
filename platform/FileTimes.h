#pragma once

#include <cstdint>
#include <string>

// A file's times as milliseconds since 1970-01-01 00:00 UT.
struct TFileTimes {
  int64_t CreationUTC = 0;   // birth time where the file system records it, else LastWriteUTC
  int64_t LastWriteUTC = 0;
};

// False when the file's times cannot be read.
bool ReadFileTimes(const std::u16string& FileName, TFileTimes& Times);
