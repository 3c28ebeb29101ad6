#include "libraries/frame/TRawText.h"

#include "platform/EEngineError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Characters from rarest to commonest in PDF files, upper-cased; one that is
// not listed counts as rarest.
constexpr std::string_view AnchorRarity =
    "^@|,\\*'`~#{;)=}%_&\"!+-($[:].98<>641Q2V3KUP/7H5XZLJYWGBSFADCIMONRTE0 ?";

std::size_t Rarity(int c) {
  const std::size_t p = c < 0 ? 0 : AnchorRarity.find(static_cast<char>(c));
  return p == std::string_view::npos ? 0 : p;
}

// How rare C is as the one character a search looks for. "/" counts as
// commoner than any letter: over a whole file it is about as rare as the rare
// letters, but a file made mostly of dictionaries shows it every few bytes,
// where a rare letter stays rare.
std::size_t SearchRarity(char C) { return C == '/' ? Rarity('E') + 1 : Rarity(C); }

// Offset of the first match of a non-empty Marker starting in [From, Size -
// Marker.size()], or TRawText::npos. The marker's rarest character is sought
// with memchr, both cases of it for a letter.
uint64_t FindInBytes(const char* Data, std::size_t Size, std::string_view Marker, std::size_t From) {
  const std::size_t m = Marker.size();
  if (Size < m || From > Size - m) {
    return TRawText::npos;
  }
  const std::size_t lastStart = Size - m;
  std::size_t anchor = m;
  for (std::size_t i = 0; i < m; ++i) {
    // "?" stands for every byte 0x80 to 0xFF too: no one byte finds it.
    if (Marker[i] != '?' && (anchor == m || SearchRarity(Marker[i]) < SearchRarity(Marker[anchor]))) {
      anchor = i;
    }
  }
  if (anchor == m) {
    for (std::size_t s = From; s <= lastStart; ++s) {
      if (MatchesAt(Data + s, Marker)) {
        return s;
      }
    }
    return TRawText::npos;
  }
  const char upper = Marker[anchor];
  const char lower = IsLetter(upper) ? static_cast<char>(upper - 'A' + 'a') : upper;
  // Chunk by chunk, so a case that never shows costs no more than one chunk
  // per call, however often the caller asks again. Positions are the
  // marker's starts; the anchor stands at start + anchor.
  constexpr std::size_t chunk = 4096;
  for (std::size_t begin = From; begin <= lastStart;) {
    const std::size_t end = lastStart + 1 - begin > chunk ? begin + chunk : lastStart + 1;
    auto next = [&](char c, std::size_t at) {
      const void* hit = at < end ? std::memchr(Data + at + anchor, c, end - at) : nullptr;
      return hit == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(hit) - Data) - anchor;
    };
    std::size_t nextUpper = next(upper, begin);
    std::size_t nextLower = lower == upper ? end : next(lower, begin);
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

// Several markers sought in one pass. Each is found through two of its
// adjacent characters, its anchor (one for a one-character marker); markers
// sharing an anchor form a group, so the text is compared with a few anchors
// only, and the markers themselves only where an anchor stands.
struct TAnchoredMarker {
  std::size_t Index;   // in the caller's list
  std::size_t Anchor;  // offset of the anchor in the marker
};
struct TAnchorGroup {
  // The anchor, as the upper-cased text shows it; Second is -1 for one
  // character.
  unsigned char First;
  int Second;
  std::vector<TAnchoredMarker> Markers;
};

// Words most PDF files repeat in every object; pairs of characters they hold
// make poor anchors.
constexpr std::string_view CommonWords =
    "TYPE LENGTH FILTER FONT OBJ STREAM PAGE PARENT RESOURCES CONTENTS ANNOTS RECT BORDER "
    "WIDTHS XREF TRAILER COUNT KIDS MEDIABOX PROCSET XOBJECT ENCODING BASEFONT DECODEPARMS";

// Lower is rarer.
std::size_t PairRarity(int First, int Second) {
  std::size_t rarity = Rarity(First) + Rarity(Second);
  if (Second >= 0) {
    const char pair[] = {static_cast<char>(First), static_cast<char>(Second)};
    if (CommonWords.find(std::string_view(pair, 2)) != std::string_view::npos) {
      rarity += 2 * AnchorRarity.size();
    }
  }
  return rarity;
}

// An anchor as a number: First * 257 + Second + 1.
int AnchorKey(std::string_view Marker, std::size_t At) {
  const int second = At + 1 < Marker.size() ? static_cast<unsigned char>(Marker[At + 1]) : -1;
  return static_cast<unsigned char>(Marker[At]) * 257 + second + 1;
}

// Few groups first: the anchor most of the remaining markers hold, the rarer
// one on a tie, makes a group, until every marker has one.
std::vector<TAnchorGroup> GroupByAnchor(const std::vector<std::string_view>& Markers,
                                        std::vector<std::size_t> Left) {
  const auto anchors = [](std::string_view Marker) {
    std::vector<int> keys;
    for (std::size_t at = 0; at + 1 < Marker.size() || at == 0; ++at) {
      const int key = AnchorKey(Marker, at);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(key);
      }
    }
    return keys;
  };
  std::vector<TAnchorGroup> groups;
  while (!Left.empty()) {
    std::map<int, std::size_t> holders;
    for (std::size_t i : Left) {
      for (int key : anchors(Markers[i])) {
        ++holders[key];
      }
    }
    const auto rarity = [](int Key) { return PairRarity(Key / 257, Key % 257 - 1); };
    int best = holders.begin()->first;
    for (const auto& [key, count] : holders) {
      if (count > holders[best] || (count == holders[best] && rarity(key) < rarity(best))) {
        best = key;
      }
    }
    TAnchorGroup group{static_cast<unsigned char>(best / 257), best % 257 - 1, {}};
    std::vector<std::size_t> rest;
    for (std::size_t i : Left) {
      const std::string_view marker = Markers[i];
      std::size_t at = 0;
      while ((at + 1 < marker.size() || at == 0) && AnchorKey(marker, at) != best) {
        ++at;
      }
      if (at < marker.size() && AnchorKey(marker, at) == best) {
        group.Markers.push_back({i, at});
      } else {
        rest.push_back(i);
      }
    }
    groups.push_back(std::move(group));
    Left = std::move(rest);
  }
  return groups;
}

