/*
 * Opens regular files by path, locks them and moves bytes through raw descriptors that callers
 * hold as intptr_t handles. Opens and creates get their descriptor from OpenRegular and their
 * sharing rule from TakeLock. The lock belongs to the open file description, so closing the handle
 * is also what releases it. Each handle has one file offset, which reads, writes and seeks share.
 */
#include "platform/LockedFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// With a 32-bit off_t the casts in seek and resize would cut offsets from 2 GiB on.
static_assert(sizeof(off_t) == 8, "64-bit file offsets are needed");

namespace {

// Larger counts are split into calls of at most 1 GiB, since Linux moves no more than about 2 GiB
// in one.
constexpr int64_t MaxTransfer = 1 << 30;

enum TLockKind { lkNone, lkShared, lkExclusive };

bool TakeLock(int Fd, TLockKind Kind) {
  if (Kind == lkNone)
    return true;
  struct flock Lock {};
  Lock.l_type = Kind == lkShared ? F_RDLCK : F_WRLCK;
  Lock.l_whence = SEEK_SET;
  Lock.l_start = 0;
  // Length 0 reaches to the end of the file however far it grows, so appended bytes are covered
  // too.
  Lock.l_len = 0;
  // Open-file-description locks demand a zero l_pid. Otherwise fcntl fails with EINVAL, which
  // ClassifyLockFailure reads as a file system without locks, and the open would go ahead
  // unlocked.
  Lock.l_pid = 0;
  if (fcntl(Fd, F_OFD_SETLK, &Lock) == 0)
    return true;
  // Network and some FUSE file systems have no such locks: there the open
  // goes ahead unlocked rather than failing as a sharing conflict.
  return ClassifyLockFailure(errno) == lfNoLocks;
}

// Opens without waiting (a FIFO would block), then accepts regular files only.
int OpenRegular(const std::u16string& Path, int Flags) {
  std::string Utf8;
  if (!WidePathToUTF8(Path, Utf8))
    return -1;
  int Fd;
  do
    Fd = open(Utf8.c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  while (Fd < 0 && errno == EINTR);
  if (Fd < 0)
    return -1;
  struct stat St;
  if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    close(Fd);
    return -1;
  }
  // Non-blocking mode was wanted for the open alone; later reads and writes use an ordinary
  // blocking descriptor.
  const int Fl = fcntl(Fd, F_GETFL);
  if (Fl >= 0)
    fcntl(Fd, F_SETFL, Fl & ~O_NONBLOCK);
  return Fd;
}

int OpenAndLock(const std::u16string& Path, int Flags, TLockKind Kind) {
  const int Fd = OpenRegular(Path, Flags);
  if (Fd < 0)
    return -1;
  if (!TakeLock(Fd, Kind)) {
    close(Fd);
    return -1;
  }
  return Fd;
}

} // namespace

TLockFailure ClassifyLockFailure(int Error) {
  switch (Error) {
  case EAGAIN:
  case EACCES:
    return lfConflict;
  case ENOLCK:
  case EINVAL:
  case EOPNOTSUPP:
    return lfNoLocks;
  default:
    return lfError;
  }
}

