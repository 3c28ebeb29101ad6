/*
 * Converts between UTF-8 and UTF-16 or UCS-2 in either byte order by passing one code point at a
 * time from a reader through an emitter into a sink. The readers split the input and report
 * malformed sequences, the emitter applies the mark mode and error policy, and the sinks encode
 * and append. A stop is a flag in the emitter that the readers test before each sequence and that
 * the converters return as false.
 */
#include "syntax/text/UTFConverters.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMark = 0xFEFF;

char16_t Swap(char16_t Unit) { return static_cast<char16_t>((Unit >> 8) | (Unit << 8)); }

bool IsUTF16Form(int32_t Form) { return Form >= ufUTF16LE && Form <= ufUCS2BE; }
bool IsBigEndianForm(int32_t Form) { return Form == ufUTF16BE || Form == ufUCS2BE; }
bool AllowsPairs(int32_t Form) { return Form == ufUTF16LE || Form == ufUTF16BE; }

// Only a reservation, since the sinks grow by appending: 100 input units reserve 150. Very long
// inputs get no margin, so the sum cannot wrap.
size_t InitialCapacity(size_t InputLength) {
  size_t extra = InputLength / 10 + 40;
  return InputLength > SIZE_MAX / 2 ? InputLength : InputLength + extra;
}

class TWideSink {
public:
  TWideSink(std::u16string& Dest, int32_t Form) : FDest(Dest), FSwap(IsBigEndianForm(Form)) {}
  void Put(char32_t Cp) {
    if (Cp < 0x10000) {
      Unit(static_cast<char16_t>(Cp));
    } else {
      // U+1F600 leaves 0xF600 here and becomes D83D DE00. UCS-2 targets do not get this far, as
      // the emitter's limit for them is 0xFFFF.
      Cp -= 0x10000;
      Unit(static_cast<char16_t>(0xD800 + (Cp >> 10)));
      Unit(static_cast<char16_t>(0xDC00 + (Cp & 0x3FF)));
    }
  }
  size_t Size() const { return FDest.size(); }
  void Truncate(size_t Length) { FDest.resize(Length); }

private:
  void Unit(char16_t U) { FDest.push_back(FSwap ? Swap(U) : U); }
  std::u16string& FDest;
  bool FSwap;
};

class TUTF8Sink {
public:
  explicit TUTF8Sink(std::string& Dest) : FDest(Dest) {}
  // Picks the shortest encoding by range, so U+20AC becomes E2 82 AC. Surrogates and values above
  // U+10FFFF have to be filtered out before, which TEmitter does.
  void Put(char32_t Cp) {
    if (Cp < 0x80) {
      Byte(Cp);
    } else if (Cp < 0x800) {
      Byte(0xC0 | (Cp >> 6));
      Byte(0x80 | (Cp & 0x3F));
    } else if (Cp < 0x10000) {
      Byte(0xE0 | (Cp >> 12));
      Byte(0x80 | ((Cp >> 6) & 0x3F));
      Byte(0x80 | (Cp & 0x3F));
    } else {
      Byte(0xF0 | (Cp >> 18));
      Byte(0x80 | ((Cp >> 12) & 0x3F));
      Byte(0x80 | ((Cp >> 6) & 0x3F));
      Byte(0x80 | (Cp & 0x3F));
    }
  }
  size_t Size() const { return FDest.size(); }
  void Truncate(size_t Length) { FDest.resize(Length); }

private:
  void Byte(char32_t B) { FDest.push_back(static_cast<char>(static_cast<uint8_t>(B))); }
  std::string& FDest;
};

// Applies the mark mode, the validity rules and the error policy between a
// reader and a sink.
template <class TSink>
class TEmitter {
public:
  TEmitter(TSink& Sink, char32_t MaxCodePoint, int32_t MarkMode, int32_t ErrorPolicy)
      : FSink(Sink), FMax(MaxCodePoint), FMarkMode(MarkMode), FPolicy(ErrorPolicy) {
    if (FMarkMode == umWrite) FSink.Put(kMark);
    // The default error branch truncates to this length, so a written mark survives a failure. The
    // destination has to be empty at construction.
    FMarkLength = FSink.Size();
  }

