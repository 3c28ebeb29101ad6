/*
 * Lets a memory stream be filled from and emptied into strings, working on the inherited buffer
 * and position that its reads and writes share.
 */
#include "platform/TStringStream.h"

#include <algorithm>
#include <utility>

TStringStream::TStringStream(std::string Data) {
  FData = std::move(Data);
}

TStringStream::~TStringStream() = default;

const std::string& TStringStream::DataString() const {
  return FData;
}

std::string TStringStream::ReadString(int64_t Count) {
  // A position past the end would make this negative; the N <= 0 test then returns before substr
  // could throw.
  const int64_t Left = static_cast<int64_t>(FData.size()) - FPosition;
  const int64_t N = std::min(Count, Left);
  if (N <= 0)
    return std::string();
  std::string Result = FData.substr(static_cast<size_t>(FPosition), static_cast<size_t>(N));
  FPosition += N;
  return Result;
}

void TStringStream::WriteString(const std::string& Data) {
  WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}