#if defined(__SSE2__)
// A character of the upper-cased text compared sixteen bytes at a time: a
// letter stands where a byte with the lower-case bit set is its lower-case
// form, any other character (but "?") where the byte is itself.
struct TSixteenAnchor {
  __m128i CaseBit;
  __m128i Lower;
};

TSixteenAnchor SixteenAnchor(int C) {
  const bool letter = C >= 'A' && C <= 'Z';
  return {_mm_set1_epi8(letter ? 0x20 : 0), _mm_set1_epi8(static_cast<char>(letter ? C + 0x20 : C))};
}

inline __m128i Stands(__m128i Raw, const TSixteenAnchor& A) {
  return _mm_cmpeq_epi8(_mm_or_si128(Raw, A.CaseBit), A.Lower);
}
#endif

// The search state of FindEach across the pieces of text it is given.
class TMarkerPass {
public:
  TMarkerPass(const std::vector<std::string_view>& Markers, std::vector<uint64_t>& Found,
              const std::vector<std::size_t>& Sought)
      : FMarkers(Markers), FFound(Found), FGroups(GroupByAnchor(Markers, Sought)),
        FLeft(Sought.size()) {}

  bool Done() const { return FLeft == 0; }

  // Looks for the markers not found yet among those standing whole in Data,
  // which holds the text from offset Base on.
  void Scan(const char* Data, std::size_t Size, uint64_t Base) {
    FData = Data;
    FSize = Size;
    FBase = Base;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each block is seen twice, from i and from i + 1, for the anchors' two
    // characters; a "?" (also every byte 0x80 to 0xFF) is left to the byte
    // loop below.
    std::vector<TSixteenAnchor> anchors;
    const auto load = [&] {
      anchors.clear();
      for (const TAnchorGroup& g : FGroups) {
        anchors.push_back(SixteenAnchor(g.First));
        // A one-character anchor has any character behind it.
        anchors.push_back(g.Second < 0 ? TSixteenAnchor{_mm_set1_epi8(-1), _mm_set1_epi8(-1)}
                                       : SixteenAnchor(g.Second));
      }
    };
    load();
    const bool plain = std::none_of(FGroups.begin(), FGroups.end(), [](const TAnchorGroup& g) {
      return g.First == '?' || g.Second == '?';
    });
    for (; plain && i + 17 <= Size && !Done(); i += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + i + 1));
      __m128i any = _mm_setzero_si128();
      for (std::size_t k = 0; k < anchors.size(); k += 2) {
        any = _mm_or_si128(any, _mm_and_si128(Stands(here, anchors[k]), Stands(next, anchors[k + 1])));
      }
      if (_mm_movemask_epi8(any) == 0) {
        continue;
      }
      for (std::size_t k = 0; k < FGroups.size(); ++k) {
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
            Stands(here, anchors[2 * k]), Stands(next, anchors[2 * k + 1]))));
        while (mask != 0) {
          Try(i + static_cast<std::size_t>(__builtin_ctz(mask)), FGroups[k]);
          mask &= mask - 1;
        }
      }
      if (Prune()) {
        load();
      }
    }