  bool Stopped() const { return FStopped; }
  bool SkipsInvalid() const { return FPolicy == epSkip; }

  void CodePoint(char32_t Cp) {
    if (!IsAcceptable(Cp)) {
      Invalid();
      return;
    }
    // Only the first accepted code point can be the mark. umWrite drops it too, since the
    // constructor has already written one. Errors skipped under epSkip do not count as a start.
    if (!FStarted) {
      FStarted = true;
      if (Cp == kMark && (FMarkMode == umDrop || FMarkMode == umWrite)) return;
    }
    FSink.Put(Cp);
  }

  void Invalid() {
    switch (FPolicy) {
      case epSkip:
        return;
      case epReplace:
        FStarted = true;
        FSink.Put(kReplacement);
        return;
      case epStopKeep:
        FStopped = true;
        return;
      default:
        FSink.Truncate(FMarkLength);
        FStopped = true;
        return;
    }
  }

private:
  // Besides surrogates this rejects noncharacters: the last two code points of each plane, such as
  // U+1FFFE, and U+FDD0 to U+FDEF. U+FFFD in the input counts as an error as well, so epSkip
  // removes it and the stopping policies end on it.
  bool IsAcceptable(char32_t Cp) const {
    if (Cp > FMax) return false;
    if (Cp >= 0xD800 && Cp <= 0xDFFF) return false;
    if ((Cp & 0xFFFE) == 0xFFFE) return false;
    if (Cp >= 0xFDD0 && Cp <= 0xFDEF) return false;
    return Cp != kReplacement;
  }

  TSink& FSink;
  char32_t FMax;
  int32_t FMarkMode;
  int32_t FPolicy;
  size_t FMarkLength = 0;
  bool FStarted = false;
  bool FStopped = false;
};

bool IsContinuation(uint8_t B) { return B >= 0x80 && B <= 0xBF; }

