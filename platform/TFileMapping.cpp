/*
 * Maps an open file read-only for the lifetime of the object; a failure leaves FData null and
 * FSize 0.
 */
#include "platform/TFileMapping.h"

#include <sys/mman.h>

#include <limits>

TFileMapping::TFileMapping(intptr_t Handle, int64_t Size) {
  // Zero is refused because mmap rejects an empty length. The mapping outlives the descriptor, so
  // the handle may be closed earlier.
  if (Handle < 0 || Size <= 0 ||
      static_cast<uint64_t>(Size) > std::numeric_limits<std::size_t>::max() / 2) {
    return;
  }
  const std::size_t length = static_cast<std::size_t>(Size);
  void* p = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, static_cast<int>(Handle), 0);
  if (p == MAP_FAILED) {
    return;
  }
  // One pass from start to end.
  madvise(p, length, MADV_SEQUENTIAL);
  FData = static_cast<const char*>(p);
  FSize = length;
}

TFileMapping::~TFileMapping() {
  if (FData != nullptr) {
    munmap(const_cast<char*>(FData), FSize);
  }
}
