#include "syntax/xref/TPDFXRefReader.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "syntax/text/ByteStringUtils.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/PDFCharClasses.h"

namespace {

constexpr int64_t kEndWindow = 1024;
constexpr int64_t kLocateWindow = 40;
constexpr int64_t kRetryBlock = 2048;
constexpr int32_t kLocateRetries = 10;
constexpr int32_t kTrailerTries = 5;
constexpr int64_t kHeaderLookAhead = 30;
// A classic entry is 20 bytes by the standard; writers also use 19 and 21.
constexpr int64_t kLongestEntry = 21;
constexpr int64_t kEntryFields = 18;
constexpr int64_t kDictStep = 20480;
constexpr int64_t kSearchChunk = 65536;
constexpr int64_t kMaxObjNum = std::numeric_limits<int32_t>::max();

constexpr auto IsDigit = IsPDFDigit;

// Substring that is empty or cut where Text ends.
std::string_view Sub(std::string_view Text, size_t Pos, size_t Len) {
  return Pos >= Text.size() ? std::string_view() : Text.substr(Pos, Len);
}

// 1-based position of Key in Text, 0 when absent.
int64_t Pos1(const std::string& Text, std::string_view Key) {
  const size_t P = Text.find(Key);
  return P == std::string::npos ? 0 : static_cast<int64_t>(P) + 1;
}

// A number entry of a parsed dictionary, read as a 32-bit integer.
bool NumberEntry(const TPDFDictionary* Dict, std::string_view Key, int32_t& Value) {
  const auto* Num = As<TPDFNumeric>(Dict->FindValueByKeyName(Key, false));
  if (Num == nullptr) return false;
  Value = Num->AsInteger();
  return true;
}

// An offset or size entry, read in 64 bits; -1, which no reader follows,
// when the value is negative or does not fit.
bool NumberEntry(const TPDFDictionary* Dict, std::string_view Key, int64_t& Value) {
  const auto* Num = As<TPDFNumeric>(Dict->FindValueByKeyName(Key, false));
  if (Num == nullptr) return false;
  const double D = Num->AsDouble();
  Value = D >= 0 && D < 9223372036854775808.0 ? Num->AsInt64() : -1;
  return true;
}

// First occurrence of Key at or after Lower, found incrementally while Text
// grows: OldSize is how much of Text an earlier call already searched.
void FindFirstFrom(size_t& Pos, const std::string& Text, std::string_view Key, size_t Lower, size_t OldSize) {
  if (Pos != std::string::npos) return;
  const size_t Overlap = Key.size() - 1;
  const size_t From = std::max(Lower, OldSize > Overlap ? OldSize - Overlap : 0);
  Pos = Text.find(Key, From);
}

}  // namespace

TPDFXRefReader::TPDFXRefReader(TStream* Stream) : FStream(Stream) {}

int64_t TPDFXRefReader::StreamSize() { return FStream != nullptr ? FStream->GetSize() : 0; }

bool TPDFXRefReader::Clamp(int64_t& Pos, int64_t& Len) {
  if (FStream == nullptr || Len <= 0) return false;
  // Positions come from the file: a sum past 64 bits reads nothing.
  if (__builtin_add_overflow(Pos, FOffset, &Pos)) return false;
  if (Pos < 0) Pos = 0;
  const int64_t Size = StreamSize();
  if (Pos >= Size) return false;
  Len = std::min(Len, Size - Pos);
  return true;
}

std::string TPDFXRefReader::ReadAt(int64_t Pos, int64_t Len) {
  std::string Holder;
  const std::string_view View = ViewAt(Pos, Len, Holder);
  // A stream that can't lend its bytes has read them into the holder: no second copy.
  if (View.data() == Holder.data()) return Holder;
  return std::string(View);
}

std::string_view TPDFXRefReader::ViewAt(int64_t Pos, int64_t Len, std::string& Holder) {
  if (!Clamp(Pos, Len)) return std::string_view();
  return FStream->ViewAt(Pos, Len, Holder);
}

