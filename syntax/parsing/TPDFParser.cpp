#include "syntax/parsing/TPDFParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "platform/EEngineError.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/text/PDFCharClasses.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNestingGuard.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// How far ahead an array of references looks for its "]" when it reserves
// slots; beyond that it grows as items come. Keeps a file without "]" from
// making every such array scan to the end of the file.
constexpr size_t kRefScanWindow = 4096;

constexpr auto IsWhiteSpace = IsPDFWhiteSpace;
constexpr auto IsDelimiter = IsPDFDelimiter;
constexpr auto IsDigit = IsPDFDigit;

// Keywords that never stand inside a container: a container that meets one
// was cut short, and ends there.
bool IsStructureKeyword(std::string_view Word) {
  return Word == "obj" || Word == "endobj" || Word == "stream" || Word == "endstream" || Word == "xref" ||
         Word == "trailer" || Word == "startxref";
}

int32_t HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Object and generation numbers are read as numbers and truncated towards
// zero; only a value that fits 32 bits makes a reference.
bool FitsInt32(double Value) { return Value > -2147483649.0 && Value < 2147483648.0; }

std::string DecodeHexDigits(std::string_view Text) {
  std::string Digits;
  Digits.reserve(Text.size() + 1);
  for (const char C : Text) {
    if (HexValue(C) >= 0) Digits += C;
  }
  if (Digits.size() % 2 != 0) Digits += '0';
  std::string Result;
  Result.reserve(Digits.size() / 2);
  for (size_t I = 0; I < Digits.size(); I += 2)
    Result += static_cast<char>(HexValue(Digits[I]) * 16 + HexValue(Digits[I + 1]));
  return Result;
}

// Escape decoding of a literal string's contents. Strict: the object parser's
// rules (CR and CR LF become LF, a final backslash is kept); otherwise the
// rules of DecodeString (line ends kept, a final backslash dropped).
std::string DecodeEscapes(std::string_view Text, bool Strict) {
  // Most strings hold nothing to decode.
  if (Text.find_first_of(Strict ? std::string_view("\\\r") : std::string_view("\\")) == std::string_view::npos)
    return std::string(Text);
  std::string Result;
  Result.reserve(Text.size());
  const size_t N = Text.size();
  size_t I = 0;
  while (I < N) {
    const char C = Text[I];
    if (C == '\\') {
      if (I + 1 >= N) {
        if (Strict) Result += '\\';
        break;
      }
      const char D = Text[I + 1];
      if (D >= '0' && D <= '7') {
        int32_t Value = 0;
        size_t J = I + 1;
        while (J < N && J < I + 4 && Text[J] >= '0' && Text[J] <= '7') {
          Value = Value * 8 + (Text[J] - '0');
          ++J;
        }
        Result += static_cast<char>(Value & 255);
        I = J;
        continue;
      }
      I += 2;
      switch (D) {
        case '\n': break;
        case '\r':
          if (I < N && Text[I] == '\n') ++I;
          break;
        case 'n': Result += '\n'; break;
        case 'r': Result += '\r'; break;
        case 't': Result += '\t'; break;
        case 'b': Result += '\b'; break;
        case 'f': Result += '\f'; break;
        default: Result += D;
      }
      continue;
    }
    if (C == '\r' && Strict) {
      Result += '\n';
      ++I;
      if (I < N && Text[I] == '\n') ++I;
      continue;
    }
    Result += C;
    ++I;
  }
  return Result;
}

}  // namespace

TPDFParser::TPDFParser(TPDFStructure& Structure, std::string_view Source) : FStructure(Structure), FSource(Source) {}

void TPDFParser::SkipValuesOf(std::span<const std::string_view> Keys) {
  FSkippedKeys = Keys;
  if (!Keys.empty() && !FStandIns) FStandIns.emplace(&FStructure);
}

