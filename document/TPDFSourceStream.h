#pragma once

#include <cstdint>
#include <string_view>

#include "platform/TStream.h"

// Read-only stream over bytes the caller keeps (the document's whole file),
// so that the cross-reference reader and the repair scanner work on the
// source without a second copy of it.
class TPDFSourceStream : public TStream {
public:
  explicit TPDFSourceStream(std::string_view Data);
  ~TPDFSourceStream() override;
  int64_t Read(void* Buffer, int64_t Count) override;
  // Refused: raises EStreamError.
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  // Refused: raises EStreamError.
  void SetSize(int64_t NewSize) override;
  int64_t GetSize() override;
  std::string_view InPlace() override { return FData; }

private:
  std::string_view FData;
  int64_t FPosition = 0;
};
