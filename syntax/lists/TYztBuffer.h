#pragma once

#include "platform/TStream.h"
#include "syntax/lists/TYztByteArray.h"

#include <cstdint>
#include <memory>
#include <string>

enum TYztBufferSource { bsAnsiString, bsPointer, bsByteArray, bsStream };

// Positioned reader over bytes from a byte string, a byte array, a memory
// block, a stream or a file, with little-endian typed reads and searches that
// measure from the position without moving it. Reads past the end give short
// results or 0.
class TYztBuffer {
public:
  TYztBuffer();
  TYztBuffer(const TYztBuffer&) = delete;
  TYztBuffer& operator=(const TYztBuffer&) = delete;
  ~TYztBuffer();

  void SetAnsiStringSource(std::string Source);
  void SetByteArraySource(const TYztByteArray& ByteArray);
  // The block is read in place and stays the caller's.
  void SetPointerSource(const void* Data, uint32_t Length);
  // The stream stays the caller's.
  void SetStreamSource(TStream* Stream);
  // A stream the buffer owns from now on, such as a file opened by
  // OpenWideFileSource (platform/WideFiles.h).
  void SetOwnedStreamSource(std::unique_ptr<TStream> Stream);

  TYztByteArray ReadByteArray(int64_t ByteCount);
  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadCardinal();
  int32_t ReadInteger();
  std::string ReadAnsiString(int64_t StringLength);

  // Distance from the position to the first matching byte, -1 when none.
  int64_t DistanceToByte(uint8_t Value);
  int64_t DistanceToOtherByte(uint8_t Value);
  int64_t DistanceToAnyByte(const TYztByteArray& Values);
  int64_t DistanceToOtherBytes(const TYztByteArray& Values);

  int64_t GetPosition() const;
  // Ignored outside 0 .. BufferLength.
  void SetPosition(int64_t P);
  int64_t GetBufferLength() const;
  // A negative length is ignored; a memory block cannot grow.
  void SetBufferLength(int64_t L);
  TYztBufferSource GetSourceType() const;

private:
  void Reset();
  // Copies up to Count bytes at the position into Dest and advances.
  int64_t Take(int64_t Count, void* Dest);
  template <typename Match>
  int64_t Distance(Match IsMatch);

  int64_t FPosition = 0;
  int64_t FBufferLength = 0;
  TYztBufferSource FSourceType = bsByteArray;
  std::string FAnsiStringSource;
  TYztByteArray FByteArraySource;
  TStream* FStreamSource = nullptr;
  const uint8_t* FPointerSource = nullptr;
  int64_t FPointerMax = 0;
  std::unique_ptr<TStream> FOwnedStream;
};
