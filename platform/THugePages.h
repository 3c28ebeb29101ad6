#pragma once

#include <cstddef>

// Large blocks straight from the system, aligned to the 2 MiB huge page and
// marked for huge pages where the system offers them. A block of hundreds of
// megabytes then costs a few hundred page faults instead of tens of
// thousands, which on a virtual machine is most of the time of a large file.
class THugePages {
public:
  static constexpr std::size_t PageSize = std::size_t{2} << 20;

  // Bytes rounded up to whole huge pages, read and write, zero-filled; nullptr
  // when the system refuses or Bytes is 0.
  static void* Map(std::size_t Bytes);
  // Gives back a block Map answered for the same Bytes.
  static void Unmap(void* Block, std::size_t Bytes);
};
