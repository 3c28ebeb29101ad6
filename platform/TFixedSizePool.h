#pragma once

#include <cstddef>
#include <vector>

#include "platform/TByteBuffer.h"

// Slots of one size for objects that come and go with their owner, of which
// a large file has hundreds of thousands. Taken from blocks that double up to
// 2 MiB (a huge page where the system offers them), so a slot costs its own
// size and no allocator overhead, and the pages touched are few. A freed slot
// is reused; the blocks go back when the pool goes.
class TFixedSizePool {
public:
  // Slots of at least SlotSize bytes on Align boundaries (a power of two no
  // larger than that of any object).
  explicit TFixedSizePool(std::size_t SlotSize, std::size_t Align = alignof(std::max_align_t));
  ~TFixedSizePool();
  TFixedSizePool(const TFixedSizePool&) = delete;
  TFixedSizePool& operator=(const TFixedSizePool&) = delete;

  // Raises std::bad_alloc when the memory cannot be had.
  void* Take();
  // Slot must come from this pool's Take and not be given back already.
  void Give(void* Slot);

private:
  struct TFreeSlot {
    TFreeSlot* Next;
  };
  std::size_t FSlotSize;
  std::vector<TByteBuffer> FBlocks;
  char* FNext = nullptr;  // the unused rest of the newest block
  char* FEnd = nullptr;
  TFreeSlot* FFree = nullptr;
};
