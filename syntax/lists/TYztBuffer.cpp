/*
 * Reads bytes from one of four kinds of source through a single position and length. Each setter
 * calls Reset first, so just one source is active, and then records its length. The typed reads
 * and the searches all go through Take, the one place that knows how each source is read and that
 * moves the position. Distance puts the position back afterwards.
 */
#include "syntax/lists/TYztBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr int64_t WindowSize = 1024;

size_t CheckedSize(int64_t Count) {
  // Refuses negative sizes and those above half of size_t before a cast could change their value.
  if (Count < 0 || static_cast<uint64_t>(Count) > std::numeric_limits<size_t>::max() / 2)
    throw std::bad_alloc();
  return static_cast<size_t>(Count);
}

} // namespace

TYztBuffer::TYztBuffer() {
  Reset();
}

TYztBuffer::~TYztBuffer() {
  Reset();
}

void TYztBuffer::Reset() {
  // Deletes a stream the buffer owned; FStreamSource may point to it and is cleared below.
  FOwnedStream.reset();
  FSourceType = bsByteArray;
  FBufferLength = 0;
  FPosition = 0;
  FByteArraySource.clear();
  FAnsiStringSource.clear();
  FStreamSource = nullptr;
  FPointerSource = nullptr;
  FPointerMax = 0;
}

void TYztBuffer::SetAnsiStringSource(std::string Source) {
  Reset();
  FSourceType = bsAnsiString;
  FAnsiStringSource = std::move(Source);
  // Measured on the member, since Source has been moved from.
  FBufferLength = static_cast<int64_t>(FAnsiStringSource.size());
}

void TYztBuffer::SetByteArraySource(const TYztByteArray& ByteArray) {
  Reset();
  FByteArraySource = ByteArray;
  FBufferLength = static_cast<int64_t>(FByteArraySource.size());
}

void TYztBuffer::SetPointerSource(const void* Data, uint32_t Length) {
  Reset();
  FSourceType = bsPointer;
  // With length 0 Take returns early and never touches the null pointer.
  if (Data == nullptr)
    Length = 0;
  FPointerSource = static_cast<const uint8_t*>(Data);
  // Remembers the full block, so a length that was reduced can later be raised again, but not past
  // it.
  FPointerMax = Length;
  FBufferLength = Length;
}

void TYztBuffer::SetStreamSource(TStream* Stream) {
  Reset();
  FSourceType = bsStream;
  FStreamSource = Stream;
  // The length is read once here; if the stream grows later by other means, the buffer does not
  // see it.
  FBufferLength = Stream != nullptr ? Stream->GetSize() : 0;
}

void TYztBuffer::SetOwnedStreamSource(std::unique_ptr<TStream> Stream) {
  Reset();
  FSourceType = bsStream;
  FOwnedStream = std::move(Stream);
  // Both stream setters fill FStreamSource, so reading needs no case for ownership.
  FStreamSource = FOwnedStream.get();
  FBufferLength = FStreamSource != nullptr ? FStreamSource->GetSize() : 0;
}

int64_t TYztBuffer::Take(int64_t Count, void* Dest) {
  // A negative Count, or a position left beyond a shortened length, makes N negative and reads
  // nothing.
  const int64_t N = std::min(Count, FBufferLength - FPosition);
  if (N <= 0)
    return 0;
  switch (FSourceType) {
  case bsAnsiString:
    std::memcpy(Dest, FAnsiStringSource.data() + FPosition, static_cast<size_t>(N));
    break;
  case bsByteArray:
    std::memcpy(Dest, FByteArraySource.data() + FPosition, static_cast<size_t>(N));
    break;
  case bsPointer:
    std::memcpy(Dest, FPointerSource + FPosition, static_cast<size_t>(N));
    break;
  case bsStream: {
    // A stream that yields less than its length gave leaves zero bytes.
    int64_t Got = 0;
    // Seeks before each read, because the stream's own position may have been moved elsewhere.
    if (FStreamSource != nullptr && FStreamSource->Seek(FPosition, soBeginning) == FPosition)
      Got = std::max<int64_t>(FStreamSource->Read(Dest, N), 0);
    if (Got < N)
      std::memset(static_cast<uint8_t*>(Dest) + Got, 0, static_cast<size_t>(N - Got));
    break;
  }
  }
  // Advances by N even when the stream gave less, in step with the zero-filled bytes.
  FPosition += N;
  return N;
}