size_t TPDFParser::PlainContainerEnd() const {
  constexpr size_t kNone = std::string_view::npos;
  // Short of the text's last bytes, where tokens read differently; shallow
  // enough to stay far from the nesting limit; numbers short enough to be
  // finite whatever their digits.
  const size_t N = FSource.size();
  if (N < 4) return kNone;
  const size_t Last = N - 3;
  constexpr size_t kMaxDepth = 32;
  constexpr size_t kMaxNumber = 200;
  std::array<char, kMaxDepth> Open{};
  size_t Depth = 0;
  size_t I = FPos;
  for (;;) {
    if (I >= Last) return kNone;
    const char C = FSource[I];
    if (IsPDFWhiteSpace(C)) {
      ++I;
    } else if (C == '[' || (C == '<' && FSource[I + 1] == '<')) {
      if (Depth == kMaxDepth) return kNone;
      Open[Depth++] = C;
      I += C == '[' ? 1 : 2;
    } else if (C == ']' || (C == '>' && FSource[I + 1] == '>')) {
      // A closer of the other kind is passed over by the parser, not
      // paired: such a value is left to it.
      if (Depth == 0 || Open[Depth - 1] != (C == ']' ? '[' : '<')) return kNone;
      --Depth;
      I += C == ']' ? 1 : 2;
      if (Depth == 0) return I;
    } else if (Depth == 0) {
      return kNone;
    } else if (C == '/') {
      for (++I; I < N && IsPDFRegular(FSource[I]); ++I) {
      }
    } else if (IsDigit(C) || C == '.') {
      const size_t Start = I;
      while (I < N && (IsDigit(FSource[I]) || FSource[I] == '.')) ++I;
      if (I - Start > kMaxNumber || I >= Last || IsPDFRegular(FSource[I])) return kNone;
    } else if (C == 'R' && !IsPDFRegular(FSource[I + 1])) {
      // What is left of a reference, or a token read as nothing.
      ++I;
    } else {
      return kNone;
    }
  }
}

bool TPDFParser::IsSkippedKey(std::string_view Name) const {
  // Asked of every key: most differ from each skipped one in length or in
  // their first byte.
  for (const std::string_view Skipped : FSkippedKeys)
    if (Skipped.size() == Name.size() && !Name.empty() && Skipped[0] == Name[0] && Skipped == Name) return true;
  return false;
}

bool TPDFParser::PassSkippedKey() {
  if (FPos + 1 >= FSource.size() || FSource[FPos] != '/') return false;
  const std::string_view Ahead = FSource.substr(FPos + 1);
  for (const std::string_view Skipped : FSkippedKeys) {
    const size_t Size = Skipped.size();
    if (Size > 0 && Ahead.size() >= Size && Ahead[0] == Skipped[0] && Ahead.compare(0, Size, Skipped) == 0 &&
        (Ahead.size() == Size || !IsPDFRegular(Ahead[Size]))) {
      FPos += 1 + Size;
      return true;
    }
  }
  return false;
}

TPDFObject* TPDFParser::DecodeWithLength(int64_t& ObjectLength, int64_t StartPos) {
  ObjectLength = 0;
  if (FSource.empty() || StartPos < 1 || static_cast<uint64_t>(StartPos) > FSource.size()) return FStructure.NewNull();
  const size_t Start = static_cast<size_t>(StartPos) - 1;
  TPDFObject* Result = nullptr;
  try {
    FPos = Start;
    FDiscarding = 0;
    SkipWhiteSpace();
    Result = ParseObject(0);
    if (Result != nullptr) {
      ObjectLength = FPos > Start ? static_cast<int64_t>(FPos - Start) : 0;
    }
  } catch (const std::exception&) {
    // A parse that fails anywhere gives a null object; what it made stays in
    // the arena.
    Result = nullptr;
    ObjectLength = 0;
  }
  if (Result == nullptr) {
    ObjectLength = 0;
    return FStructure.NewNull();
  }
  return Result;
}

void TPDFParser::SkipComment() {
  const size_t N = FSource.size();
  ++FPos;
  while (FPos + 1 < N && FSource[FPos] != '\r' && FSource[FPos] != '\n') ++FPos;
}

bool TPDFParser::AtKeyword(std::string_view Keyword) const {
  if (FSource.size() - FPos < Keyword.size() || FSource.compare(FPos, Keyword.size(), Keyword) != 0) return false;
  const size_t After = FPos + Keyword.size();
  return After >= FSource.size() || IsWhiteSpace(FSource[After]) || IsDelimiter(FSource[After]);
}