int64_t TPDFXRefReader::FindXRefPos() {
  // The end of the file is searched in the file's own positions, whatever
  // Offset says: the number found counts from the header anyway.
  const int64_t SavedOffset = FOffset;
  FOffset = 0;
  struct TRestore {
    int64_t& Field;
    int64_t Value;
    ~TRestore() { Field = Value; }
  } Restore{FOffset, SavedOffset};

  const int64_t Size = StreamSize();
  int64_t EndPos = -1;
  const int64_t TailStart = std::max<int64_t>(Size - 10, 0);
  const std::string Tail = ReadAt(TailStart, 10);
  const size_t FirstE = Tail.find("%%E");
  if (FirstE != std::string::npos && ReadAt(TailStart + static_cast<int64_t>(FirstE), 5) != "%%EOF") {
    // A cut end comment ("%%EO"): the last "%%E" is taken.
    EndPos = TailStart + static_cast<int64_t>(Tail.rfind("%%E"));
  }
  if (EndPos < 0) {
    // Windows overlap by 4 bytes so that a comment on a window edge is found.
    for (int64_t Start = Size - kEndWindow;; Start -= kEndWindow - 4) {
      const int64_t From = std::max<int64_t>(Start, 0);
      const std::string Window = ReadAt(From, kEndWindow);
      const size_t Hit = Window.rfind("%%EOF");
      if (Hit != std::string::npos) {
        EndPos = From + static_cast<int64_t>(Hit);
        break;
      }
      if (From == 0) break;
    }
  }
  if (EndPos < 0) return 0;

  int64_t KeyPos = -1;
  for (int64_t Start = EndPos - kEndWindow;; Start -= kEndWindow - 8) {
    const int64_t From = std::max<int64_t>(Start, 0);
    const std::string Window = ReadAt(From, std::min(kEndWindow, EndPos - From));
    const size_t Hit = Window.rfind("startxref");
    if (Hit != std::string::npos) {
      KeyPos = From + static_cast<int64_t>(Hit);
      break;
    }
    if (From == 0) break;
  }
  if (KeyPos < 0) return 0;

  const std::string Text = ReadAt(KeyPos + 9, EndPos - KeyPos - 9);
  int64_t Result = 0;
  size_t LineStart = 0;
  for (size_t I = 0; I <= Text.size(); ++I) {
    if (I < Text.size() && Text[I] != '\0' && Text[I] != '\n' && Text[I] != '\r') continue;
    if (I > LineStart) {
      std::string Line = TrimA(std::string_view(Text).substr(LineStart, I - LineStart));
      const size_t Comment = Line.find('%');
      if (Comment != std::string::npos) Line = TrimA(std::string_view(Line).substr(0, Comment));
      Result = StrToInt64DefA(Line, 0);
    }
    LineStart = I + 1;
  }
  // A negative start is no position in the file.
  return Result < 0 ? 0 : Result;
}

bool TPDFXRefReader::ReadXRef(int64_t Start) {
  const auto Done = FDone.find(Start);
  if (Done != FDone.end()) return Done->second;
  // Only an event handler that reads again while a chain is walked gets here.
  if (FOnChain.count(Start) != 0) return false;

  std::vector<TFrame> Stack;
  TFrame First;
  First.Start = Start;
  Stack.push_back(First);
  try {
    while (!Stack.empty()) {
      switch (Stack.back().Phase) {
        case phBegin:
          BeginSection(Stack);
          break;
        case phTrailerTry:
          ContinueTable(Stack);
          break;
        case phAwaitXRefStm:
          // The stream's own result does not count for the table.
          PrevStep(Stack);
          break;
        case phAwaitPrev:
          if (Stack.back().Kind == skStream) {
            FinishSection(Stack, FChildResult);
          } else if (FChildResult) {
            FinishSection(Stack, true);
          } else {
            ++Stack.back().Try;
            Stack.back().Phase = phTrailerTry;
          }
          break;
      }
    }
  } catch (...) {
    for (const TFrame& Frame : Stack) FOnChain.erase(Frame.Start);
    throw;
  }
  return FChildResult;
}

void TPDFXRefReader::PushChild(std::vector<TFrame>& Stack, int64_t Start, TPhase ParentPhase) {
  Stack.back().Phase = ParentPhase;
  TFrame Child;
  Child.Start = Start;
  Stack.push_back(Child);
}

void TPDFXRefReader::FinishSection(std::vector<TFrame>& Stack, bool Result) {
  const int64_t Start = Stack.back().Start;
  Stack.pop_back();
  FDone[Start] = Result;
  FOnChain.erase(Start);
  FChildResult = Result;
  if (!Result && OnXRefRead) OnXRefRead(-Start);
}

