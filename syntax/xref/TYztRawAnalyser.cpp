/*
 * Rebuilds an index of a PDF from its raw bytes, without following its cross-reference offsets.
 * One pass finds the "N G obj" headers, a backward search finds the trailer dictionary, and a last
 * pass opens the object streams to list the objects packed inside them. The header lists are
 * parallel, share one index and stand in ascending file order, which the last pass needs for its
 * binary search. Dictionaries are parsed in short-lived arenas, so what is kept is plain numbers
 * and text. Each pass also appends its findings to the text log in FDebug.
 */
#include "syntax/xref/TYztRawAnalyser.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/text/PDFCharClasses.h"

namespace {

// A read that returns fewer bytes than this is taken as the end of the file. A file of exactly
// 4096 bytes therefore takes a third read, which returns nothing.
constexpr int64_t kBlockSize = 2048;
// The whole header must stand within this many bytes before "obj".
constexpr int64_t kHeaderReach = 47;
// Loops that step by this amount read a few bytes more than they step, so that a keyword lying
// across a chunk edge is still seen whole.
constexpr int64_t kSearchChunk = 65536;
// Serves twice: as the distance searched for "<<" after a keyword that is not the last one, and as
// the longest dictionary text taken.
constexpr int64_t kTrailerWindow = 2048;
// How far a stream's dictionary may reach past its header.
constexpr int64_t kStreamDictWindow = 65536;
// How many "trailer" keywords, from the end, may be looked at for one with /Root.
constexpr int32_t kMaxTrailers = 64;

constexpr auto IsBlankOrNul = IsPDFWhiteSpace;
constexpr auto IsDigit = IsPDFDigit;

struct THeader {
  int32_t ObjNum;
  int32_t GenNum;
  // File offset of the object number's first digit, not of "obj".
  int64_t Location;
};

// Tests the window that ends two bytes after an "o": Window[Len - 3] is the
// "o", WindowStart its file offset minus (Len - 3).
bool TestHeader(const char* Window, int64_t Len, int64_t WindowStart, THeader& Header) {
  if (Len < 3 || Window[Len - 2] != 'b' || Window[Len - 1] != 'j') return false;
  int64_t J = Len - 4;  // the byte before the "o"
  if (J < 0 || !IsBlankOrNul(Window[J])) return false;
  // The fields are read right to left, so index 0 is the generation and index 1 the object number.
  int64_t Ends[2];
  int64_t Starts[2];
  for (int Field = 0; Field < 2; ++Field) {
    while (J > 0 && IsBlankOrNul(Window[J])) --J;
    if (J <= 0 || !IsDigit(Window[J])) return false;
    Ends[Field] = J;
    while (J > 0 && IsDigit(Window[J])) --J;
    // A blank must stand before each field, so "x12 0 obj" is refused. This also refuses digits
    // that run into the window's first byte, where the number might be cut.
    if (!IsBlankOrNul(Window[J])) return false;
    Starts[Field] = J + 1;
  }
  const std::string_view Gen(Window + Starts[0], static_cast<size_t>(Ends[0] - Starts[0] + 1));
  const std::string_view Num(Window + Starts[1], static_cast<size_t>(Ends[1] - Starts[1] + 1));
  Header.ObjNum = StrToIntDefA(Num, -1);
  Header.GenNum = StrToIntDefA(Gen, -1);
  // With "12 0 obj" at offset 100, the "o" is at 105, the window starts at 58 and Starts[1] is 42,
  // which gives 58 + 42 = 100.
  Header.Location = WindowStart + Starts[1];
  return true;
}

// Index just past the ">>" that closes the dictionary opened at Text[0],
// strings skipped; npos when it is not within Text.
size_t BalancedDictEnd(std::string_view Text) {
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
      // A hex string is skipped as a unit; otherwise in "<AB>>>" its own ">" would pair with the
      // next one and be counted as a dictionary end.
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

bool HasRoot(const std::string& DictText) {
  // The parsed objects belong to this local arena, so just the yes or no answer may leave the
  // function, no pointer into the dictionary.
  TPDFStructure Arena;
  const auto* Dict = As<TPDFDictionary>(Arena.Decode(DictText));
  return Dict != nullptr && Dict->FindValueByKeyName("Root", false) != nullptr;
}

}  // namespace

// The order matters: ScanStreams looks up its hits in the locations that ScanHeaders collected,
// and takes a cross-reference stream's dictionary as trailer only if FindTrailer left none.
void TYztRawAnalyser::LoadFromStream(TStream& Input) {
  const int64_t Size = Input.GetSize();
  ScanHeaders(Input, Size);
  FindTrailer(Input, Size);
  ScanStreams(Input, Size);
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
  // unexamined offset for a whole header window. A stream that holds its
  // bytes is scanned where they are, in one pass.
  const std::string_view Whole = Input.InPlace();
  std::string Buf;
  int64_t BufStart = 0;
  int64_t NextScan = 0;
  bool AtEnd = false;
  // The block reads below continue from the stream's current position, so it must be at the start
  // for BufStart = 0 to hold.
  Input.Seek(0, soBeginning);
  std::string Block(static_cast<size_t>(Whole.empty() ? kBlockSize : 0), '\0');
  while (!AtEnd) {
    std::string_view View = Whole;
    if (Whole.empty()) {
      const int64_t Got = Input.Read(Block.data(), kBlockSize);
      if (Got > 0) Buf.append(Block.data(), static_cast<size_t>(Got));
      AtEnd = Got < kBlockSize;
      View = Buf;
    } else {
      AtEnd = true;
    }
    const int64_t BufEnd = BufStart + static_cast<int64_t>(View.size());
    // An "o" is tested once the two bytes after it are in; at the end the
    // rest is counted and tested against what there is.
    const int64_t Limit = AtEnd ? BufEnd : BufEnd - 2;
    // NextScan is not reset between blocks, so each "o" is counted once and locations are appended
    // in rising order.
    for (; NextScan < Limit; ++NextScan) {
      if (View[static_cast<size_t>(NextScan - BufStart)] != 'o') continue;
      ++OCount;
      if (NextScan + 2 >= BufEnd || NextScan + 2 >= Size) continue;
      const int64_t WindowStart = NextScan >= kHeaderReach ? NextScan - kHeaderReach : 0;
      THeader Header;
      // WindowStart cannot lie before BufStart, because the trimming below leaves kHeaderReach
      // bytes in front of NextScan.
      if (TestHeader(View.data() + (WindowStart - BufStart), NextScan + 3 - WindowStart, WindowStart, Header)) {
        FObjNumList.push_back(Header.ObjNum);
        FGenNumList.push_back(Header.GenNum);
        FLocationList.push_back(Header.Location);
        ++FObjectCount;
        Found += "Object (" + IntToStrA(Header.ObjNum) + " " + IntToStrA(Header.GenNum) + " obj) found at " +
                 IntToStrA(Header.Location) + "\r\n";
      }
    }
    // After the first full block NextScan is 2046 and Keep is 1999, so 49 bytes stay: 47 for a
    // header's reach and the 2 not yet examined.
    const int64_t Keep = NextScan - kHeaderReach;
    if (Whole.empty() && Keep > BufStart) {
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
  // The last "trailer" of the file whose dictionary names the catalog, else
  // the last one: a linearised file's closing trailer has no /Root, only the
  // one near its start has. Searched backwards in chunks that overlap by the
  // keyword's length; a bounded number of keywords is looked at.
  int32_t Seen = 0;
  for (int64_t High = Size; High > 0 && Seen < kMaxTrailers;) {
    const int64_t Low = High > kSearchChunk ? High - kSearchChunk : 0;
    std::string Holder;
    const std::string_view Chunk = Input.ViewAt(Low, High - Low + KeyLen - 1, Holder);
    // The view runs KeyLen - 1 bytes past High to complete a keyword on the edge, while the start
    // limit of High - 1 leaves keywords from High on to the chunk already searched. None is
    // counted twice. The test for Hit > 0 keeps Hit - 1 from wrapping round and restarting the
    // search at the chunk's end.
    for (size_t Hit = Chunk.rfind(kTrailer, static_cast<size_t>(High - 1 - Low));
         Hit != std::string::npos && Seen < kMaxTrailers;
         Hit = Hit > 0 ? Chunk.rfind(kTrailer, Hit - 1) : std::string::npos) {
      // Only the last keyword's dictionary is searched for beyond its window.
      const std::string Dict = TrailerDictAt(Input, Size, Low + static_cast<int64_t>(Hit), Seen == 0);
      ++Seen;
      // The last keyword's dictionary is the fallback and may be empty; an earlier one replaces it
      // only if it has /Root.
      if (Seen == 1) FTrailer = Dict;
      if (!Dict.empty() && HasRoot(Dict)) {
        FTrailer = Dict;
        return;
      }
    }
    High = Low;
  }
}

std::string TYztRawAnalyser::TrailerDictAt(TStream& Input, int64_t Size, int64_t TrailerPos, bool SearchFar) {
  int64_t OpenPos = -1;
  const int64_t Reach = SearchFar ? Size : TrailerPos + kTrailerWindow;
  // Without SearchFar the loop body runs at most once, as one step of kSearchChunk already passes
  // Reach.
  for (int64_t From = TrailerPos + 1; From < Size - 1 && From < Reach && OpenPos < 0; From += kSearchChunk) {
    std::string Holder;
    const std::string_view Chunk = Input.ViewAt(From, SearchFar ? kSearchChunk + 1 : kTrailerWindow, Holder);
    const size_t Hit = Chunk.find("<<");
    if (Hit != std::string::npos && Hit < static_cast<size_t>(kSearchChunk)) OpenPos = From + static_cast<int64_t>(Hit);
  }
  if (OpenPos < 0) return {};

  std::string Holder;
  const std::string_view Text = Input.ViewAt(OpenPos, kTrailerWindow, Holder);
  size_t End = BalancedDictEnd(Text);
  // A dictionary that does not close within the window is cut after its first ">>", which may be
  // the end of a nested one. With no ">>" at all the result is empty.
  if (End == std::string::npos) {
    const size_t First = Text.find(">>");
    if (First == std::string::npos) return {};
    End = First + 2;
  }
  return std::string(Text.substr(0, End));
}

void TYztRawAnalyser::ScanStreams(TStream& Input, int64_t Size) {
  FCompressed.clear();
  // Headers that stand before a type name of interest, each once.
  std::vector<int32_t> Candidates;
  static const std::string kKeys[] = {"/ObjStm", "/XRef"};
  // One byte less than the longest key, "/ObjStm". Hits that start in the overlap are left to the
  // next chunk, so none is handled twice.
  constexpr int64_t kOverlap = 6;
  for (int64_t From = 0; From < Size; From += kSearchChunk) {
    std::string Holder;
    const std::string_view Chunk = Input.ViewAt(From, kSearchChunk + kOverlap, Holder);
    for (const std::string& Key : kKeys) {
      for (size_t Hit = Chunk.find(Key); Hit != std::string::npos && Hit < static_cast<size_t>(kSearchChunk);
           Hit = Chunk.find(Key, Hit + 1)) {
        const int64_t At = From + static_cast<int64_t>(Hit);
        // Picks the last header before the hit: with locations 100, 500 and 900, a hit at 620
        // finds 900 and steps back to index 1. A hit before the first header belongs to no object.
        // A hit merely nominates an object; ReadStreamObject checks its type.
        const auto It = std::lower_bound(FLocationList.begin(), FLocationList.end(), At);
        if (It == FLocationList.begin()) continue;
        Candidates.push_back(static_cast<int32_t>(It - FLocationList.begin()) - 1);
      }
    }
  }
  // Sorting restores file order, so that the last cross-reference stream read is the last in the
  // file. Removing duplicates keeps a stream with several hits from listing its objects twice.
  std::sort(Candidates.begin(), Candidates.end());
  Candidates.erase(std::unique(Candidates.begin(), Candidates.end()), Candidates.end());

  std::string LastXRefDict;
  std::string LastRootedXRefDict;
  for (const int32_t Header : Candidates) ReadStreamObject(Input, Size, Header, LastXRefDict, LastRootedXRefDict);
  // A dictionary with /Root is preferred to a later one without it. Neither displaces a trailer
  // found by keyword, even if that one lacks /Root.
  if (!LastRootedXRefDict.empty()) LastXRefDict = LastRootedXRefDict;
  if (FTrailer.empty() && !LastXRefDict.empty()) {
    FTrailer = LastXRefDict;
    FDebug += "Trailer taken from the last cross-reference stream\r\n";
  }
  if (!FCompressed.empty()) FDebug += IntToStrA(CompressedCount()) + " objects in object streams\r\n";
}

void TYztRawAnalyser::ReadStreamObject(TStream& Input, int64_t Size, int32_t Header, std::string& LastXRefDict,
                                       std::string& LastRootedXRefDict) {
  const size_t H = static_cast<size_t>(Header);
  const int64_t Location = FLocationList[H];
  std::string Holder;
  const std::string_view Window = Input.ViewAt(Location, kStreamDictWindow, Holder);
  // The window starts at the object number, so the first "obj" is the header's own.
  const size_t Obj = Window.find("obj");
  if (Obj == std::string::npos) return;
  size_t Open = Obj + 3;
  while (Open < Window.size() && IsBlankOrNul(Window[Open])) ++Open;
  if (Window.compare(Open, 2, "<<") != 0) return;
  const std::string_view DictText = Window.substr(Open);
  const size_t DictEnd = BalancedDictEnd(DictText);
  if (DictEnd == std::string::npos) return;

  TPDFStructure Arena;
  auto* Dict = As<TPDFDictionary>(Arena.Decode(DictText.substr(0, DictEnd)));
  if (Dict == nullptr) return;
  const std::string Type = Dict->DictType();
  if (Type == "XRef") {
    // Called in file order, so each later stream overwrites the earlier text. The raw text is
    // stored because the parsed dictionary goes with the arena.
    LastXRefDict = std::string(DictText.substr(0, DictEnd));
    if (Dict->FindValueByKeyName("Root", false) != nullptr) LastRootedXRefDict = LastXRefDict;
    return;
  }
  if (Type != "ObjStm") return;

  // The data: after "stream" and its line end, /Length bytes when that is a
  // number inside the file, else up to "endstream".
  size_t Kw = DictEnd;
  while (Kw < DictText.size() && IsBlankOrNul(DictText[Kw])) ++Kw;
  if (DictText.compare(Kw, 6, "stream") != 0) return;
  size_t DataAt = Kw + 6;
  if (DataAt < DictText.size() && DictText[DataAt] == '\r') ++DataAt;
  if (DataAt < DictText.size() && DictText[DataAt] == '\n') ++DataAt;
  // DataAt counts from the dictionary, not from the header. With Location 500, Open 7 and DataAt
  // 49, the data starts at 556.
  const int64_t DataPos = Location + static_cast<int64_t>(Open + DataAt);
  int64_t Length = -1;
  if (const auto* Len = As<TPDFNumeric>(Dict->FindValueByKeyName("Length", false))) {
    const double D = Len->AsDouble();
    // The range is tested on the double before the conversion. A /Length that is no direct number,
    // is negative or runs past the file leaves -1 and leads to the "endstream" search.
    if (D >= 0 && D <= static_cast<double>(Size - DataPos)) Length = Len->AsInt64();
  }
  if (Length < 0) {
    for (int64_t From = DataPos; From < Size && Length < 0; From += kSearchChunk) {
      // The 8 extra bytes are one less than "endstream" has, for a keyword on the chunk edge. A
      // length found this way includes any line end before the keyword.
      std::string ChunkHolder;
      const std::string_view Chunk = Input.ViewAt(From, kSearchChunk + 8, ChunkHolder);
      const size_t Hit = Chunk.find("endstream");
      if (Hit != std::string::npos) Length = From - DataPos + static_cast<int64_t>(Hit);
    }
    if (Length < 0) return;
  }
  std::string DataHolder;
  TPDFStream* Stream = Arena.NewStream(std::string(Input.ViewAt(DataPos, Length, DataHolder)), false);
  // The dictionary must be attached before decoding, as it names the stream's filters.
  Stream->SetDict(Dict);
  std::string Data;
  try {
    Data = Stream->GetDecodedStream();
  } catch (const std::exception&) {
    // A stream that fails to decode adds no objects, and the scan goes on with the next candidate.
    return;
  }

  // The stream's head: /N pairs of object number and offset.
  const int64_t Count = Dict->GetInt64For("N", 0);
  const int64_t First = Dict->GetInt64For("First", 0);
  if (Count <= 0 || First <= 0) return;
  // Cutting at /First keeps digits in the packed objects themselves from being read as pairs when
  // /N is too large.
  const std::string_view Head = std::string_view(Data).substr(0, static_cast<size_t>(std::min<int64_t>(First, static_cast<int64_t>(Data.size()))));
  size_t P = 0;
  auto NextNumber = [&Head, &P](int64_t& Value) {
    while (P < Head.size() && IsBlankOrNul(Head[P])) ++P;
    const size_t Start = P;
    while (P < Head.size() && IsDigit(Head[P])) ++P;
    // Ten digits always fit in 64 bits, but not in 32, hence the INT32_MAX test before the cast
    // below.
    if (P == Start || P - Start > 10) return false;
    Value = StrToInt64DefA(Head.substr(Start, P - Start), -1);
    return true;
  };
  const int32_t StreamNum = FObjNumList[H];
  for (int64_t I = 0; I < Count; ++I) {
    int64_t Num = 0;
    int64_t Offset = 0;
    // The offset is read just to step over it. With /N 2, /First 11 and the head "11 0 12 34 ",
    // object 11 gets index 0 and object 12 index 1. The first malformed pair ends the list, and
    // the pairs before it stay.
    if (!NextNumber(Num) || !NextNumber(Offset) || Num > INT32_MAX) break;
    FCompressed.push_back({static_cast<int32_t>(Num), StreamNum, static_cast<int32_t>(I)});
    FDebug += "Object " + IntToStrA(Num) + " found in object stream " + IntToStrA(StreamNum) + " at index " +
              IntToStrA(I) + "\r\n";
  }
}

int32_t TYztRawAnalyser::GetCompressedObjNum(int32_t Index) const {
  return Index >= 0 && Index < CompressedCount() ? FCompressed[static_cast<size_t>(Index)].ObjNum : 0;
}

int32_t TYztRawAnalyser::GetCompressedStreamNum(int32_t Index) const {
  return Index >= 0 && Index < CompressedCount() ? FCompressed[static_cast<size_t>(Index)].StreamNum : 0;
}

// An index out of range gives 0, which is also the true index of a stream's first object, so
// callers must keep below CompressedCount().
int32_t TYztRawAnalyser::GetCompressedIndex(int32_t Index) const {
  return Index >= 0 && Index < CompressedCount() ? FCompressed[static_cast<size_t>(Index)].Index : 0;
}

int32_t TYztRawAnalyser::GetObjNum(int32_t Index) const {
  return Index >= 0 && Index < FObjectCount ? FObjNumList[static_cast<size_t>(Index)] : 0;
}

// The 0 for an index out of range looks the same as a real generation 0.
int32_t TYztRawAnalyser::GetGenNum(int32_t Index) const {
  return Index >= 0 && Index < FObjectCount ? FGenNumList[static_cast<size_t>(Index)] : 0;
}

// Here 0 does mean "no such header": a header needs a blank before its number, so a real location
// is at least 1.
int64_t TYztRawAnalyser::GetLocation(int32_t Index) const {
  return Index >= 0 && Index < FObjectCount ? FLocationList[static_cast<size_t>(Index)] : 0;
}
