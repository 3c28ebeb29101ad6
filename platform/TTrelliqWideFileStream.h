#pragma once

#include "platform/TStream.h"

#include <cstdint>
#include <string>

// File stream by UTF-16 path. Mode is an open mode of platform/LockedFile.h
// (access and sharing, or fmCreate); the sharing holds for the stream's life.
class TTrelliqWideFileStream : public TStream {
public:
  // Raises EFCreateError "Error" when the file cannot be opened or created.
  TTrelliqWideFileStream(const std::u16string& FileName, uint16_t Mode);
  // Rights is not used.
  TTrelliqWideFileStream(const std::u16string& FileName, uint16_t Mode, uint32_t Rights);
  ~TTrelliqWideFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  // The file becomes exactly NewSize bytes long; a position past the new end
  // moves to it.
  void SetSize(int64_t NewSize) override;

  intptr_t Handle() const;

private:
  intptr_t FHandle = -1;
};