void TPDFXRefReader::BeginSection(std::vector<TFrame>& Stack) {
  const int64_t Start = Stack.back().Start;
  const auto Done = FDone.find(Start);
  if (Done != FDone.end()) {
    // Reached again by another road: nothing fires twice.
    FChildResult = Done->second;
    Stack.pop_back();
    return;
  }
  if (Start < 0) {
    // No section can start before the file; refused before any arithmetic.
    FDone[Start] = false;
    FChildResult = false;
    Stack.pop_back();
    return;
  }
  FOnChain.insert(Start);
  if (OnXRefRead) OnXRefRead(Start);
  const bool XRefStm = Stack.size() >= 2 && Stack[Stack.size() - 2].Phase == phAwaitXRefStm;
  Stack.back().Section = XRefStm ? Stack[Stack.size() - 2].Section : ++FSections;
  FSection = Stack.back().Section;

  // Start may be off by a few bytes: look for the keywords around it.
  const int64_t Back = std::min<int64_t>(10, Start);
  int64_t WindowPos = Start - Back;
  std::string Window = ReadAt(WindowPos, kLocateWindow);
  int64_t PT = Pos1(Window, "txref");
  int64_t PX = Pos1(Window, "xref");
  int64_t PO = Pos1(Window, " obj");
  // A start inside a run of NUL or LF bytes: look past the run.
  for (int32_t Try = 1; Try <= kLocateRetries && PT == 0 && PX == 0 && PO == 0; ++Try) {
    const std::string Run = ReadAt(Start, Try * kRetryBlock);
    int64_t K = 1;
    while (K < static_cast<int64_t>(Run.size()) && (Run[static_cast<size_t>(K - 1)] == '\0' || Run[static_cast<size_t>(K - 1)] == '\n'))
      ++K;
    WindowPos = Start + K - Back;
    Window = ReadAt(WindowPos, kLocateWindow);
    PT = Pos1(Window, "txref");
    PX = Pos1(Window, "xref");
    PO = Pos1(Window, " obj");
  }
  if (PT > 0 && PX == PT + 1) PX = 0;  // the end of "startxref"

  if (PX == 0 && PO > 0) {
    Stack.back().Kind = skStream;
    int64_t Prev = 0;
    const int32_t Outcome = ReadStreamSection(WindowPos + PO + 3, Prev);
    if (Outcome == 2) {
      if (FOnChain.count(Prev) != 0)
        FinishSection(Stack, false);
      else
        PushChild(Stack, Prev, phAwaitPrev);
    } else {
      FinishSection(Stack, Outcome == 1);
    }
  } else if (PX > 0 && (PO == 0 || PX < PO)) {
    TFrame& Frame = Stack.back();
    Frame.Kind = skTable;
    int64_t Pos = WindowPos + PX + 3;
    if (!ReadTableEntries(Pos)) {
      FinishSection(Stack, false);
      return;
    }
    Frame.TrailerPos = FindTrailerKeyword(Pos);
    Frame.Try = 1;
    Frame.Phase = phTrailerTry;
  } else {
    FinishSection(Stack, false);
  }
}

