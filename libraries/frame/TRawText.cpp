#include "libraries/frame/TRawText.h"

#include "platform/EEngineError.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The character each byte is seen as in the upper-cased text.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    unsigned char c = static_cast<unsigned char>(b);
    if (b >= 'a' && b <= 'z') {
      c = static_cast<unsigned char>(b - 'a' + 'A');
    } else if (b >= 0x80) {
      c = '?';
    }
    table[static_cast<std::size_t>(b)] = c;
  }
  return table;
}
constexpr std::array<unsigned char, 256> FoldTable = MakeFoldTable();

inline unsigned char Fold(char c) { return FoldTable[static_cast<unsigned char>(c)]; }

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool MatchesAt(const char* At, std::string_view Marker) {
  for (std::size_t i = 0; i < Marker.size(); ++i) {
    if (Fold(At[i]) != static_cast<unsigned char>(Marker[i])) {
      return false;
    }
  }
  return true;
}

// Offset of the first match of a non-empty Marker starting in [From, Size -
// Marker.size()], or TRawText::npos. A byte is sought with memchr: a marker
// character that only one byte value shows when there is one, else both
// cases of a leading letter.
uint64_t FindInBytes(const char* Data, std::size_t Size, std::string_view Marker, std::size_t From) {
  const std::size_t m = Marker.size();
  if (Size < m || From > Size - m) {
    return TRawText::npos;
  }
  const std::size_t lastStart = Size - m;
  std::size_t anchor = 0;
  while (anchor < m && (IsLetter(Marker[anchor]) || Marker[anchor] == '?')) {
    ++anchor;
  }
  if (anchor < m) {
    const char c = Marker[anchor];
    std::size_t start = From;
    while (start <= lastStart) {
      const void* hit = std::memchr(Data + start + anchor, c, lastStart - start + 1);
      if (hit == nullptr) {
        return TRawText::npos;
      }
      const std::size_t s = static_cast<std::size_t>(static_cast<const char*>(hit) - Data) - anchor;
      if (MatchesAt(Data + s, Marker)) {
        return s;
      }
      start = s + 1;
    }
    return TRawText::npos;
  }
  if (IsLetter(Marker[0])) {
    const char upper = Marker[0];
    const char lower = static_cast<char>(upper - 'A' + 'a');
    // Chunk by chunk, so a case that never shows costs no more than one
    // chunk per call, however often the caller asks again.
    constexpr std::size_t chunk = 4096;
    for (std::size_t begin = From; begin <= lastStart;) {
      const std::size_t end = lastStart + 1 - begin > chunk ? begin + chunk : lastStart + 1;
      auto next = [&](char c, std::size_t at) {
        const void* hit = at < end ? std::memchr(Data + at, c, end - at) : nullptr;
        return hit == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(hit) - Data);
      };
      std::size_t nextUpper = next(upper, begin);
      std::size_t nextLower = next(lower, begin);
      while (true) {
        const std::size_t s = std::min(nextUpper, nextLower);
        if (s >= end) {
          break;
        }
        if (MatchesAt(Data + s, Marker)) {
          return s;
        }
        if (s == nextUpper) {
          nextUpper = next(upper, s + 1);
        } else {
          nextLower = next(lower, s + 1);
        }
      }
      begin = end;
    }
    return TRawText::npos;
  }
  for (std::size_t s = From; s <= lastStart; ++s) {
    if (MatchesAt(Data + s, Marker)) {
      return s;
    }
  }
  return TRawText::npos;
}

}  // namespace

TRawText::TRawText(std::string_view Bytes) : FData(Bytes.data()), FSize(Bytes.size()) {}

TRawText::TRawText(TStream& Source, std::size_t WindowSize)
    : FSource(&Source), FWindowSize(std::max<std::size_t>(WindowSize, 1)) {
  const int64_t size = Source.GetSize();
  FSize = size > 0 ? static_cast<uint64_t>(size) : 0;
}

void TRawText::ReadWindow(uint64_t Offset, std::size_t Count) const {
  FWindowLength = 0;
  FWindow.resize(Count);
  if (FSource->Seek(static_cast<int64_t>(Offset), soBeginning) != static_cast<int64_t>(Offset)) {
    throw EEngineError("File read failed part-way");
  }
  std::size_t done = 0;
  while (done < Count) {
    const int64_t n = FSource->Read(FWindow.data() + done, static_cast<int64_t>(Count - done));
    if (n <= 0) {
      // Half a window would give answers about bytes that are not all there.
      throw EEngineError("File read failed part-way");
    }
    done += static_cast<std::size_t>(n);
  }
  FWindowBase = Offset;
  FWindowLength = Count;
}

uint64_t TRawText::Find(std::string_view Marker, uint64_t From) const {
  if (Marker.empty()) {
    return From <= FSize ? From : npos;
  }
  for (char c : Marker) {
    if (c >= 'a' && c <= 'z') {
      return npos;
    }
  }
  if (FSource == nullptr) {
    return FindInBytes(FData, static_cast<std::size_t>(FSize), Marker,
                       static_cast<std::size_t>(std::min<uint64_t>(From, FSize)));
  }
  // Windows overlap by one marker less a byte, so every occurrence lies whole
  // in some window; the first window holding one holds the first.
  const std::size_t window = std::max(FWindowSize, Marker.size());
  const std::size_t overlap = Marker.size() - 1;
  // A search that starts inside the window already read (the next one of a
  // count) goes on in it.
  uint64_t base = From;
  while (base < FSize && FSize - base >= Marker.size()) {
    const uint64_t loadedEnd = FWindowBase + FWindowLength;
    if (FWindowLength == 0 || base < FWindowBase || base >= loadedEnd ||
        loadedEnd - base < Marker.size()) {
      ReadWindow(base, static_cast<std::size_t>(std::min<uint64_t>(window, FSize - base)));
    }
    const uint64_t at = FindInBytes(FWindow.data(), FWindowLength, Marker,
                                    static_cast<std::size_t>(base - FWindowBase));
    if (at != npos) {
      return FWindowBase + at;
    }
    if (FWindowBase + FWindowLength >= FSize) {
      break;
    }
    base = FWindowBase + FWindowLength - overlap;
  }
  return npos;
}

std::string TRawText::Copy(uint64_t Offset, std::size_t Count, bool Upper) const {
  if (Offset >= FSize) {
    return std::string();
  }
  const std::size_t length = static_cast<std::size_t>(std::min<uint64_t>(Count, FSize - Offset));
  std::string result;
  if (FSource == nullptr) {
    result.assign(FData + Offset, length);
  } else {
    ReadWindow(Offset, length);
    result.assign(FWindow.data(), length);
  }
  for (char& c : result) {
    if (Upper) {
      c = static_cast<char>(Fold(c));
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      c = '?';
    }
  }
  return result;
}