TPDFObject* TPDFParser::ParseObject(int32_t Depth) {
  const size_t N = FSource.size();
  if (FPos >= N) return nullptr;
  const size_t Rest = N - 1 - FPos;  // bytes after the current one
  const char C = FSource[FPos];
  // Names and numbers first: most tokens are one of them.
  if (C == '/') return Rest > 0 ? ParseName() : nullptr;
  if (C == '-' || C == '+' || C == '.' || IsDigit(C)) return ParseNumberOrRef();
  if (Rest > 2 && C == '<' && FSource[FPos + 1] == '<') return ParseDictionary(Depth);
  if (Rest > 0 && C == '[') return ParseArray(Depth);
  if ((C == 't' && AtKeyword("true")) || (C == 'f' && AtKeyword("false"))) {
    const bool Value = C == 't';
    FPos += Value ? 4 : 5;
    if (Discarding()) return &FStandIns->Value;
    TPDFBoolean* Result = FStructure.NewBoolean(Value);
    Result->SetChanged(false);
    return Result;
  }
  if (C == 'n' && AtKeyword("null")) {
    FPos += 4;
    return Discarding() ? &FStandIns->Value : FStructure.NewNull();
  }
  if (Rest == 0) return nullptr;
  if (C == '(') return ParseLiteralString();
  if (C == '<') return ParseHexString();
  return nullptr;
}

bool TPDFParser::SkipBadToken() {
  const size_t N = FSource.size();
  if (FPos >= N) return false;
  const char C = FSource[FPos];
  if (C == '(') return false;  // a string that never closes: the data ends inside it
  if (!IsPDFRegular(C)) {
    ++FPos;
    return true;
  }
  size_t End = FPos;
  while (End < N && IsPDFRegular(FSource[End])) ++End;
  if (IsStructureKeyword(FSource.substr(FPos, End - FPos))) return false;
  FPos = End;
  return true;
}

bool TPDFParser::AtDictionaryEnd() const {
  return FPos + 1 < FSource.size() && FSource[FPos] == '>' && FSource[FPos + 1] == '>';
}

TPDFObject* TPDFParser::ParseDictionary(int32_t Depth) {
  if (Depth >= kMaxPDFNestingDepth) throw EEngineError("Dictionary nested too deep");
  FPos += 2;
  TPDFDictionary* Dict = Discarding() ? nullptr : FStructure.NewDictionary();
  const bool Top = Depth == 0 && !FSkippedKeys.empty();
  // The entries are set once all are read, so that the dictionary takes one
  // allocation of their number: a file of page dictionaries makes millions.
  constexpr size_t kNearEntries = 16;
  std::array<TPDFEntry, kNearEntries> Near;
  std::vector<TPDFEntry> Far;
  size_t Read = 0;
  // A token that reads as nothing is passed over where it stands; in the
  // value's place it takes its key with it. Anything but a name in the key's
  // place is dropped.
  for (;;) {
    SkipWhiteSpace();
    if (AtDictionaryEnd()) {
      FPos += 2;
      break;
    }
    // A skipped key written out in full is passed over without being made;
    // one written with escapes is known once read.
    bool Skipped = Top && PassSkippedKey();
    TPDFName* KeyName = nullptr;
    if (!Skipped) {
      TPDFObject* Key = ParseObject(Depth + 1);
      if (Key == nullptr) {
        if (!SkipBadToken()) break;
        continue;
      }
      KeyName = As<TPDFName>(Key);
      if (KeyName == nullptr) continue;
      Skipped = Top && FNameEscaped && IsSkippedKey(KeyName->Name());
    }
    SkipWhiteSpace();
    if (AtDictionaryEnd()) {
      FPos += 2;
      break;
    }
    if (Skipped) {
      const size_t End = PlainContainerEnd();
      if (End != std::string_view::npos) {
        FPos = End;
        continue;
      }
      ++FDiscarding;
    }
    TPDFObject* Value = ParseObject(Depth + 1);
    if (Skipped) --FDiscarding;
    if (Value == nullptr) {
      if (!SkipBadToken()) break;
      continue;
    }
    if (Dict == nullptr || Skipped) continue;
    if (Read < kNearEntries)
      Near[Read] = TPDFEntry{KeyName, Value};
    else
      Far.push_back(TPDFEntry{KeyName, Value});
    ++Read;
  }
  if (Dict == nullptr) return &FStandIns->Value;
  Dict->ReserveEntries(Read);
  for (size_t I = 0; I < std::min(Read, kNearEntries); ++I) Dict->SetEntry(Near[I].Key, Near[I].Value);
  for (const TPDFEntry& Entry : Far) Dict->SetEntry(Entry.Key, Entry.Value);
  Dict->SetChanged(false);
  return Dict;
}

