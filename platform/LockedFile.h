#pragma once

#include <cstdint>
#include <string>

// Files opened by UTF-16 path with the access and sharing modes of the
// engine's file streams. Sharing is kept with open-file-description locks on
// the whole file, so two opens conflict even inside one process; no open waits
// for a lock.

// Access part (bits 0-1) and sharing part (bits 4-7) of an open mode.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
// This value and above: create or truncate, read and write, no sharing.
constexpr uint16_t fmCreate = 0xFF00;

constexpr intptr_t InvalidFileHandle = -1;

// What a failed lock call's errno means: another open holds a lock (the open
// is refused), the file system keeps no such locks (the open goes ahead
// without one), or another failure (refused).
enum TLockFailure { lfConflict, lfNoLocks, lfError };
TLockFailure ClassifyLockFailure(int Error);

// Opens an existing regular file; InvalidFileHandle on failure, for an invalid
// mode, a lock conflict or a path that does not convert.
intptr_t LockedFileOpen(const std::u16string& Path, uint16_t Mode);
// Creates the file, or truncates it once it is locked; InvalidFileHandle on
// failure or when another open holds a lock on it.
intptr_t LockedFileCreate(const std::u16string& Path);
void LockedFileClose(intptr_t Handle);

// Bytes moved; 0 on failure.
int64_t LockedFileRead(intptr_t Handle, void* Buffer, int64_t Count);
int64_t LockedFileWrite(intptr_t Handle, const void* Buffer, int64_t Count);
// Origin 0 beginning, 1 current, 2 end; the new position or -1.
int64_t LockedFileSeek(intptr_t Handle, int64_t Offset, int32_t Origin);
bool LockedFileSetSize(intptr_t Handle, int64_t Size);