intptr_t LockedFileOpen(const std::u16string& Path, uint16_t Mode) {
  // Creation has its own entry point, LockedFileCreate.
  if (Mode >= fmCreate)
    return InvalidFileHandle;
  const uint16_t Access = Mode & 0x03;
  const uint16_t Share = (Mode >> 4) & 0x0F;
  if (Access == 3 || Share > 4)
    return InvalidFileHandle;
  const bool NoSharing = Share == (fmShareCompat >> 4) || Share == (fmShareExclusive >> 4);
  // Write access takes an exclusive lock whatever the sharing part says. Mode 0x0020 gives Access
  // 0 and Share 2, so a shared lock; 0x0042 gives Access 2 and Share 4, so an exclusive one;
  // 0x0040 reads with no lock.
  TLockKind Kind = lkNone;
  if (Access != fmOpenRead || NoSharing)
    Kind = lkExclusive;
  else if (Share == (fmShareDenyWrite >> 4))
    Kind = lkShared;
  int Fd;
  if (Access == fmOpenRead && Kind == lkExclusive) {
    // An exclusive lock needs a writable description; a file we may not write
    // still keeps writers out with a shared lock.
    Fd = OpenRegular(Path, O_RDWR);
    if (Fd >= 0) {
      // A conflict ends the open here. The shared lock below is only for files that cannot be
      // opened for writing.
      if (!TakeLock(Fd, lkExclusive)) {
        close(Fd);
        return InvalidFileHandle;
      }
    } else if (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EPERM) {
      Fd = OpenAndLock(Path, O_RDONLY, lkShared);
    }
  } else {
    const int Flags = Access == fmOpenRead ? O_RDONLY : Access == fmOpenWrite ? O_WRONLY : O_RDWR;
    Fd = OpenAndLock(Path, Flags, Kind);
  }
  return Fd < 0 ? InvalidFileHandle : Fd;
}

intptr_t LockedFileCreate(const std::u16string& Path) {
  // O_TRUNC is left out on purpose: it would empty a file that another open holds before the
  // conflict is noticed.
  const int Fd = OpenAndLock(Path, O_RDWR | O_CREAT, lkExclusive);
  if (Fd < 0)
    return InvalidFileHandle;
  if (ftruncate(Fd, 0) != 0) {
    close(Fd);
    return InvalidFileHandle;
  }
  return Fd;
}

void LockedFileClose(intptr_t Handle) {
  if (Handle >= 0)
    close(static_cast<int>(Handle));
}

int64_t LockedFileRead(intptr_t Handle, void* Buffer, int64_t Count) {
  if (Handle < 0 || Count <= 0)
    return 0;
  int64_t Done = 0;
  while (Done < Count) {
    const ssize_t N = read(static_cast<int>(Handle), static_cast<char*>(Buffer) + Done,
                           static_cast<size_t>(std::min(Count - Done, MaxTransfer)));
    if (N < 0 && errno == EINTR)
      continue;
    if (N < 0)
      return Done;
    // End of file, so the count returned may be smaller than asked.
    if (N == 0)
      break;
    Done += N;
  }
  return Done;
}

int64_t LockedFileWrite(intptr_t Handle, const void* Buffer, int64_t Count) {
  if (Handle < 0 || Count <= 0)
    return 0;
  int64_t Done = 0;
  while (Done < Count) {
    const ssize_t N = write(static_cast<int>(Handle), static_cast<const char*>(Buffer) + Done,
                            static_cast<size_t>(std::min(Count - Done, MaxTransfer)));
    if (N < 0 && errno == EINTR)
      continue;
    // Stops at the first failure and returns what was written so far, so callers must compare the
    // result with Count.
    if (N <= 0)
      break;
    Done += N;
  }
  return Done;
}

int64_t LockedFileSeek(intptr_t Handle, int64_t Offset, int32_t Origin) {
  if (Handle < 0)
    return -1;
  int Whence;
  switch (Origin) {
  case 0: Whence = SEEK_SET; break;
  case 1: Whence = SEEK_CUR; break;
  case 2: Whence = SEEK_END; break;
  default: return -1;
  }
  const off_t Result = lseek(static_cast<int>(Handle), static_cast<off_t>(Offset), Whence);
  return Result < 0 ? -1 : static_cast<int64_t>(Result);
}

bool LockedFileSetSize(intptr_t Handle, int64_t Size) {
  if (Handle < 0 || Size < 0)
    return false;
  int Rc;
  // The file offset stays where it was, and bytes added by growing read as zero.
  do
    Rc = ftruncate(static_cast<int>(Handle), static_cast<off_t>(Size));
  while (Rc != 0 && errno == EINTR);
  return Rc == 0;
}
