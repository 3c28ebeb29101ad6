#pragma once

#include <cstdint>
#include <string>

// Reading and setting a file's attribute bits (faReadOnly, faArchive, ... in
// platform/FileAttributes.h). An interface so that the export frame's
// save-and-restore steps can be watched in tests.
class TFileAttributesInterface {
public:
  virtual ~TFileAttributesInterface() = default;

  // The file's attributes, or -1 when they cannot be read.
  virtual int32_t GetAttributes(const std::u16string& FileName) = 0;
  // True when the file has the given attributes afterwards.
  virtual bool SetAttributes(const std::u16string& FileName, int32_t Attributes) = 0;
};