bool TPDFXRefReader::ReadTableEntries(int64_t& Pos) {
  for (;;) {
    const std::string Head = ReadAt(Pos, kHeaderLookAhead);
    if (Head.empty()) break;
    if (Head.substr(0, 3).find('%') != std::string::npos) break;
    const size_t N = Head.size();
    size_t I = 0;
    while (I < N && !IsDigit(Head[I])) ++I;
    const size_t FirstAt = I;
    while (I < N && IsDigit(Head[I])) ++I;
    if (I == FirstAt || I >= N) break;
    const std::string_view FirstText(Head.data() + FirstAt, I - FirstAt);
    ++I;
    while (I < N && !IsDigit(Head[I])) ++I;
    const size_t CountAt = I;
    while (I < N && IsDigit(Head[I])) ++I;
    if (I == CountAt) break;
    const std::string_view CountText(Head.data() + CountAt, I - CountAt);
    I = std::min(I + 1, N);
    while (I < N && !IsDigit(Head[I])) ++I;
    // "trailer" ends the list when it stands before the first entry; after
    // the header and one short entry it may already be in the look-ahead.
    const size_t Trailer = Head.find("trailer");
    if (Trailer != std::string::npos && Trailer < I) break;
    Pos += static_cast<int64_t>(I);

    int64_t First = StrToIntDefA(FirstText, -1);
    const int64_t Count = StrToIntDefA(CountText, 0);
    if (First < 0 || Count < 1) continue;

    // A section of a large file runs to megabytes: read in place where the
    // stream allows, else once.
    std::string Holder;
    const std::string_view View = ViewAt(Pos, Count * kLongestEntry, Holder);
    const size_t DataSize = View.size();
    // A "1 n" header over an entry for object 0 was meant as "0 n".
    if (First == 1 && StrToInt64DefA(Sub(View, 0, 10), 0) == 0 && StrToIntDefA(Sub(View, 11, 5), 0) == 65535)
      First = 0;
    size_t P = 0;
    try {
      if (OnXRefEntries)
        OnXRefEntries(std::min<int64_t>(Count, static_cast<int64_t>(DataSize) / kEntryFields + 1));
      for (int64_t Obj = First; Obj < First + Count && Obj <= kMaxObjNum; ++Obj) {
        if (P + kEntryFields > DataSize) break;  // the section's bytes ran out
        const int64_t Offset = StrToInt64DefA(View.substr(P, 10), 0);
        const int32_t Gen = StrToIntDefA(View.substr(P + 11, 5), 0);
        const char Type = View[P + 17];
        if (OnXRefItem && !Hidden(Obj, Type)) OnXRefItem(static_cast<int32_t>(Obj), Offset, Gen, Type);
        P += kEntryFields;
        while (P < DataSize && IsPDFWhiteSpace(View[P])) ++P;
      }
    } catch (...) {
      return false;
    }
    Pos += static_cast<int64_t>(P);
  }
  return true;
}

int64_t TPDFXRefReader::FindTrailerKeyword(int64_t Pos) {
  // A finished search from an earlier start that covers Pos gives the answer.
  auto It = FTrailerSearches.upper_bound(Pos);
  if (It != FTrailerSearches.begin()) {
    --It;
    if (It->second < 0 || It->second >= Pos) return It->second;
  }
  int64_t Found = -1;
  for (int64_t From = Pos;; From += kSearchChunk) {
    const std::string Chunk = ReadAt(From, kSearchChunk + 6);
    if (Chunk.empty()) break;
    const size_t Hit = Chunk.find("trailer");
    if (Hit != std::string::npos) {
      Found = From + static_cast<int64_t>(Hit);
      break;
    }
    if (static_cast<int64_t>(Chunk.size()) <= kSearchChunk) break;
  }
  FTrailerSearches[Pos] = Found;
  return Found;
}

void TPDFXRefReader::ContinueTable(std::vector<TFrame>& Stack) {
  TFrame& Frame = Stack.back();
  while (Frame.Try <= kTrailerTries && Frame.TrailerPos >= 0) {
    const std::string Text = ReadAt(Frame.TrailerPos, Frame.Try * kRetryBlock);
    const size_t Key = Text.find("trailer");
    if (Key == std::string::npos) {
      ++Frame.Try;
      continue;
    }
    const std::string_view Rest = std::string_view(Text).substr(Key + 7);
    if (Rest.find("<<") == std::string_view::npos || Rest.find(">>") == std::string_view::npos) {
      ++Frame.Try;
      continue;
    }
    std::string TrailerText;
    bool HasXRefStm = false;
    int64_t XRefStm = 0;
    int64_t Prev = 0;
    {
      TPDFStructure Arena;
      const auto* Dict = As<TPDFDictionary>(Arena.Decode(Rest));
      if (Dict == nullptr) {
        ++Frame.Try;
        continue;
      }
      TrailerText = Dict->Output();
      HasXRefStm = NumberEntry(Dict, "XRefStm", XRefStm);
      Frame.HasPrev = NumberEntry(Dict, "Prev", Prev);
      Frame.Prev = Prev;
    }
    if (OnXRefTrailer) OnXRefTrailer(TrailerText);
    if (HasXRefStm) {
      FHybrid = true;
      if (FOnChain.count(XRefStm) == 0) {
        PushChild(Stack, XRefStm, phAwaitXRefStm);
        return;
      }
    }
    PrevStep(Stack);
    return;
  }
  FinishSection(Stack, false);
}

