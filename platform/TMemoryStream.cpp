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
  const int64_t Size = static_cast<int64_t>(FData.size());
  if (Count <= 0 || FPosition >= Size)
    return 0;
  const int64_t N = std::min(Count, Size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0)
    return 0;
  if (Count > std::numeric_limits<int64_t>::max() - FPosition)
    throw EStreamError("Out of memory while expanding memory stream");
  const int64_t End = FPosition + Count;
  if (End > static_cast<int64_t>(FData.size()))
    FData.resize(CheckedSize(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = End;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t Base = 0;
  switch (Origin) {
  case soBeginning: Base = 0; break;
  case soCurrent: Base = FPosition; break;
  case soEnd: Base = static_cast<int64_t>(FData.size()); break;
  default: return -1;
  }
  if ((Offset > 0 && Base > std::numeric_limits<int64_t>::max() - Offset) || Base + Offset < 0)
    return -1;
  FPosition = Base + Offset;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(CheckedSize(NewSize));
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
  std::string Data(CheckedSize(Size), '\0');
  Stream.ReadBuffer(Data.data(), Size);
  FData.swap(Data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Stream) {
  Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}
