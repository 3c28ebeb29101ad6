#include "document/TPDFSourceStream.h"

#include <cstring>
#include <limits>

#include "platform/EStreamError.h"

TPDFSourceStream::TPDFSourceStream(std::string_view Data) : FData(Data) {}

TPDFSourceStream::~TPDFSourceStream() = default;

int64_t TPDFSourceStream::Read(void* Buffer, int64_t Count) {
  const int64_t Size = static_cast<int64_t>(FData.size());
  if (Count <= 0 || FPosition >= Size) return 0;
  const int64_t N = Count < Size - FPosition ? Count : Size - FPosition;
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t TPDFSourceStream::Write(const void*, int64_t) { throw EStreamError("Stream is read-only"); }

int64_t TPDFSourceStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t Base = 0;
  switch (Origin) {
  case soBeginning: Base = 0; break;
  case soCurrent: Base = FPosition; break;
  case soEnd: Base = static_cast<int64_t>(FData.size()); break;
  default: return -1;
  }
  if ((Offset > 0 && Base > std::numeric_limits<int64_t>::max() - Offset) || Base + Offset < 0) return -1;
  FPosition = Base + Offset;
  return FPosition;
}

void TPDFSourceStream::SetSize(int64_t) { throw EStreamError("Stream is read-only"); }

int64_t TPDFSourceStream::GetSize() { return static_cast<int64_t>(FData.size()); }
