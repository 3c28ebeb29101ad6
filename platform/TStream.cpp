/*
 * Builds sizes, exact transfers, copying and views on the basic Read, Write and Seek of a stream.
 * ReadBuffer and WriteBuffer turn a short transfer into an exception, and CopyFrom relies on that.
 * ReadBytes and SoughtPosition hold the position arithmetic for streams over bytes in memory.
 */
#include "platform/TStream.h"

#include "platform/EStreamError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

TStream::~TStream() = default;

int64_t TStream::GetSize() {
  // The size is found by seeking to the end, so the position is noted first and restored
  // afterwards.
  const int64_t Pos = Seek(0, soCurrent);
  const int64_t Result = Seek(0, soEnd);
  if (Pos >= 0)
    Seek(Pos, soBeginning);
  return Result < 0 ? 0 : Result;
}

int64_t TStream::GetPosition() {
  return Seek(0, soCurrent);
}

void TStream::SetPosition(int64_t Pos) {
  Seek(Pos, soBeginning);
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count <= 0)
    return;
  if (Read(Buffer, Count) != Count)
    throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count <= 0)
    return;
  if (Write(Buffer, Count) != Count)
    throw EStreamError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // A count of 0 means the whole source from its beginning; other counts start at the source's
  // current position.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  if (Count <= 0)
    return 0;
  constexpr int64_t BlockSize = 65536;
  std::vector<uint8_t> Block(static_cast<size_t>(std::min(Count, BlockSize)));
  int64_t Left = Count;
  while (Left > 0) {
    const int64_t N = std::min(Left, BlockSize);
    // A source that ends early raises an error here, with the earlier blocks already written.
    Source.ReadBuffer(Block.data(), N);
    WriteBuffer(Block.data(), N);
    Left -= N;
  }
  return Count;
}

// The result points into the stream's own bytes or into Holder, so it is valid only while those
// stay unchanged. Only the Holder path moves the stream position.
std::string_view TStream::ViewAt(int64_t Pos, int64_t Count, std::string& Holder) {
  if (Pos < 0 || Count <= 0) return std::string_view();
  const std::string_view Whole = InPlace();
  if (!Whole.empty()) {
    if (Pos >= static_cast<int64_t>(Whole.size())) return std::string_view();
    // substr cuts the count at the end, so the view may be shorter than asked.
    return Whole.substr(static_cast<size_t>(Pos), static_cast<size_t>(Count));
  }
  Holder.clear();
  if (Seek(Pos, soBeginning) != Pos) return std::string_view();
  Holder.resize(static_cast<size_t>(Count));
  const int64_t Got = Read(Holder.data(), Count);
  Holder.resize(static_cast<size_t>(Got > 0 ? Got : 0));
  return Holder;
}

int64_t TStream::ReadBytes(const char* Bytes, int64_t Size, int64_t& Position, void* Buffer, int64_t Count) {
  if (Count <= 0 || Position >= Size)
    return 0;
  const int64_t N = std::min(Count, Size - Position);
  std::memcpy(Buffer, Bytes + Position, static_cast<size_t>(N));
  Position += N;
  return N;
}

int64_t TStream::SoughtPosition(int64_t Position, int64_t Size, int64_t Offset, TSeekOrigin Origin) {
  int64_t Base = 0;
  switch (Origin) {
  case soBeginning: Base = 0; break;
  case soCurrent: Base = Position; break;
  case soEnd: Base = Size; break;
  default: return -1;
  }
  // For the end of 100 bytes, Offset -30 gives 70 and -101 gives -1. The first test comes before
  // the addition because a large positive Offset could overflow it.
  if ((Offset > 0 && Base > std::numeric_limits<int64_t>::max() - Offset) || Base + Offset < 0)
    return -1;
  return Base + Offset;
}
