#pragma once

#include <cstddef>
#include <string_view>

// A fixed run of bytes owned for as long as the buffer lives, for a whole
// file read into memory. Large buffers come straight from the system in huge
// pages where it offers them: a file of hundreds of megabytes then costs a few
// hundred page faults instead of tens of thousands, and no clearing beyond
// what the system does. The bytes start undefined.
class TByteBuffer {
public:
  TByteBuffer() = default;
  // Raises std::bad_alloc when the memory cannot be had.
  explicit TByteBuffer(std::size_t Size);
  ~TByteBuffer();
  TByteBuffer(TByteBuffer&& Other) noexcept;
  TByteBuffer& operator=(TByteBuffer&& Other) noexcept;
  TByteBuffer(const TByteBuffer&) = delete;
  TByteBuffer& operator=(const TByteBuffer&) = delete;

  char* Data() { return FData; }
  std::size_t Size() const { return FSize; }
  std::string_view View() const { return std::string_view(FData, FSize); }

private:
  void Release();

  char* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FMapped = 0;  // bytes mapped from the system; 0 when allocated with new
};
