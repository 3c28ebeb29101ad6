#pragma once

#include <cstddef>
#include <string_view>

// A fixed run of bytes owned for as long as the buffer lives, for a whole
// file read into memory. Large buffers come from THugePages. The bytes start
// undefined.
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
  bool FMapped = false;  // from THugePages, not new
};