#endif
    for (; i < Size && !Done(); ++i) {
      const unsigned char c = Fold(Data[i]);
      const int d = i + 1 < Size ? Fold(Data[i + 1]) : -2;
      for (const TAnchorGroup& g : FGroups) {
        if (g.First == c && (g.Second < 0 || g.Second == d)) {
          Try(i, g);
        }
      }
      Prune();
    }
  }

private:
  // An anchor of Group stands at At: its markers not found yet are checked.
  void Try(std::size_t At, const TAnchorGroup& Group) {
    for (const TAnchoredMarker& m : Group.Markers) {
      const std::string_view marker = FMarkers[m.Index];
      if (FFound[m.Index] != TRawText::npos || At < m.Anchor ||
          FSize - (At - m.Anchor) < marker.size()) {
        continue;
      }
      if (MatchesAt(FData + (At - m.Anchor), marker)) {
        FFound[m.Index] = FBase + (At - m.Anchor);
        --FLeft;
        FPrune = true;
      }
    }
  }

  // Found markers leave their groups, and empty groups the pass; true when
  // the groups changed.
  bool Prune() {
    if (!FPrune) {
      return false;
    }
    FPrune = false;
    for (TAnchorGroup& g : FGroups) {
      g.Markers.erase(std::remove_if(g.Markers.begin(), g.Markers.end(),
                                     [&](const TAnchoredMarker& m) {
                                       return FFound[m.Index] != TRawText::npos;
                                     }),
                      g.Markers.end());
    }
    FGroups.erase(std::remove_if(FGroups.begin(), FGroups.end(),
                                 [](const TAnchorGroup& g) { return g.Markers.empty(); }),
                  FGroups.end());
    return true;
  }

  const std::vector<std::string_view>& FMarkers;
  std::vector<uint64_t>& FFound;
  std::vector<TAnchorGroup> FGroups;
  std::size_t FLeft;
  bool FPrune = false;
  const char* FData = nullptr;
  std::size_t FSize = 0;
  uint64_t FBase = 0;
};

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

std::vector<uint64_t> TRawText::FindEach(const std::vector<std::string_view>& Markers) const {
  std::vector<uint64_t> found(Markers.size(), npos);
  std::vector<std::size_t> sought;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < Markers.size(); ++i) {
    const std::string_view marker = Markers[i];
    if (marker.empty()) {
      found[i] = 0;
    } else if (std::none_of(marker.begin(), marker.end(),
                            [](char c) { return c >= 'a' && c <= 'z'; })) {
      sought.push_back(i);
      longest = std::max(longest, marker.size());
    }
  }
  if (sought.empty()) {
    return found;
  }
  TMarkerPass pass(Markers, found, sought);
  if (FSource == nullptr) {
    pass.Scan(FData, static_cast<std::size_t>(FSize), 0);
    return found;
  }
  // Windows overlap by the longest marker less a byte, so every occurrence
  // lies whole in some window, and the first of each in the first such window.
  const std::size_t window = std::max(FWindowSize, longest);
  for (uint64_t base = 0; !pass.Done() && base < FSize;) {
    ReadWindow(base, static_cast<std::size_t>(std::min<uint64_t>(window, FSize - base)));
    pass.Scan(FWindow.data(), FWindowLength, base);
    if (base + FWindowLength >= FSize) {
      break;
    }
    base += FWindowLength - (longest - 1);
  }
  return found;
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
