#pragma once

#include <cstddef>
#include <cstdint>

// A read-only view of a whole open file in the address space. Data() is null
// when the file cannot be mapped (too large for the address space, a file
// system without mappings, an empty file); callers then read it instead.
class TFileMapping {
public:
  TFileMapping(intptr_t Handle, int64_t Size);
  ~TFileMapping();
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;

  const char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

private:
  const char* FData = nullptr;
  std::size_t FSize = 0;
};