void TPDFXRefReader::PrevStep(std::vector<TFrame>& Stack) {
  TFrame& Frame = Stack.back();
  if (!Frame.HasPrev) {
    FinishSection(Stack, true);
    return;
  }
  if (Frame.Prev == FLastStartPos || FOnChain.count(Frame.Prev) != 0) {
    ++Frame.Try;
    Frame.Phase = phTrailerTry;
    return;
  }
  FLastStartPos = Frame.Prev;
  PushChild(Stack, Frame.Prev, phAwaitPrev);
}

bool TPDFXRefReader::Hidden(int64_t Obj, char Type) {
  if (Obj <= 0) return false;  // object 0 heads every free list
  const int32_t Num = static_cast<int32_t>(Obj);
  if (Type == 'f') {
    FFreedIn.emplace(Num, FSection);
    return false;
  }
  if (FFreedIn.empty() || (Type != 'n' && Type != 'c')) return false;
  const auto It = FFreedIn.find(Num);
  return It != FFreedIn.end() && It->second < FSection;
}

int32_t TPDFXRefReader::OwnObjectNumber(int64_t S) {
  // The 21 bytes up to and including the byte after "obj".
  std::string Text = ReadAt(S - 20, 21);
  auto DropUntil = [&Text](std::string_view Suffix) {
    do {
      if (Text.empty()) return;
      Text.pop_back();
    } while (!EndsWithA(Text, Suffix));
  };
  DropUntil("obj");
  DropUntil("0");  // the generation: only generation 0 is recognised
  DropUntil(" ");
  while (!Text.empty() && Text.back() == ' ') Text.pop_back();
  size_t DigitsAt = Text.size();
  while (DigitsAt > 0 && IsDigit(Text[DigitsAt - 1])) --DigitsAt;
  if (DigitsAt == 0 || DigitsAt == Text.size()) return 0;
  return StrToIntDefA(std::string_view(Text).substr(DigitsAt), 0);
}

