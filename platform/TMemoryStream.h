#pragma once

#include "platform/TStream.h"

#include <cstdint>
#include <string>

// Stream over bytes held in memory. Writing past the end grows the data;
// a gap left by seeking beyond the end reads as zero bytes.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  int64_t GetSize() override;

  // The bytes; valid until the next change of size.
  uint8_t* Memory();
  const uint8_t* Memory() const;
  void Clear();
  // Replaces the content by all of Stream (read from its beginning); position 0.
  void LoadFromStream(TStream& Stream);
  // Writes the whole content to Stream at its position.
  void SaveToStream(TStream& Stream);

protected:
  std::string FData;
  int64_t FPosition = 0;
};