// Each pass consumes at least one byte, so the loop ends. If enough bytes follow the lead, one
// that fails the continuation test is consumed with those before it, except in the Latin-1 case
// below: C3 41 gives one error and no "A".
template <class TSink>
void DecodeUTF8(std::string_view Source, TEmitter<TSink>& Out) {
  const size_t n = Source.size();
  auto at = [&](size_t i) { return static_cast<uint8_t>(Source[i]); };
  size_t i = 0;
  while (i < n && !Out.Stopped()) {
    const uint8_t lead = at(i);
    const size_t following = n - i - 1;
    if (lead < 0x80) {
      Out.CodePoint(lead);
      i += 1;
    } else if (lead < 0xC2 || lead > 0xF4) {
      Out.Invalid();
      i += 1;
    } else if (lead <= 0xDF) {
      if (following < 1) {
        Out.Invalid();
        i += 1;
      } else if (!IsContinuation(at(i + 1))) {
        Out.Invalid();
        i += 2;
      } else {
        Out.CodePoint((char32_t(lead & 0x1F) << 6) | (at(i + 1) & 0x3F));
        i += 2;
      }
    } else if (lead <= 0xEF) {
      // The second byte's range is narrowed to keep out overlong forms after E0 and surrogates
      // after ED: ED A0 fails here.
      const uint8_t lo = lead == 0xE0 ? 0xA0 : 0x80;
      const uint8_t hi = lead == 0xED ? 0x9F : 0xBF;
      if (following < 2) {
        Out.Invalid();
        i += 1;
      } else if (at(i + 1) < lo || at(i + 1) > hi) {
        // Under epSkip, E9 20 61 yields U+00E9 and the blank is then read normally; other policies
        // report one error and, unless they stop, go on after the 20.
        if (Out.SkipsInvalid()) {
          // Most likely a Latin-1 byte in otherwise plain text: keep it.
          Out.CodePoint(lead);
          i += 1;
        } else {
          Out.Invalid();
          i += 2;
        }
      } else if (!IsContinuation(at(i + 2))) {
        Out.Invalid();
        i += 3;
      } else {
        Out.CodePoint((char32_t(lead & 0x0F) << 12) | (char32_t(at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F));
        i += 3;
      }
    } else {
      // F0 needs 90 or more to exclude overlong forms, F4 at most 8F to stay within U+10FFFF.
      const uint8_t lo = lead == 0xF0 ? 0x90 : 0x80;
      const uint8_t hi = lead == 0xF4 ? 0x8F : 0xBF;
      if (following < 3) {
        Out.Invalid();
        // A sequence cut off by the end of input is consumed in part and the rest examined again,
        // so F0 9F 98 gives two errors under epReplace.
        i += following == 2 ? 2 : 1;
      } else if (at(i + 1) < lo || at(i + 1) > hi) {
        Out.Invalid();
        i += 2;
      } else if (!IsContinuation(at(i + 2))) {
        Out.Invalid();
        i += 3;
      } else if (!IsContinuation(at(i + 3))) {
        Out.Invalid();
        i += 4;
      } else {
        Out.CodePoint((char32_t(lead & 0x07) << 18) | (char32_t(at(i + 1) & 0x3F) << 12) |
                      (char32_t(at(i + 2) & 0x3F) << 6) | (at(i + 3) & 0x3F));
        i += 4;
      }
    }
  }
}

template <class TSink>
void ReadUTF16(std::u16string_view Source, int32_t SourceForm, TEmitter<TSink>& Out) {
  const bool swap = IsBigEndianForm(SourceForm);
  const bool pairs = AllowsPairs(SourceForm);
  auto at = [&](size_t i) { return swap ? Swap(Source[i]) : Source[i]; };
  const size_t n = Source.size();
  size_t i = 0;
  while (i < n && !Out.Stopped()) {
    const char16_t u = at(i);
    if (u < 0xD800 || u > 0xDFFF) {
      Out.CodePoint(u);
      i += 1;
    } else if (!pairs || u >= 0xDC00 || i + 1 >= n) {
      Out.Invalid();
      i += 1;
    } else {
      const char16_t low = at(i + 1);
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A high surrogate without a low one
      // after it takes the next unit with it into a single error.
      if (low >= 0xDC00 && low <= 0xDFFF)
        Out.CodePoint(0x10000 + (char32_t(u - 0xD800) << 10) + (low - 0xDC00));
      else
        Out.Invalid();
      i += 2;
    }
  }
}

char32_t LargestCodePoint(int32_t Form) { return AllowsPairs(Form) ? 0x10FFFF : 0xFFFF; }

// Big-endian bytes as stored units of the big-endian form; an odd last byte
// is the high byte of a last unit.
std::u16string BigEndianBytesAsUnits(std::string_view Source) {
  std::u16string units((Source.size() + 1) / 2, u'\0');
  for (size_t i = 0; i < Source.size(); ++i) {
    const char16_t b = static_cast<uint8_t>(Source[i]);
    // Even positions fill the low half because ReadUTF16 swaps each unit on reading: bytes 20 AC
    // are stored as 0xAC20 and read as U+20AC.
    units[i / 2] |= (i % 2 == 0) ? b : static_cast<char16_t>(b << 8);
  }
  return units;
}

}  // namespace

