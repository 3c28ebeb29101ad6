#include "document/TPDFIndObj.h"

#include <cmath>
#include <exception>

#include "document/TPDFDocument.h"
#include "document/TPDFKeywordIndex.h"
#include "document/TPDFObjectStream.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// How far the in-place header read looks: bytes skipped before a number,
// bytes of one number, white space before the keyword, bytes of the keyword.
constexpr int64_t kMaxSkip = 1024;
constexpr int64_t kMaxNumberRun = 1024;
constexpr int64_t kMaxKeyword = 16;

bool IsNumberByte(char C) { return (C >= '0' && C <= '9') || C == '.'; }
bool IsWhite(char C) { return C == 0 || C == 9 || C == 10 || C == 12 || C == 13 || C == 32; }
bool IsBlank(char C) { return C == 0 || C == 9 || C == 12 || C == 32; }

// A run of number bytes as a decimal integer; 0 when it is not one.
int32_t RunToInt(std::string_view Run) {
  if (Run.empty()) return 0;
  int64_t Value = 0;
  for (const char C : Run) {
    if (C < '0' || C > '9') return 0;
    Value = Value * 10 + (C - '0');
    if (Value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(Value);
}

// Length of the keyword at Text's start: "obj" directly followed by a
// delimiter counts as "obj", otherwise the keyword runs to white space.
size_t KeywordLength(std::string_view Text) {
  if (Text.substr(0, 3) == "obj" && Text.size() > 3) {
    const char C = Text[3];
    if (C == '(' || C == '[' || C == '/' || (C == '<' && Text.size() > 4 && Text[4] == '<')) return 3;
  }
  size_t N = 0;
  while (N < Text.size() && !IsWhite(Text[N])) ++N;
  return N;
}

struct THeader {
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  bool IsObj = false;
  // The first byte after the keyword and the white space behind it.
  int64_t Rest = 0;
  bool Matches(int32_t O, int32_t G) const { return IsObj && ObjNum == O && GenNum == G; }
};

// The header taken from the front of a copied text.
THeader TakeHeader(std::string_view T) {
  THeader H;
  size_t P = 0;
  auto StripNonNumber = [&] {
    while (P + 1 < T.size() && !IsNumberByte(T[P])) ++P;
  };
  auto TakeNumber = [&] {
    const size_t S = P;
    while (P < T.size() && IsNumberByte(T[P])) ++P;
    return RunToInt(T.substr(S, P - S));
  };
  StripNonNumber();
  H.ObjNum = TakeNumber();
  StripNonNumber();
  H.GenNum = TakeNumber();
  while (P < T.size() && IsWhite(T[P])) ++P;
  const size_t Len = KeywordLength(T.substr(P));
  H.IsObj = T.substr(P, Len) == "obj";
  P += Len;
  while (P < T.size() && IsWhite(T[P])) ++P;
  H.Rest = static_cast<int64_t>(P);
  return H;
}

// The header read in place from Start; false when a bound was hit.
bool ReadHeader(std::string_view Src, int64_t Start, THeader& H) {
  const int64_t Size = static_cast<int64_t>(Src.size());
  if (Start < 0 || Start >= Size) return false;
  int64_t P = Start;
  auto SkipNonNumber = [&] {
    const int64_t Limit = P + kMaxSkip;
    while (P < Size && !IsNumberByte(Src[static_cast<size_t>(P)])) {
      if (P >= Limit) return false;
      ++P;
    }
    return true;
  };
  auto ReadNumber = [&](int32_t& Value) {
    const int64_t S = P;
    while (P < Size && IsNumberByte(Src[static_cast<size_t>(P)])) {
      if (P - S >= kMaxNumberRun) return false;
      ++P;
    }
    Value = P >= Size ? 0 : RunToInt(Src.substr(static_cast<size_t>(S), static_cast<size_t>(P - S)));
    return true;
  };
  if (!SkipNonNumber() || !ReadNumber(H.ObjNum) || !SkipNonNumber() || !ReadNumber(H.GenNum)) return false;
  const int64_t WhiteLimit = P + kMaxSkip;
  while (P < Size && IsWhite(Src[static_cast<size_t>(P)])) {
    if (P >= WhiteLimit) return false;
    ++P;
  }
  const size_t Len = KeywordLength(Src.substr(static_cast<size_t>(P), kMaxKeyword + 1));
  if (static_cast<int64_t>(Len) > kMaxKeyword) return false;
  H.IsObj = Src.substr(static_cast<size_t>(P), Len) == "obj";
  P += static_cast<int64_t>(Len);
  if (H.IsObj) {
    while (P < Size && IsWhite(Src[static_cast<size_t>(P)])) ++P;
  }
  H.Rest = P;
  return true;
}

// /Length of Dict as a whole number: false when it is not a number; Valid
// false when the number cannot be a length in Text (negative, or past Hi).
bool StreamLength(TPDFDocument& Doc, const TPDFDictionary* Dict, int64_t Start, int64_t Hi, int64_t& Length,
                  bool& Valid) {
  TPDFObject* Value = Dict->FindValueByKeyName("Length", false);
  if (const TPDFIndRef* Ref = As<TPDFIndRef>(Value)) Value = Doc.NestedObject(Ref->ObjNum);
  const TPDFNumeric* Number = As<TPDFNumeric>(Value);
  if (Number == nullptr) return false;
  const double D = std::nearbyint(Number->AsDouble());
  Valid = std::isfinite(D) && D >= 0 && D <= static_cast<double>(Hi - Start);
  Length = Valid ? static_cast<int64_t>(D) : 0;
  return true;
}

// The forward scan for "endstream" from the data start, giving up at
// "endobj"; the data ends before the line end in front of it.
TPDFStreamDataPlace ScanForEndStream(std::string_view Text, TPDFKeywordIndex& Keywords, int64_t Start, int64_t Hi) {
  TPDFStreamDataPlace Place;
  const int64_t End = Keywords.Find(kwEndStream, Start, Hi);
  if (End < 0) return Place;
  const int64_t EndObj = Keywords.Find(kwEndObj, Start, End);
  if (EndObj >= 0) return Place;
  int64_t Q = End - 1;
  while (Q >= Start && IsBlank(Text[static_cast<size_t>(Q)])) --Q;
  // CR LF, LF or a lone CR: each is a line end.
  if (Q >= Start && Text[static_cast<size_t>(Q)] == '\n') {
    --Q;
    if (Q >= Start && Text[static_cast<size_t>(Q)] == '\r') --Q;
  } else if (Q >= Start && Text[static_cast<size_t>(Q)] == '\r') {
    --Q;
  }
  Place.Found = true;
  Place.Start = Start;
  Place.Length = Q - Start + 1;
  return Place;
}

bool HasAt(std::string_view Text, int64_t Pos, int64_t Hi, std::string_view Word) {
  return Pos >= 0 && Pos + static_cast<int64_t>(Word.size()) <= Hi &&
         Text.substr(static_cast<size_t>(Pos), Word.size()) == Word;
}

// The first "stream" after the dictionary, -1 when an "endobj" comes first
// or there is none. Most objects settle it with what directly follows the
// dictionary past white space, where neither word can hide an earlier one;
// only the rest scan, so a dictionary that is not a stream costs no search
// through the text behind it.
int64_t FindStreamWord(std::string_view Text, TPDFKeywordIndex& Keywords, int64_t DictEnd, int64_t Hi) {
  if (DictEnd >= 0) {
    int64_t P = DictEnd;
    while (P < Hi && IsWhite(Text[static_cast<size_t>(P)])) ++P;
    if (HasAt(Text, P, Hi, "endobj")) return -1;
    if (HasAt(Text, P, Hi, "stream")) return P;
  }
  const int64_t Word = Keywords.Find(kwStream, DictEnd, Hi);
  if (Word < 0 || Keywords.Find(kwEndObj, DictEnd, Word + 6) >= 0) return -1;
  return Word;
}

// Steps shared by both scans: finds "stream" after the dictionary and the
// line end behind it. Answers the data start, -1 when there is no stream.
int64_t FindDataStart(std::string_view Text, TPDFKeywordIndex& Keywords, int64_t DictEnd, int64_t Hi) {
  if (Hi - DictEnd <= 13) return -1;
  const int64_t Word = FindStreamWord(Text, Keywords, DictEnd, Hi);
  if (Word < 0) return -1;
  int64_t P = Word + 6;
  while (P < Hi && IsBlank(Text[static_cast<size_t>(P)])) ++P;
  if (P >= Hi) return -1;
  if (Text[static_cast<size_t>(P)] == '\r') {
    ++P;
    if (P < Hi && Text[static_cast<size_t>(P)] == '\n') ++P;
    return P;
  }
  if (Text[static_cast<size_t>(P)] == '\n') return P + 1;
  return -1;
}

// Parses of other objects that this parse needs count one level deeper.
class TNestedParse {
public:
  explicit TNestedParse(int32_t& Depth) : FDepth(Depth) { ++FDepth; }
  ~TNestedParse() { --FDepth; }
  TNestedParse(const TNestedParse&) = delete;
  TNestedParse& operator=(const TNestedParse&) = delete;

private:
  int32_t& FDepth;
};

}  // namespace

TPDFIndObj::TPDFIndObj(TPDFDocument* AParent) : FParent(AParent) {}

void* TPDFIndObj::operator new(std::size_t, TPDFDocument* Owner) { return Owner->FRecordPool.Take(); }

void TPDFIndObj::operator delete(void* Slot, TPDFDocument* Owner) { Owner->FRecordPool.Give(Slot); }

void TPDFIndObj::operator delete(TPDFIndObj* Rec, std::destroying_delete_t) {
  TPDFDocument* Owner = Rec->FParent;
  Rec->~TPDFIndObj();
  Owner->FRecordPool.Give(Rec);
}

TPDFObject* TPDFIndObj::GetObj() {
  if (!FDecoded) DecodeFromSource();
  if (FObj != nullptr && !FDecrypted) Decrypt();
  return FObj;
}

std::string TPDFIndObj::Output() {
  if (!FDecoded) DecodeFromSource();
  std::string Text = FObj != nullptr ? FObj->Output() : std::string();
  std::string Result = std::to_string(FObjNum) + " " + std::to_string(FGenNum) + " obj\n" + Text;
  if (Text.empty() || Text.back() != '\n') Result += '\n';
  return Result + "endobj\n";
}

std::string TPDFIndObj::Source() {
  // The spool of recoded objects is not kept in a file here: recoded text
  // always stays in FNewSource.
  if (FRecoded) return FNewSource;
  return FParent->ExtractObjectSource(*this);
}

void TPDFIndObj::Recode() {
  if (!FDecoded) DecodeFromSource();
  FDecoded = false;
  FRecoded = true;
  const std::string Header = std::to_string(FObjNum) + " " + std::to_string(FGenNum) + " obj\n";
  try {
    FNewSource = Header + (FObj != nullptr ? FObj->Output() : std::string("null"));
  } catch (const std::exception&) {
    try {
      FNewSource = FObj != nullptr ? FObj->Output() : std::string();
    } catch (const std::exception&) {
      FNewSource.clear();
    }
  }
  if (As<TPDFDictionary>(FObj) == nullptr) FNewSource += '\n';
  FNewSource += "endobj\n";
  if (FObj != nullptr) FObj->Purge();
  FObj = nullptr;
}

void TPDFIndObj::Decrypt() {
  if (FObj == nullptr || FDecrypted || !FParent->CanDecrypt()) return;
  FDecrypted = true;
  const std::string Key = FParent->ObjectKey(FObjNum, FGenNum);
  if (!Key.empty()) FParent->DecryptObjectTree(Key, FObj);
}

bool TPDFIndObj::HasChanged() const { return FObj != nullptr && FObj->HasChanged(); }

void TPDFIndObj::TakeResult(TPDFObject* Result, int32_t ObjNum, int32_t GenNum) {
  Result->Own(ObjNum, GenNum);
  FObj = Result;
}

void TPDFIndObj::Forget() {
  FObj = nullptr;
  FDecoded = false;
  FDecrypted = false;
}

void TPDFIndObj::DecodeFromSource() {
  if (FDecodeMode >= 2) {
    DecodeInPlace();
    return;
  }
  FParent->NoteRecordDecode(this);
  FDecoded = true;
  if (FObj != nullptr) FObj->Purge();
  FObj = nullptr;
  if (FCompact) FDecrypted = true;
  TPDFStructure& Arena = *FParent->Structure();
  std::string T = Source();
  THeader H = TakeHeader(T);
  // An offset one byte too far cuts the first digit off the object number.
  const std::string Digits = std::to_string(FObjNum);
  if (!H.Matches(FObjNum, FGenNum) && H.IsObj && H.GenNum == FGenNum && !FCompact && !FRecoded &&
      H.ObjNum == RunToInt(std::string_view(Digits).substr(1))) {
    --FPosition;
    T = Source();
    H = TakeHeader(T);
    if (!H.Matches(FObjNum, FGenNum)) {
      ++FPosition;
      H = THeader();
    }
  }
  if (!H.Matches(FObjNum, FGenNum)) {
    FDecodeError = true;
    TakeResult(Arena.NewNull(), H.ObjNum, H.GenNum);
    return;
  }
  FDecodeError = false;
  TakeResult(ParseBody(T, H.Rest), H.ObjNum, H.GenNum);
}

void TPDFIndObj::DecodeInPlace() {
  FParent->NoteRecordDecode(this);
  FDecoded = true;
  TPDFStructure& Arena = *FParent->Structure();
  std::string T;
  int64_t Start = FParent->ObjectPosition(*this);
  std::string_view Member;
  TPDFObjectStream* Stream = nullptr;
  bool MemberUsable = false;
  if (FCompact && !FRecoded) {
    MemberUsable = FParent->MemberText(*this, Member, Stream);
  } else if (FRecoded || Start == 0) {
    T = Source();
    Start = 0;
  }
  if (FObj != nullptr) FObj->Purge();
  FObj = nullptr;
  if (FCompact) FDecrypted = true;

  if (FCompact && !FRecoded) {
    // The member's header is made from the record's own numbers, so it
    // always matches; an unusable member reads as null without an error.
    FDecodeError = false;
    if (!MemberUsable) {
      TakeResult(Arena.NewNull(), FObjNum, FGenNum);
      return;
    }
    const std::string_view Base(Stream->DecodedStream);
    const int64_t Lo = Member.data() - Base.data();
    const int64_t Hi = Lo + static_cast<int64_t>(Member.size());
    int32_t Length = 0;
    const auto Skipped = FParent->SkippedKeysFor(this);
    TPDFObject* Result = Arena.DecodeWithLength(Member, Length, 1, Skipped);
    if (TPDFDictionary* Dict = As<TPDFDictionary>(Result)) {
      const TPDFStreamDataPlace Place =
          FDecodeMode == 2 ? LocateStreamData(*FParent, Base.substr(0, static_cast<size_t>(Hi)), Stream->Keywords,
                                              Dict, Lo + Length)
                           : LocateStreamDataClassic(*FParent, Member, Dict, Length);
      // A stream keeps its whole dictionary.
      if (Place.Found && !Skipped.empty()) Dict = As<TPDFDictionary>(Arena.DecodeWithLength(Member, Length, 1));
      if (Place.Found) {
        const std::string_view From = FDecodeMode == 2 ? Base : Member;
        TPDFStream* S = Arena.NewStreamWithDict(std::string(), Arena.NewDictionary());
        S->Dictionary()->Assign(Dict);
        S->SetStream(std::string(From.substr(static_cast<size_t>(Place.Start), static_cast<size_t>(Place.Length))));
        Result = S;
      }
    }
    TakeResult(Result, FObjNum, FGenNum);
    return;
  }

  THeader H;
  bool Matched = false;
  int64_t Cursor = 0;
  if (!T.empty()) {
    H = TakeHeader(T);
    Matched = H.Matches(FObjNum, FGenNum);
    Cursor = H.Rest;
  } else if (Start > 0) {
    const std::string_view Src(FParent->Source());
    Matched = ReadHeader(Src, Start > 0 ? Start - 1 : 0, H) && H.Matches(FObjNum, FGenNum);
    for (int64_t S = Start - 7; !Matched && S <= Start + 4; ++S) {
      THeader Try;
      if (ReadHeader(Src, S < 0 ? 0 : S, Try)) {
        H = Try;
        Matched = H.Matches(FObjNum, FGenNum);
      }
    }
    Cursor = H.Rest;
  }
  if (!Matched) {
    FDecodeError = true;
    TakeResult(Arena.NewNull(), H.ObjNum, H.GenNum);
    return;
  }
  FDecodeError = false;
  TakeResult(ParseBody(T, Cursor), H.ObjNum, H.GenNum);
}

TPDFObject* TPDFIndObj::ParseBody(const std::string& Text, int64_t Cursor) {
  TPDFStructure& Arena = *FParent->Structure();
  const bool InPlace = Text.empty();
  const std::string_view Src = InPlace ? std::string_view(FParent->Source()) : std::string_view(Text);
  if (Cursor < 0 || Cursor > static_cast<int64_t>(Src.size())) return Arena.NewNull();
  const std::string_view Rest = Src.substr(static_cast<size_t>(Cursor));
  int32_t Length = 0;
  const auto Skipped = FParent->SkippedKeysFor(this);
  TPDFObject* Result = Arena.DecodeWithLength(Rest, Length, 1, Skipped);
  if (InPlace) FLength = Length;
  TPDFDictionary* Dict = As<TPDFDictionary>(Result);
  if (Dict == nullptr) return Result;
  TPDFStreamDataPlace Place;
  std::string_view From = Src;
  if (InPlace) {
    if (FDecodeMode == 3) return Result;
    Place = LocateStreamData(*FParent, Src, FParent->SourceKeywords(), Dict, Cursor + Length);
  } else if (FDecodeMode == 2) {
    TPDFKeywordIndex Keywords;
    Keywords.Reset(Src);
    Place = LocateStreamData(*FParent, Src, Keywords, Dict, Cursor + Length);
  } else {
    Place = LocateStreamDataClassic(*FParent, Rest, Dict, Length);
    From = Rest;
  }
  if (!Place.Found) return Result;
  // A stream keeps its whole dictionary.
  if (!Skipped.empty()) Dict = As<TPDFDictionary>(Arena.DecodeWithLength(Rest, Length, 1));
  TPDFStream* S = Arena.NewStreamWithDict(std::string(), Arena.NewDictionary());
  S->Dictionary()->Assign(Dict);
  S->SetStream(std::string(From.substr(static_cast<size_t>(Place.Start), static_cast<size_t>(Place.Length))));
  return S;
}

TPDFStreamDataPlace TPDFIndObj::LocateStreamData(TPDFDocument& Doc, std::string_view Text, TPDFKeywordIndex& Keywords,
                                                 const TPDFDictionary* Dict, int64_t DictEnd) {
  TPDFStreamDataPlace Place;
  const int64_t Hi = static_cast<int64_t>(Text.size());
  const int64_t Start = FindDataStart(Text, Keywords, DictEnd, Hi);
  if (Start < 0) return Place;
  int64_t Length = 0;
  bool Valid = false;
  if (!StreamLength(Doc, Dict, Start, Hi, Length, Valid)) return Place;
  if (Valid) {
    int64_t P = Start + Length;
    if (P < Hi && Text[static_cast<size_t>(P)] == '\n') {
      ++P;
    } else if (P < Hi && Text[static_cast<size_t>(P)] == '\r') {
      ++P;
      if (P < Hi && Text[static_cast<size_t>(P)] == '\n') ++P;
    }
    for (int32_t I = 0; I < 50 && P < Hi && IsBlank(Text[static_cast<size_t>(P)]); ++I) ++P;
    if (HasAt(Text, P, Hi, "endstream")) {
      Place.Found = true;
      Place.Start = Start;
      Place.Length = Length;
      return Place;
    }
  }
  return ScanForEndStream(Text, Keywords, Start, Hi);
}

TPDFStreamDataPlace TPDFIndObj::LocateStreamDataClassic(TPDFDocument& Doc, std::string_view Text,
                                                        const TPDFDictionary* Dict, int64_t DictEnd) {
  TPDFStreamDataPlace Place;
  TPDFKeywordIndex Keywords;
  Keywords.Reset(Text);
  const int64_t Hi = static_cast<int64_t>(Text.size());
  const int64_t Start = FindDataStart(Text, Keywords, DictEnd, Hi);
  if (Start < 0) return Place;
  int64_t Length = 0;
  bool Valid = false;
  if (!StreamLength(Doc, Dict, Start, Hi, Length, Valid)) return Place;
  if (!Valid) return ScanForEndStream(Text, Keywords, Start, Hi);
  int64_t E = Start + Length;
  if (E < Hi && IsBlank(Text[static_cast<size_t>(E)])) ++E;
  if (E < Hi && Text[static_cast<size_t>(E)] == 'n') --E;
  if (E < Hi && Text[static_cast<size_t>(E)] == '\r') ++E;
  if (E < Hi && Text[static_cast<size_t>(E)] == '\n') ++E;
  int64_t F = 0;
  const int64_t Next = Keywords.Find(kwEndStream, E, Hi);
  if (Next >= 0) {
    F = Next - E + 1;
  } else {
    for (int32_t I = 0; I < 20 && E > Start; ++I) {
      --E;
      if (HasAt(Text, E, Hi, "endstream")) {
        F = 1;
        break;
      }
    }
  }
  Place.Found = true;
  Place.Start = Start;
  if (F == 1) {
    Place.Length = Length;
  } else if (F >= 2) {
    Place.Length = Length + F - 1;
  } else {
    const int64_t Before = Keywords.Find(kwEndStream, Start, E);
    Place.Length = Before >= 0 ? Before - Start : 0;
  }
  if (Place.Start + Place.Length > Hi) Place.Length = Hi - Place.Start;
  return Place;
}