int32_t TPDFXRefReader::ReadStreamSection(int64_t S, int64_t& Prev) {
  FHasXRefStream = true;

  // The dictionary text ends at the first step of kDictStep bytes that holds
  // "<<" and "stream" and no "/Index", or "<<", "/Index", "[", "]" and
  // "stream" in that order. First occurrences are found once as it grows.
  std::string Text;
  size_t Open = std::string::npos, Keyword = std::string::npos, Index = std::string::npos;
  size_t Bracket = std::string::npos, Close = std::string::npos, IndexedKeyword = std::string::npos;
  for (;;) {
    const size_t OldSize = Text.size();
    const std::string Chunk = ReadAt(S + static_cast<int64_t>(OldSize), kDictStep);
    Text += Chunk;
    FindFirstFrom(Open, Text, "<<", 0, OldSize);
    FindFirstFrom(Keyword, Text, "stream", 0, OldSize);
    FindFirstFrom(Index, Text, "/Index", 0, OldSize);
    if (Index != std::string::npos) {
      FindFirstFrom(Bracket, Text, "[", Index + 6, OldSize);
      if (Bracket != std::string::npos) FindFirstFrom(Close, Text, "]", Bracket + 1, OldSize);
      if (Close != std::string::npos) FindFirstFrom(IndexedKeyword, Text, "stream", Close + 1, OldSize);
    }
    const bool Plain = Open != std::string::npos && Keyword != std::string::npos && Index == std::string::npos;
    const bool Indexed = Open != std::string::npos && Index != std::string::npos && Index > Open &&
                         IndexedKeyword != std::string::npos;
    if (Plain || Indexed || static_cast<int64_t>(Chunk.size()) < kDictStep) break;
  }

  TPDFStructure Arena;
  int64_t Consumed = 0;
  auto* Dict = As<TPDFDictionary>(Arena.DecodeWithLength(Text, Consumed, 1));
  if (Dict == nullptr || Dict->DictType() != "XRef") return 0;
  const int32_t OwnNum = OwnObjectNumber(S);

  int32_t Size = 0;
  if (!NumberEntry(Dict, "Size", Size)) return 0;
  std::vector<std::pair<int32_t, int32_t>> Ranges;
  if (const auto* IndexArr = As<TPDFArray>(Dict->FindValueByKeyName("Index", false))) {
    for (int32_t I = 0; I + 1 < IndexArr->Count(); I += 2)
      Ranges.emplace_back(IndexArr->GetIntegerAt(I, 0), IndexArr->GetIntegerAt(I + 1, 0));
  } else {
    Ranges.emplace_back(0, Size);
  }
  int64_t PrevNum = 0;
  NumberEntry(Dict, "Prev", PrevNum);
  int32_t W[3] = {0, 0, 0};
  const auto* WArr = As<TPDFArray>(Dict->FindValueByKeyName("W", false));
  const bool HasW = WArr != nullptr && WArr->Count() >= 3;
  if (HasW)
    for (int32_t I = 0; I < 3; ++I) W[I] = WArr->GetIntegerAt(I, 0);

  // The data keyword: the first "stream" after the dictionary that no ">>"
  // stands before.
  size_t Cursor = static_cast<size_t>(std::max<int64_t>(Consumed, 0));
  for (;;) {
    const size_t Ends = Text.find(">>", Cursor);
    const size_t Kw = Text.find("stream", Cursor);
    if (Ends == std::string::npos || (Kw != std::string::npos && Kw < Ends)) break;
    Cursor = Ends + 2;
  }
  std::string Raw;
  bool HasData = false;
  int64_t DataPos = 0;
  const size_t Kw = Text.find("stream", Cursor);
  if (HasW && Kw != std::string::npos) {
    // The line end may lie beyond the text when "stream" ends a step.
    std::string After = Text.substr(Kw + 6, 64);
    if (After.size() < 64) After += ReadAt(S + static_cast<int64_t>(Text.size()), 64);
    size_t I = 0;
    while (I < After.size() && IsPDFBlank(After[I])) ++I;
    size_t LineEnd = 0;
    if (I + 1 < After.size() && After[I] == '\r' && After[I + 1] == '\n')
      LineEnd = 2;
    else if (I < After.size() && IsPDFEndOfLine(After[I]))
      LineEnd = 1;
    int64_t Length = 0;
    if (LineEnd > 0 && NumberEntry(Dict, "Length", Length)) {
      DataPos = S + static_cast<int64_t>(Kw + 6 + I + LineEnd);
      Raw = ReadAt(DataPos, Length);
      HasData = true;
    }
  }

  if (HasData) {
    TPDFStream* Stream = Arena.NewStream(Raw, false);
    Stream->SetDict(Dict);
    const std::string Data = Stream->GetDecodedStream();
    int64_t EntrySize = 0;
    for (int32_t Width : W)
      if (Width >= 1 && Width <= 8) EntrySize += Width;
    size_t Cur = 0;
    auto Field = [&Data, &Cur](int32_t Width) -> int64_t {
      if (Width < 1 || Width > 8) return 0;
      uint64_t Value = 0;
      for (int32_t I = 0; I < Width; ++I) Value = (Value << 8) | static_cast<uint8_t>(Data[Cur++]);
      return static_cast<int64_t>(Value);
    };
    const std::string OwnText = IntToStrA(OwnNum);
    bool DataLeft = EntrySize > 0;
    for (const auto& [First, Count] : Ranges) {
      for (int64_t Obj = First; DataLeft && Obj < int64_t{First} + Count && Obj <= kMaxObjNum; ++Obj) {
        if (static_cast<int64_t>(Cur) + EntrySize > static_cast<int64_t>(Data.size())) {
          DataLeft = false;
          break;
        }
        const int64_t Type = W[0] == 0 ? 1 : Field(W[0]);
        const int64_t F2 = Field(W[1]);
        const int64_t F3 = Field(W[2]);
        int64_t N = 0;
        int64_t G = 0;
        char T = ' ';
        if (Type == 0) {
          T = 'f';
          N = F2;
          G = F3;
        } else if (Type == 1) {
          T = 'n';
          N = F2;
          G = F3;
          // Some writers put the stream's own number where its offset belongs.
          if (OwnNum > 0 && Obj == OwnNum && N == OwnNum &&
              ReadAt(N, static_cast<int64_t>(OwnText.size())) != OwnText)
            N = DataPos;
        } else if (Type == 2) {
          T = 'c';
          N = F2;
          G = F3;
        }
        if (OnXRefItem && !Hidden(Obj, T)) OnXRefItem(static_cast<int32_t>(Obj), N, static_cast<int32_t>(G), T);
      }
    }
  }

  if (OnXRefTrailer) OnXRefTrailer(Dict->Output());
  if (PrevNum >= 1) {
    Prev = PrevNum;
    return 2;
  }
  return 1;
}
