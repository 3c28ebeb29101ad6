#include "syntax/xref/TYztRawAnalyser.h"

#include "syntax/text/ByteStringUtils.h"

namespace {

constexpr int64_t kBlockSize = 2048;
// The whole header must stand within this many bytes before "obj".
constexpr int64_t kHeaderReach = 47;
constexpr int64_t kSearchChunk = 65536;
constexpr int64_t kTrailerWindow = 2048;

bool IsBlankOrNul(char C) {
  return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0';
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::string ReadAt(TStream& Input, int64_t Pos, int64_t Count) {
  std::string Result;
  if (Pos < 0 || Count <= 0 || Input.Seek(Pos, soBeginning) != Pos) return Result;
  Result.resize(static_cast<size_t>(Count));
  const int64_t Got = Input.Read(Result.data(), Count);
  Result.resize(static_cast<size_t>(Got > 0 ? Got : 0));
  return Result;
}

struct THeader {
  int32_t ObjNum;
  int32_t GenNum;
  int64_t Location;
};

// Tests the window that ends two bytes after an "o": Window[Len - 3] is the
// "o", WindowStart its file offset minus (Len - 3).
bool TestHeader(const char* Window, int64_t Len, int64_t WindowStart, THeader& Header) {
  if (Len < 3 || Window[Len - 2] != 'b' || Window[Len - 1] != 'j') return false;
  int64_t J = Len - 4;  // the byte before the "o"
  if (J < 0 || !IsBlankOrNul(Window[J])) return false;
  int64_t Ends[2];
  int64_t Starts[2];
  for (int Field = 0; Field < 2; ++Field) {
    while (J > 0 && IsBlankOrNul(Window[J])) --J;
    if (J <= 0 || !IsDigit(Window[J])) return false;
    Ends[Field] = J;
    while (J > 0 && IsDigit(Window[J])) --J;
    if (!IsBlankOrNul(Window[J])) return false;
    Starts[Field] = J + 1;
  }
  const std::string_view Gen(Window + Starts[0], static_cast<size_t>(Ends[0] - Starts[0] + 1));
  const std::string_view Num(Window + Starts[1], static_cast<size_t>(Ends[1] - Starts[1] + 1));
  Header.ObjNum = StrToIntDefA(Num, -1);
  Header.GenNum = StrToIntDefA(Gen, -1);
  Header.Location = WindowStart + Starts[1];
  return true;
}

// Index just past the ">>" that closes the dictionary opened at Text[0],
// strings skipped; npos when it is not within Text.
size_t BalancedDictEnd(const std::string& Text) {
  const size_t N = Text.size();
  int64_t Depth = 0;
  size_t I = 0;
  while (I < N) {
    const char C = Text[I];
    if (C == '(') {
      int64_t Nested = 1;
      ++I;
      while (I < N && Nested > 0) {
        if (Text[I] == '\\') {
          I += 2;
          continue;
        }
        if (Text[I] == '(') ++Nested;
        if (Text[I] == ')') --Nested;
        ++I;
      }
    } else if (C == '<' && I + 1 < N && Text[I + 1] == '<') {
      ++Depth;
      I += 2;
    } else if (C == '<') {
      const size_t Close = Text.find('>', I + 1);
      if (Close == std::string::npos) return std::string::npos;
      I = Close + 1;
    } else if (C == '>' && I + 1 < N && Text[I + 1] == '>') {
      --Depth;
      I += 2;
      if (Depth <= 0) return I;
    } else {
      ++I;
    }
  }
  return std::string::npos;
}

}  // namespace

void TYztRawAnalyser::LoadFromStream(TStream& Input) {
  const int64_t Size = Input.GetSize();
  ScanHeaders(Input, Size);
  FindTrailer(Input, Size);
  FDebug += IntToStrA(FObjectCount) + " \"obj\" tokens in the file\r\n";
}

void TYztRawAnalyser::ScanHeaders(TStream& Input, int64_t Size) {
  FObjectCount = 0;
  FObjNumList.clear();
  FGenNumList.clear();
  FLocationList.clear();
  std::string Found;
  int64_t OCount = 0;

  // Buf holds the file from BufStart on: enough bytes before the next
  // unexamined offset for a whole header window.
  std::string Buf;
  int64_t BufStart = 0;
  int64_t NextScan = 0;
  bool AtEnd = false;
  Input.Seek(0, soBeginning);
  std::string Block(static_cast<size_t>(kBlockSize), '\0');
  while (!AtEnd) {
    const int64_t Got = Input.Read(Block.data(), kBlockSize);
    if (Got > 0) Buf.append(Block.data(), static_cast<size_t>(Got));
    AtEnd = Got < kBlockSize;
    const int64_t BufEnd = BufStart + static_cast<int64_t>(Buf.size());
    // An "o" is tested once the two bytes after it are in; at the end the
    // rest is counted and tested against what there is.
    const int64_t Limit = AtEnd ? BufEnd : BufEnd - 2;
    for (; NextScan < Limit; ++NextScan) {
      if (Buf[static_cast<size_t>(NextScan - BufStart)] != 'o') continue;
      ++OCount;
      if (NextScan + 2 >= BufEnd || NextScan + 2 >= Size) continue;
      const int64_t WindowStart = NextScan >= kHeaderReach ? NextScan - kHeaderReach : 0;
      THeader Header;
      if (TestHeader(Buf.data() + (WindowStart - BufStart), NextScan + 3 - WindowStart, WindowStart, Header)) {
        FObjNumList.push_back(Header.ObjNum);
        FGenNumList.push_back(Header.GenNum);
        FLocationList.push_back(Header.Location);
        ++FObjectCount;
        Found += "Object (" + IntToStrA(Header.ObjNum) + " " + IntToStrA(Header.GenNum) + " obj) found at " +
                 IntToStrA(Header.Location) + "\r\n";
      }
    }
    const int64_t Keep = NextScan - kHeaderReach;
    if (Keep > BufStart) {
      Buf.erase(0, static_cast<size_t>(Keep - BufStart));
      BufStart = Keep;
    }
  }
  FDebug += IntToStrA(OCount) + " \"o\" characters in the file\r\n";
  FDebug += Found;
}

void TYztRawAnalyser::FindTrailer(TStream& Input, int64_t Size) {
  FTrailer.clear();
  static const std::string kTrailer = "trailer";
  const int64_t KeyLen = static_cast<int64_t>(kTrailer.size());
  // The last "trailer" of the file, searched backwards in chunks that overlap
  // by the keyword's length.
  int64_t TrailerPos = -1;
  for (int64_t High = Size; High > 0 && TrailerPos < 0;) {
    const int64_t Low = High > kSearchChunk ? High - kSearchChunk : 0;
    const std::string Chunk = ReadAt(Input, Low, High - Low + KeyLen - 1);
    const size_t Hit = Chunk.rfind(kTrailer, static_cast<size_t>(High - 1 - Low));
    if (Hit != std::string::npos) TrailerPos = Low + static_cast<int64_t>(Hit);
    High = Low;
  }
  if (TrailerPos < 0) return;

  int64_t OpenPos = -1;
  for (int64_t From = TrailerPos + 1; From < Size - 1 && OpenPos < 0; From += kSearchChunk) {
    const std::string Chunk = ReadAt(Input, From, kSearchChunk + 1);
    const size_t Hit = Chunk.find("<<");
    if (Hit != std::string::npos && Hit < static_cast<size_t>(kSearchChunk)) OpenPos = From + static_cast<int64_t>(Hit);
  }
  if (OpenPos < 0) return;

  const std::string Text = ReadAt(Input, OpenPos, kTrailerWindow);
  size_t End = BalancedDictEnd(Text);
  if (End == std::string::npos) {
    const size_t First = Text.find(">>");
    if (First == std::string::npos) return;
    End = First + 2;
  }
  FTrailer = Text.substr(0, End);
}

int32_t TYztRawAnalyser::GetObjNum(int32_t Index) const {
  return Index >= 0 && Index < FObjectCount ? FObjNumList[static_cast<size_t>(Index)] : 0;
}

int32_t TYztRawAnalyser::GetGenNum(int32_t Index) const {
  return Index >= 0 && Index < FObjectCount ? FGenNumList[static_cast<size_t>(Index)] : 0;
}

int64_t TYztRawAnalyser::GetLocation(int32_t Index) const {
  return Index >= 0 && Index < FObjectCount ? FLocationList[static_cast<size_t>(Index)] : 0;
}