int32_t TPDFParser::CountRefsAhead() const {
  const size_t End = std::min(FSource.size(), FPos + 1 + kRefScanWindow);
  int32_t Count = 0;
  for (size_t I = FPos + 1; I < End && FSource[I] != ']'; ++I) {
    if (FSource[I] == 'R') ++Count;
  }
  return Count;
}

TPDFObject* TPDFParser::ParseArray(int32_t Depth) {
  if (Depth >= kMaxPDFNestingDepth) throw EEngineError("Array nested too deep");
  ++FPos;
  TPDFArray* Array = Discarding() ? nullptr : FStructure.NewArray();
  // A short array's items are added once all are read, so that it takes one
  // allocation of their number (a page has boxes of four numbers each). An
  // array of references sets slots aside for them as its first one is read.
  constexpr size_t kNearItems = 16;
  std::array<TPDFObject*, kNearItems> Near;
  size_t Held = 0;
  bool Direct = false;
  // Items are only held while none was added directly: the array is empty.
  const auto AddHeld = [&] {
    if (Held == 0) return;
    Array->MakeRoom(Held);
    for (size_t I = 0; I < Held; ++I) Array->Add(Near[I]);
    Held = 0;
  };
  for (;;) {
    SkipWhiteSpace();
    if (FPos >= FSource.size()) break;
    if (FSource[FPos] == ']') {
      ++FPos;
      break;
    }
    TPDFObject* Item = ParseObject(Depth + 1);
    if (Item == nullptr) {
      // Dropped where it stands.
      if (!SkipBadToken()) break;
      continue;
    }
    if (Array == nullptr) continue;
    if (!Direct) {
      if (Held == 0 && As<TPDFIndRef>(Item) != nullptr) {
        Direct = true;
      } else if (Held == kNearItems) {
        AddHeld();
        Direct = true;
      } else {
        Near[Held++] = Item;
        continue;
      }
    }
    Array->Add(Item);
    if (Array->Count() == 1 && FPos + 1 < FSource.size() && FSource[FPos] != ']')
      Array->ReserveItems(CountRefsAhead());
  }
  if (Array == nullptr) return &FStandIns->Value;
  AddHeld();
  Array->SetChanged(false);
  return Array;
}

namespace {

// One to eight decimal digits and nothing else: a value read exactly without
// the general number reader.
bool IsShortDigitRun(std::string_view Run) {
  if (Run.empty() || Run.size() > 8) return false;
  for (const char C : Run)
    if (!IsDigit(C)) return false;
  return true;
}

int32_t DigitRunValue(std::string_view Run) {
  int32_t Value = 0;
  for (const char C : Run) Value = Value * 10 + (C - '0');
  return Value;
}

// Decimals shorter than this are finite whatever their digits.
constexpr size_t kAlwaysFiniteDecimal = 300;

// Sign and digits read exactly, as a 64-bit integer; no digits read as 0.
// False when the value does not fit.
bool IntegerValue(std::string_view Raw, int64_t& Value) {
  size_t I = 0;
  const bool Negative = !Raw.empty() && Raw[0] == '-';
  if (!Raw.empty() && (Raw[0] == '-' || Raw[0] == '+')) ++I;
  constexpr uint64_t kMostPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const uint64_t Most = Negative ? kMostPositive + 1 : kMostPositive;
  uint64_t Magnitude = 0;
  for (; I < Raw.size(); ++I) {
    if (!IsDigit(Raw[I])) return false;
    const uint64_t Digit = static_cast<uint64_t>(Raw[I] - '0');
    if (Magnitude > (Most - Digit) / 10) return false;
    Magnitude = Magnitude * 10 + Digit;
  }
  Value = static_cast<int64_t>(Negative ? 0 - Magnitude : Magnitude);
  return true;
}

// The double nearest to a decimal text of sign, digits and one dot, so that
// the shortest text written for a value reads back to it. A leading or
// trailing dot reads as with a zero beside it.
double DecimalValue(std::string_view Raw) {
  // Up to 15 significant digits and 22 decimals both the digits and the
  // power of ten are exact doubles: one division rounds correctly.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int32_t kExactDigits = 15;
  constexpr int32_t kExactDecimals = 22;
  size_t I = 0;
  const bool Negative = !Raw.empty() && Raw[0] == '-';
  if (!Raw.empty() && (Raw[0] == '-' || Raw[0] == '+')) ++I;
  uint64_t Digits = 0;
  int32_t Significant = 0;
  int32_t Decimals = -1;  // counted from the dot on
  bool Exact = true;
  for (; I < Raw.size(); ++I) {
    const char C = Raw[I];
    if (C == '.') {
      if (Decimals >= 0) return ParseDecimal(Raw);
      Decimals = 0;
      continue;
    }
    if (!IsDigit(C)) return ParseDecimal(Raw);
    if (Decimals >= 0) ++Decimals;
    if (Digits != 0 || C != '0') ++Significant;
    if (Significant > kExactDigits) {
      Exact = false;
      break;
    }
    Digits = Digits * 10 + static_cast<uint64_t>(C - '0');
  }
  if (Exact && Decimals <= kExactDecimals) {
    const double Value = static_cast<double>(Digits) / kPowers[Decimals > 0 ? Decimals : 0];
    return Negative ? -Value : Value;
  }
  double Value = 0;
  // from_chars takes a minus sign only.
  const std::string_view Body = Raw.substr(!Raw.empty() && Raw[0] == '+' ? 1 : 0);
  const auto Result = std::from_chars(Body.data(), Body.data() + Body.size(), Value, std::chars_format::fixed);
  // Out of a double's range, or a text it does not take: the tolerant reader.
  if (Result.ec != std::errc() || Result.ptr != Body.data() + Body.size()) return ParseDecimal(Raw);
  return Value;
}

}  // namespace