bool DecodeUTF8Text(std::string_view Source, std::u16string& Dest, int32_t Encoding, int32_t TargetForm,
                    int32_t MarkMode, int32_t ErrorPolicy) {
  Dest.clear();
  if (Encoding != ueUTF8 || !IsUTF16Form(TargetForm)) return false;
  Dest.reserve(InitialCapacity(Source.size()));
  TWideSink sink(Dest, TargetForm);
  TEmitter<TWideSink> out(sink, LargestCodePoint(TargetForm), MarkMode, ErrorPolicy);
  DecodeUTF8(Source, out);
  return !out.Stopped();
}

// Source must not view Dest, which is cleared before reading. An unsupported form returns false
// with Dest empty, even under umWrite.
bool RecodeUTF16Text(std::u16string_view Source, std::u16string& Dest, int32_t SourceForm, int32_t TargetForm,
                     int32_t MarkMode, int32_t ErrorPolicy) {
  Dest.clear();
  if (!IsUTF16Form(SourceForm) || !IsUTF16Form(TargetForm)) return false;
  Dest.reserve(InitialCapacity(Source.size()));
  TWideSink sink(Dest, TargetForm);
  TEmitter<TWideSink> out(sink, LargestCodePoint(TargetForm), MarkMode, ErrorPolicy);
  ReadUTF16(Source, SourceForm, out);
  return !out.Stopped();
}

bool EncodeUTF8Text(std::u16string_view Source, std::string& Dest, int32_t SourceForm, int32_t Encoding,
                    int32_t MarkMode, int32_t ErrorPolicy) {
  Dest.clear();
  if (Encoding != ueUTF8 || !IsUTF16Form(SourceForm)) return false;
  Dest.reserve(InitialCapacity(Source.size()));
  TUTF8Sink sink(Dest);
  TEmitter<TUTF8Sink> out(sink, 0x10FFFF, MarkMode, ErrorPolicy);
  ReadUTF16(Source, SourceForm, out);
  return !out.Stopped();
}

std::u16string UTF8ToWide(std::string_view Source) {
  std::u16string result;
  DecodeUTF8Text(Source, result, ueUTF8, ufUTF16LE, umDrop, epReplace);
  return result;
}

std::u16string UTF8ToWideSkipInvalid(std::string_view Source) {
  std::u16string result;
  DecodeUTF8Text(Source, result, ueUTF8, ufUTF16LE, umDrop, epSkip);
  return result;
}

// Runs the real decoder and discards the text. The emitter's rules apply, so encoded noncharacters
// and U+FFFD make the input invalid, while a leading mark and empty input pass.
bool IsValidUTF8(std::string_view Source) {
  std::u16string result;
  return DecodeUTF8Text(Source, result, ueUTF8, ufUTF16LE, umDrop, epStopClear);
}

std::string WideToUTF8(std::u16string_view Source) {
  std::string result;
  // The length marker is removed first; its private-use units would otherwise be encoded as text.
  EncodeUTF8Text(StripWideLengthMarker(Source), result, ufUTF16LE, ueUTF8, umDrop, epReplace);
  return result;
}

std::u16string UTF16BEOrUTF8ToWide(std::string_view Source) {
  if (Source.size() >= 2 && static_cast<uint8_t>(Source[0]) == 0xFE && static_cast<uint8_t>(Source[1]) == 0xFF) {
    std::u16string result;
    RecodeUTF16Text(BigEndianBytesAsUnits(Source), result, ufUTF16BE, ufUTF16LE, umDrop, epReplace);
    return result;
  }
  return UTF8ToWide(Source);
}

std::u16string StripWideLengthMarker(std::u16string_view Value) {
  if (Value.size() >= 2 && (Value[0] >> 8) == 0xE7 && (Value[1] >> 8) == 0xF8) {
    // The low bytes carry the length, its high part in the second unit: E72C F801 means 1 * 256 +
    // 44 = 300 units. A length beyond the remaining text is clamped.
    const size_t length = size_t(Value[1] & 0xFF) * 256 + (Value[0] & 0xFF);
    return std::u16string(Value.substr(2, std::min(length, Value.size() - 2)));
  }
  return std::u16string(Value);
}