TYztByteArray TYztBuffer::ReadByteArray(int64_t ByteCount) {
  const int64_t N = std::min(ByteCount, FBufferLength - FPosition);
  if (N <= 0)
    return TYztByteArray();
  // N is already cut to what remains, so a huge ByteCount does not cause a huge allocation.
  TYztByteArray Result(CheckedSize(N));
  Take(N, Result.data());
  return Result;
}

uint8_t TYztBuffer::ReadByte() {
  uint8_t B = 0;
  return Take(1, &B) == 1 ? B : 0;
}

uint16_t TYztBuffer::ReadWord() {
  uint8_t B[2] = {};
  // With one byte left the result is 0, yet that byte is consumed. The bytes 34 12 (hex) read as
  // 0x1234.
  if (Take(2, B) != 2)
    return 0;
  return static_cast<uint16_t>(B[0] | (B[1] << 8));
}

uint32_t TYztBuffer::ReadCardinal() {
  uint8_t B[4] = {};
  if (Take(4, B) != 4)
    return 0;
  return static_cast<uint32_t>(B[0]) | (static_cast<uint32_t>(B[1]) << 8) | (static_cast<uint32_t>(B[2]) << 16) |
         (static_cast<uint32_t>(B[3]) << 24);
}

int32_t TYztBuffer::ReadInteger() {
  // Keeps the bit pattern: four bytes of FF give -1.
  return static_cast<int32_t>(ReadCardinal());
}

std::string TYztBuffer::ReadAnsiString(int64_t StringLength) {
  const int64_t N = std::min(StringLength, FBufferLength - FPosition);
  if (N <= 0)
    return std::string();
  std::string Result(CheckedSize(N), '\0');
  Take(N, Result.data());
  return Result;
}

template <typename Match>
int64_t TYztBuffer::Distance(Match IsMatch) {
  const int64_t Start = FPosition;
  int64_t Result = -1;
  std::array<uint8_t, WindowSize> Window;
  int64_t Offset = 0;
  for (;;) {
    const int64_t N = Take(WindowSize, Window.data());
    for (int64_t I = 0; I < N; ++I) {
      if (IsMatch(Window[static_cast<size_t>(I)])) {
        // Offset counts the bytes of earlier windows: a match at place 6 of the third window gives
        // 2048 + 6 = 2054.
        Result = Offset + I;
        break;
      }
    }
    // A window that is not full means the end was reached.
    if (Result >= 0 || N < WindowSize)
      break;
    Offset += N;
  }
  // Take moved the position window by window; searches must leave it unchanged.
  FPosition = Start;
  return Result;
}

int64_t TYztBuffer::DistanceToByte(uint8_t Value) {
  return Distance([Value](uint8_t B) { return B == Value; });
}

int64_t TYztBuffer::DistanceToOtherByte(uint8_t Value) {
  return Distance([Value](uint8_t B) { return B != Value; });
}

int64_t TYztBuffer::DistanceToAnyByte(const TYztByteArray& Values) {
  // A table of flags makes the test one lookup per byte, however many values are given. With no
  // values nothing matches and the result is -1.
  std::array<bool, 256> InSet{};
  for (uint8_t V : Values)
    InSet[V] = true;
  return Distance([&InSet](uint8_t B) { return InSet[B]; });
}

int64_t TYztBuffer::DistanceToOtherBytes(const TYztByteArray& Values) {
  std::array<bool, 256> InSet{};
  for (uint8_t V : Values)
    InSet[V] = true;
  // With no values every byte matches, so the distance is 0 unless nothing is left to read.
  return Distance([&InSet](uint8_t B) { return !InSet[B]; });
}

int64_t TYztBuffer::GetPosition() const {
  return FPosition;
}

void TYztBuffer::SetPosition(int64_t P) {
  // P equal to the length is allowed and means the end.
  if (P >= 0 && P <= FBufferLength)
    FPosition = P;
}

int64_t TYztBuffer::GetBufferLength() const {
  return FBufferLength;
}

void TYztBuffer::SetBufferLength(int64_t L) {
  if (L < 0)
    return;
  switch (FSourceType) {
  case bsAnsiString:
    // Growing adds zero bytes; shrinking cuts the stored data.
    FAnsiStringSource.resize(CheckedSize(L));
    break;
  case bsPointer:
    L = std::min(L, FPointerMax);
    break;
  case bsByteArray:
    FByteArraySource.resize(CheckedSize(L));
    break;
  case bsStream:
    if (FStreamSource == nullptr)
      L = 0;
    else
      FStreamSource->SetSize(L);
    break;
  }
  // Set last: L may have been lowered above, and an exception there leaves the old length. The
  // position is not adjusted.
  FBufferLength = L;
}

TYztBufferSource TYztBuffer::GetSourceType() const {
  return FSourceType;
}