TPDFObject* TPDFParser::ParseNumberOrRef() {
  const size_t N = FSource.size();
  const size_t Start = FPos;
  // Most numbers are a few plain digits: up to eight, followed by neither a
  // dot nor an exponent, read as they are scanned.
  size_t End = Start;
  int32_t Run = 0;
  while (End < N && End - Start < 9 && IsDigit(FSource[End])) Run = Run * 10 + (FSource[End++] - '0');
  if (End > Start && End - Start <= 8 && (End == N || (FSource[End] != '.' && FSource[End] != 'E'))) {
    const int64_t Integer = Run;
    return FinishNumberOrRef(Run, false, End, &Integer);
  }
  End = Start + 1;
  bool Dot = FSource[Start] == '.';
  bool HasE = false;
  while (End < N) {
    const char C = FSource[End];
    if (IsDigit(C) || C == 'E') {
      HasE = HasE || C == 'E';
    } else if (C == '.' && !Dot) {
      Dot = true;
    } else {
      break;
    }
    ++End;
  }
  if (HasE) {
    End = Start + 1;
    while (End < N) {
      const char C = FSource[End];
      if (!IsDigit(C) && C != '.' && C != '-' && C != 'E') break;
      ++End;
    }
  }
  std::string_view Raw = FSource.substr(Start, End - Start);
  // A "+" sign changes nothing.
  if (Raw.front() == '+') Raw.remove_prefix(1);
  // Without an exponent the first scan took one dot at most.
  const bool HasDot = HasE ? Raw.find('.') != std::string_view::npos : Dot;
  double Value;
  if (HasE) {
    std::string Text(Raw.empty() ? std::string_view("0") : Raw);
    if (Text.front() == '.') Text.insert(Text.begin(), '0');
    if (Text.back() == '.') Text += '0';
    Value = ParseExponentNumber(Text);
  } else if (Discarding() && HasDot && Raw.size() < kAlwaysFiniteDecimal) {
    // A value read past is not kept, and a decimal this short always reads:
    // nothing is left to find out.
    Value = 0;
  } else if (int64_t Integer; !HasDot && IntegerValue(Raw, Integer)) {
    return FinishNumberOrRef(static_cast<double>(Integer), false, End, &Integer);
  } else {
    Value = DecimalValue(Raw);
  }
  if (!std::isfinite(Value)) throw EEngineError("Number out of range");
  return FinishNumberOrRef(Value, HasDot, End);
}

