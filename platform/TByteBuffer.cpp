/*
 * Owns one block of bytes from either huge pages or new, and FMapped remembers which, so that
 * Release gives it back the same way. Moves carry all three fields over and leave the source
 * empty.
 */
#include "platform/TByteBuffer.h"

#include <utility>

#include "platform/THugePages.h"

TByteBuffer::TByteBuffer(std::size_t Size) : FSize(Size) {
  if (Size == 0) {
    return;
  }
  if (Size >= THugePages::PageSize) {
    // A refused mapping is not an error: the block then comes from new.
    if (void* Block = THugePages::Map(Size)) {
      FData = static_cast<char*>(Block);
      FMapped = true;
      return;
    }
  }
  FData = new char[Size];
}

TByteBuffer::~TByteBuffer() { Release(); }

TByteBuffer::TByteBuffer(TByteBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapped(std::exchange(Other.FMapped, false)) {}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& Other) noexcept {
  if (this != &Other) {
    Release();
    FData = std::exchange(Other.FData, nullptr);
    FSize = std::exchange(Other.FSize, 0);
    FMapped = std::exchange(Other.FMapped, false);
  }
  return *this;
}

void TByteBuffer::Release() {
  if (FData == nullptr) {
    return;
  }
  if (FMapped) {
    // Unmapping needs the size that was mapped, so FSize must not change while the block lives.
    THugePages::Unmap(FData, FSize);
  } else {
    delete[] FData;
  }
  FData = nullptr;
  FSize = 0;
  FMapped = false;
}
