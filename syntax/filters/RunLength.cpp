/*
 * Expands run-length coded bytes in one pass, writing no more than the clamped cap.
 */
#include "syntax/filters/RunLength.h"

#include <algorithm>

std::string RunLengthDecodeString(const std::string& Data, int64_t Cap) {
  Cap = ClampDecodeCap(Cap);
  std::string result;
  size_t pos = 0;
  while (pos < Data.size()) {
    const int64_t room = Cap - static_cast<int64_t>(result.size());
    if (room <= 0) break;
    const int length = static_cast<uint8_t>(Data[pos++]);
    if (length == 128) break;
    if (length < 128) {
      // Code 4 copies the next 5 bytes, or fewer when the data ends first.
      const size_t count = std::min<size_t>(static_cast<size_t>(length) + 1, Data.size() - pos);
      result.append(Data, pos, static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), room)));
      pos += count;
    } else {
      if (pos >= Data.size()) break;
      // Code 254 repeats the next byte 257 - 254 = 3 times.
      result.append(static_cast<size_t>(std::min<int64_t>(257 - length, room)), Data[pos++]);
    }
  }
  return result;
}