TPDFObject* TPDFParser::FinishNumberOrRef(double Value, bool HasDot, size_t End, const int64_t* Integer) {
  const size_t N = FSource.size();
  FPos = End;
  if (!HasDot) {
    SkipWhiteSpace();
    if (FPos < N && IsDigit(FSource[FPos])) {
      const size_t SecondStart = FPos;
      bool SecondDot = false;
      while (FPos < N && (IsDigit(FSource[FPos]) || (FSource[FPos] == '.' && !SecondDot))) {
        SecondDot = SecondDot || FSource[FPos] == '.';
        ++FPos;
      }
      const std::string_view Second = FSource.substr(SecondStart, FPos - SecondStart);
      SkipWhiteSpace();
      if (FPos < N && FSource[FPos] == 'R') {
        const double GenValue = IsShortDigitRun(Second) ? DigitRunValue(Second) : ParseDecimal(Second);
        if (FitsInt32(Value) && FitsInt32(GenValue)) {
          ++FPos;
          if (Discarding()) return &FStandIns->Ref;
          return FStructure.NewIndirectRef(static_cast<int32_t>(Value), static_cast<int32_t>(GenValue));
        }
      }
    }
    FPos = End;
  }
  if (Discarding()) return &FStandIns->Value;
  TPDFNumeric* Result = FStructure.NewNumeric(Value);
  if (Integer != nullptr)
    Result->SetReadInteger(*Integer);
  else
    Result->SetReadReal(Value);
  Result->SetChanged(false);
  return Result;
}

TPDFObject* TPDFParser::ParseLiteralString() {
  const size_t N = FSource.size();
  int32_t Depth = 1;
  size_t I = FPos + 1;
  for (; I < N; ++I) {
    const char C = FSource[I];
    if (C == '\\') {
      if (I + 2 < N && (FSource[I + 1] == '(' || FSource[I + 1] == ')' || FSource[I + 1] == '\\')) ++I;
    } else if (C == '(') {
      ++Depth;
    } else if (C == ')') {
      if (--Depth == 0) break;
    }
  }
  if (I >= N) return nullptr;  // unterminated
  const std::string_view Text = FSource.substr(FPos + 1, I - FPos - 1);
  FPos = I + 1;
  if (Discarding()) return &FStandIns->Value;
  TPDFString* Result = FStructure.NewString(DecodeEscapes(Text, true), smLiteral);
  Result->SetChanged(false);
  return Result;
}

TPDFObject* TPDFParser::ParseHexString() {
  const size_t N = FSource.size();
  const size_t Close = FSource.find('>', FPos + 1);
  std::string_view Text;
  if (Close != std::string_view::npos) {
    Text = FSource.substr(FPos + 1, Close - FPos - 1);
    FPos = Close + 1;
  } else {
    // No ">": the string runs up to the last byte, which is not part of it.
    Text = FSource.substr(FPos + 1, N - 1 - (FPos + 1));
    FPos = N;
  }
  if (Discarding()) return &FStandIns->Value;
  TPDFString* Result = FStructure.NewString(DecodeHexDigits(Text), smHex);
  Result->SetChanged(false);
  return Result;
}

TPDFObject* TPDFParser::ParseName() {
  const size_t N = FSource.size();
  size_t End = FPos + 1;
  bool Escaped = false;
  for (; End < N && IsPDFRegular(FSource[End]); ++End) Escaped = Escaped || FSource[End] == '#';
  const std::string_view Raw = FSource.substr(FPos + 1, End - FPos - 1);
  FPos = End;
  FNameEscaped = Escaped;
  if (Discarding()) return &FStandIns->Name;
  if (!Escaped) {
    TPDFName* Result = FStructure.NewName(Raw);
    Result->SetChanged(false);
    return Result;
  }
  std::string Value;
  Value.reserve(Raw.size());
  for (size_t I = 0; I < Raw.size(); ++I) {
    if (Raw[I] == '#' && I + 2 < Raw.size() && HexValue(Raw[I + 1]) >= 0 && HexValue(Raw[I + 2]) >= 0) {
      Value += static_cast<char>(HexValue(Raw[I + 1]) * 16 + HexValue(Raw[I + 2]));
      I += 2;
    } else {
      Value += Raw[I];
    }
  }
  TPDFName* Result = FStructure.NewName(Value);
  Result->SetChanged(false);
  return Result;
}

std::string TPDFParser::DecodeLiteralEscapes(std::string_view Source) {
  if (Source.size() < 2) return std::string();
  return DecodeEscapes(Source.substr(1, Source.size() - 2), false);
}
