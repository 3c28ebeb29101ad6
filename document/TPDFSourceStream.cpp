/*
 * Serves reads and seeks from a caller-owned byte view through one shared position; the bytes are
 * not copied, so they must outlive the stream.
 */
#include "document/TPDFSourceStream.h"

#include "platform/EStreamError.h"

TPDFSourceStream::TPDFSourceStream(std::string_view Data) : FData(Data) {}

TPDFSourceStream::~TPDFSourceStream() = default;

int64_t TPDFSourceStream::Read(void* Buffer, int64_t Count) {
  return ReadBytes(FData.data(), static_cast<int64_t>(FData.size()), FPosition, Buffer, Count);
}

int64_t TPDFSourceStream::Write(const void*, int64_t) { throw EStreamError("Stream is read-only"); }

int64_t TPDFSourceStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t Position = SoughtPosition(FPosition, static_cast<int64_t>(FData.size()), Offset, Origin);
  // A negative result goes back to the caller without moving the position.
  if (Position >= 0) FPosition = Position;
  return Position;
}

void TPDFSourceStream::SetSize(int64_t) { throw EStreamError("Stream is read-only"); }

int64_t TPDFSourceStream::GetSize() { return static_cast<int64_t>(FData.size()); }
