/*
 * Takes both times from stat, then replaces the creation time with the birth time where the build
 * has statx and the file system reports one. When the path cannot be converted or stat fails,
 * Times is left untouched.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"

namespace {
int64_t Milliseconds(int64_t Seconds, int64_t Nanoseconds) { return Seconds * 1000 + Nanoseconds / 1000000; }
}  // namespace

bool ReadFileTimes(const std::u16string& FileName, TFileTimes& Times) {
  std::string Path;
  if (!WidePathToUTF8(FileName, Path)) return false;
  struct stat Info {};
  if (stat(Path.c_str(), &Info) != 0) return false;
  Times.LastWriteUTC = Milliseconds(Info.st_mtim.tv_sec, Info.st_mtim.tv_nsec);
  Times.CreationUTC = Times.LastWriteUTC;
#ifdef STATX_BTIME
  struct statx Extended {};
  // statx can succeed without supplying a birth time, so the returned mask is checked before the
  // field is used.
  if (statx(AT_FDCWD, Path.c_str(), 0, STATX_BTIME, &Extended) == 0 && (Extended.stx_mask & STATX_BTIME) != 0)
    Times.CreationUTC = Milliseconds(Extended.stx_btime.tv_sec, Extended.stx_btime.tv_nsec);
#endif
  return true;
}
