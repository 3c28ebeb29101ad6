/*
 * Maps anonymous memory on 2 MiB boundaries by asking for one page too many and trimming both
 * ends. Unmap repeats the same rounding, so it needs the byte count given to Map.
 */
#include "platform/THugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

std::size_t Rounded(std::size_t Bytes) { return (Bytes + THugePages::PageSize - 1) / THugePages::PageSize * THugePages::PageSize; }

}  // namespace

void* THugePages::Map(std::size_t Bytes) {
  // The margin of two pages keeps the rounding and the extra page from overflowing.
  if (Bytes == 0 || Bytes > SIZE_MAX - 2 * PageSize) return nullptr;
  const std::size_t Length = Rounded(Bytes);
  // One page more than asked, so that an aligned start lies inside; the
  // unaligned head and tail go back at once.
  void* Raw = mmap(nullptr, Length + PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Raw == MAP_FAILED) return nullptr;
  const std::uintptr_t Start = reinterpret_cast<std::uintptr_t>(Raw);
  // If Raw lies at 3 MiB, Aligned is 4 MiB: 1 MiB goes back at the head and 1 MiB at the tail.
  const std::uintptr_t Aligned = (Start + PageSize - 1) / PageSize * PageSize;
  if (Aligned > Start) munmap(Raw, Aligned - Start);
  const std::size_t Tail = (Start + Length + PageSize) - (Aligned + Length);
  if (Tail > 0) munmap(reinterpret_cast<void*>(Aligned + Length), Tail);
  void* Block = reinterpret_cast<void*>(Aligned);
#ifdef MADV_HUGEPAGE
  madvise(Block, Length, MADV_HUGEPAGE);
#endif
  return Block;
}

void THugePages::Unmap(void* Block, std::size_t Bytes) {
  if (Block != nullptr && Bytes != 0) munmap(Block, Rounded(Bytes));
}
