#pragma once

#include "platform/TMemoryStream.h"

#include <cstdint>
#include <string>

// Memory stream whose content is a byte string; it reads and writes like a
// memory stream and hands its bytes back as a string.
class TStringStream : public TMemoryStream {
public:
  TStringStream() = default;
  explicit TStringStream(std::string Data);
  ~TStringStream() override;

  const std::string& DataString() const;
  // Up to Count bytes from the position (fewer at the end).
  std::string ReadString(int64_t Count);
  void WriteString(const std::string& Data);
};
