#include "platform/TFixedSizePool.h"

#include <algorithm>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_POISONS 1
#endif
#endif
#ifdef POOL_POISONS
#include <sanitizer/asan_interface.h>
// A slot is readable only while taken, so that the address sanitizer reports
// a use of an object after it went back.
#define POOL_POISON(At, Size) ASAN_POISON_MEMORY_REGION(At, Size)
#define POOL_UNPOISON(At, Size) ASAN_UNPOISON_MEMORY_REGION(At, Size)
#else
#define POOL_POISON(At, Size) ((void)(At), (void)(Size))
#define POOL_UNPOISON(At, Size) ((void)(At), (void)(Size))
#endif

namespace {

constexpr std::size_t FirstBlock = std::size_t{4} << 10;
constexpr std::size_t LargestBlock = std::size_t{2} << 20;

}  // namespace

TFixedSizePool::TFixedSizePool(std::size_t SlotSize, std::size_t Align) {
  Align = std::max(Align, alignof(TFreeSlot));
  FSlotSize = (std::max(SlotSize, sizeof(TFreeSlot)) + Align - 1) / Align * Align;
}

TFixedSizePool::~TFixedSizePool() {
  // Memory that goes back must not stay poisoned for its next user.
  for (TByteBuffer& Block : FBlocks) POOL_UNPOISON(Block.Data(), Block.Size());
}

void* TFixedSizePool::Take() {
  if (FFree != nullptr) {
    TFreeSlot* Slot = FFree;
    POOL_UNPOISON(Slot, FSlotSize);
    FFree = Slot->Next;
    return Slot;
  }
  if (static_cast<std::size_t>(FEnd - FNext) < FSlotSize) {
    const std::size_t Size =
        std::max(FBlocks.empty() ? FirstBlock : std::min(FBlocks.back().Size() * 2, LargestBlock), FSlotSize);
    FBlocks.emplace_back(Size);
    FNext = FBlocks.back().Data();
    FEnd = FNext + Size;
    POOL_POISON(FNext, Size);
  }
  void* Slot = FNext;
  FNext += FSlotSize;
  POOL_UNPOISON(Slot, FSlotSize);
  return Slot;
}

void TFixedSizePool::Give(void* Slot) {
  if (Slot == nullptr) return;
  FFree = ::new (Slot) TFreeSlot{FFree};
  POOL_POISON(Slot, FSlotSize);
}
