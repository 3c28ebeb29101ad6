#include "platform/TByteBuffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

TByteBuffer::TByteBuffer(std::size_t Size) : FSize(Size) {
  if (Size == 0) {
    return;
  }
  if (Size >= HugePage && Size <= SIZE_MAX - HugePage) {
    const std::size_t length = (Size + HugePage - 1) / HugePage * HugePage;
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
      madvise(p, length, MADV_HUGEPAGE);
#endif
      FData = static_cast<char*>(p);
      FMapped = length;
      return;
    }
  }
  FData = new char[Size];
}

TByteBuffer::~TByteBuffer() { Release(); }

TByteBuffer::TByteBuffer(TByteBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapped(std::exchange(Other.FMapped, 0)) {}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& Other) noexcept {
  if (this != &Other) {
    Release();
    FData = std::exchange(Other.FData, nullptr);
    FSize = std::exchange(Other.FSize, 0);
    FMapped = std::exchange(Other.FMapped, 0);
  }
  return *this;
}

void TByteBuffer::Release() {
  if (FData == nullptr) {
    return;
  }
  if (FMapped != 0) {
    munmap(FData, FMapped);
  } else {
    delete[] FData;
  }
  FData = nullptr;
  FSize = 0;
  FMapped = 0;
}
