/*
 * Keeps a stream's bytes in a string with a separate position, which may lie beyond the end. Reads
 * and seeks use the arithmetic helpers of TStream, and growth is checked by CheckedSize before the
 * string is resized.
 */
#include "platform/TMemoryStream.h"

#include "platform/EStreamError.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A size the string can hold on this target (size_t is 32 bits on x86).
size_t CheckedSize(int64_t Size) {
  if (Size < 0 || static_cast<uint64_t>(Size) > std::numeric_limits<size_t>::max() / 2)
    throw EStreamError("Out of memory while expanding memory stream");
  return static_cast<size_t>(Size);
}

} // namespace

TMemoryStream::~TMemoryStream() = default;

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  return ReadBytes(FData.data(), static_cast<int64_t>(FData.size()), FPosition, Buffer, Count);
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0)
    return 0;
  // Tested by subtraction, because FPosition + Count itself could overflow.
  if (Count > std::numeric_limits<int64_t>::max() - FPosition)
    throw EStreamError("Out of memory while expanding memory stream");
  const int64_t End = FPosition + Count;
  // Resizing also zero-fills a gap: with 10 bytes and position 15, writing 5 gives End 20 and
  // bytes 10 to 14 become zero.
  if (End > static_cast<int64_t>(FData.size()))
    FData.resize(CheckedSize(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = End;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t Position = SoughtPosition(FPosition, static_cast<int64_t>(FData.size()), Offset, Origin);
  // A refused seek returns -1 and leaves the position alone.
  if (Position >= 0)
    FPosition = Position;
  return Position;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(CheckedSize(NewSize));
  // Shrinking pulls the position back to the new end; growing leaves it.
  if (FPosition > NewSize)
    FPosition = NewSize;
}

int64_t TMemoryStream::GetSize() {
  return static_cast<int64_t>(FData.size());
}

uint8_t* TMemoryStream::Memory() {
  return reinterpret_cast<uint8_t*>(FData.data());
}

const uint8_t* TMemoryStream::Memory() const {
  return reinterpret_cast<const uint8_t*>(FData.data());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  const int64_t Size = Stream.GetSize();
  // Reading into a separate string keeps the old content and position intact if the source raises
  // an error midway.
  std::string Data(CheckedSize(Size), '\0');
  Stream.ReadBuffer(Data.data(), Size);
  FData.swap(Data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Stream) {
  Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}
