/*
 * Derives attribute bits from a fresh stat on each call and keeps no state, so one shared object
 * can serve all callers.
 */
#include "platform/FileAttributes.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

class TPosixFileAttributes final : public TFileAttributesInterface {
public:
  int32_t GetAttributes(const std::u16string& FileName) override {
    std::string path;
    struct stat info {};
    if (!WidePathToUTF8(FileName, path) || stat(path.c_str(), &info) != 0) {
      return -1;
    }
    int32_t attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    // Mode 0444 counts as read-only and 0644 does not; whether this process itself may write is
    // not asked.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      attributes |= faReadOnly;
    }
    return attributes;
  }

  // Compares instead of writing: asking for faArchive alone on a read-only file gives false.
  bool SetAttributes(const std::u16string& FileName, int32_t Attributes) override {
    return GetAttributes(FileName) == Attributes;
  }
};

TFileAttributesInterface& SystemFileAttributes() {
  static TPosixFileAttributes attributes;
  return attributes;
}
