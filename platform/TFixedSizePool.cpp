#include "platform/TFixedSizePool.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

constexpr std::size_t FirstBlock = std::size_t{4} << 10;
constexpr std::size_t LargestBlock = std::size_t{2} << 20;

}  // namespace

TFixedSizePool::TFixedSizePool(std::size_t SlotSize, std::size_t Align) {
  Align = std::max(Align, alignof(TFreeSlot));
  FSlotSize = (std::max(SlotSize, sizeof(TFreeSlot)) + Align - 1) / Align * Align;
}

void* TFixedSizePool::Take() {
  if (FFree != nullptr) {
    TFreeSlot* Slot = FFree;
    FFree = Slot->Next;
    return Slot;
  }
  if (static_cast<std::size_t>(FEnd - FNext) < FSlotSize) {
    const std::size_t Size =
        std::max(FBlocks.empty() ? FirstBlock : std::min(FBlocks.back().Size() * 2, LargestBlock), FSlotSize);
    FBlocks.emplace_back(Size);
    FNext = FBlocks.back().Data();
    FEnd = FNext + Size;
  }
  void* Slot = FNext;
  FNext += FSlotSize;
  return Slot;
}

void TFixedSizePool::Give(void* Slot) {
  if (Slot == nullptr) return;
  FFree = ::new (Slot) TFreeSlot{FFree};
}
