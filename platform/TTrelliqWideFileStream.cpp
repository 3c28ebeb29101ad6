/*
 * Owns one file handle from constructor to destructor and passes transfers and seeks on to the
 * LockedFile functions. A handle that cannot be had ends construction with an exception, so the
 * other methods start from a valid one.
 */
#include "platform/TTrelliqWideFileStream.h"

#include "platform/EStreamError.h"
#include "platform/LockedFile.h"
#include "platform/EFCreateError.h"

TTrelliqWideFileStream::TTrelliqWideFileStream(const std::u16string& FileName, uint16_t Mode) {
  FHandle = Mode >= fmCreate ? LockedFileCreate(FileName) : LockedFileOpen(FileName, Mode);
  if (FHandle == InvalidFileHandle)
    throw EFCreateError("Error");
}

TTrelliqWideFileStream::TTrelliqWideFileStream(const std::u16string& FileName, uint16_t Mode, uint32_t)
    : TTrelliqWideFileStream(FileName, Mode) {}

TTrelliqWideFileStream::~TTrelliqWideFileStream() {
  LockedFileClose(FHandle);
}

int64_t TTrelliqWideFileStream::Read(void* Buffer, int64_t Count) {
  return LockedFileRead(FHandle, Buffer, Count);
}

int64_t TTrelliqWideFileStream::Write(const void* Buffer, int64_t Count) {
  return LockedFileWrite(FHandle, Buffer, Count);
}

int64_t TTrelliqWideFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // The origin travels as its number, 0, 1 or 2, so the order of TSeekOrigin matters.
  return LockedFileSeek(FHandle, Offset, static_cast<int32_t>(Origin));
}

void TTrelliqWideFileStream::SetSize(int64_t NewSize) {
  if (!LockedFileSetSize(FHandle, NewSize))
    throw EStreamError("Stream size error");
  // With the position at 80, a cut to 40 bytes brings it back to 40.
  if (GetPosition() > NewSize)
    Seek(NewSize, soBeginning);
}

intptr_t TTrelliqWideFileStream::Handle() const {
  return FHandle;
}
