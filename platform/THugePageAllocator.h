#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/THugePages.h"

// Allocator for the engine's large tables (cross-reference rows, object
// records and their indexes): blocks of a huge page or more come from
// THugePages, smaller ones from new.
template <class T>
class THugePageAllocator {
public:
  using value_type = T;

  THugePageAllocator() noexcept = default;
  template <class U>
  THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t Count) {
    if (Count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t Bytes = Count * sizeof(T);
    if (Bytes >= THugePages::PageSize) {
      if (void* Block = THugePages::Map(Bytes)) return static_cast<T*>(Block);
      throw std::bad_alloc();
    }
    return static_cast<T*>(::operator new(Bytes, std::align_val_t(alignof(T))));
  }

  void deallocate(T* Block, std::size_t Count) noexcept {
    const std::size_t Bytes = Count * sizeof(T);
    if (Bytes >= THugePages::PageSize)
      THugePages::Unmap(Block, Bytes);
    else
      ::operator delete(Block, std::align_val_t(alignof(T)));
  }

  template <class U>
  bool operator==(const THugePageAllocator<U>&) const noexcept {
    return true;
  }
};

// A vector whose large buffers live in huge pages.
template <class T>
using THugeVector = std::vector<T, THugePageAllocator<T>>;
