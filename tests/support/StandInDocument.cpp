/*
 * Keeps numbered PDF objects in a map and parses their text when a lookup first asks for them. The
 * structure's two handlers lead back here: resolving a reference runs Lookup, and registering a
 * new object runs NewIndObj, which numbers it and updates /Size in the trailer. Parsing a stream
 * may itself resolve a reference for its /Length, so Lookup can be entered again while ParseRecord
 * is still at work.
 */
#include "support/StandInDocument.h"

#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

StandInDocument::StandInDocument() : FStructure(std::make_unique<TPDFStructure>()) {
  FTrailer = FStructure->NewDictionary();
  // Both handlers hold this, so the document must stay at its address; the deleted copy operations
  // see to that.
  FStructure->OnIndObjLookup = [this](const void*, int32_t ObjNum, int32_t, TPDFObject*& Obj) {
    Obj = Lookup(ObjNum);
  };
  FStructure->OnNewIndObj = [this](const void*, int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj) {
    NewIndObj(ObjNum, GenNum, Obj);
  };
}

StandInDocument::~StandInDocument() = default;

void StandInDocument::SetObject(int32_t ObjNum, TPDFObject* Value) {
  TRecord& Record = FObjects[ObjNum];
  Record = TRecord{};
  Record.Value = Value;
  Record.Parsed = true;
  if (Value != nullptr) Value->Own(ObjNum, 0);
}

void StandInDocument::SetObjectText(int32_t ObjNum, const std::string& Text) {
  TRecord& Record = FObjects[ObjNum];
  Record = TRecord{};
  Record.Text = Text;
}

int32_t StandInDocument::AddObjectsFromFileText(const std::string& FileText) {
  auto IsDigit = [](char C) { return C >= '0' && C <= '9'; };
  auto IsBlank = [](char C) { return C == ' ' || C == '\r' || C == '\n' || C == '\t' || C == '\f' || C == 0; };
  int32_t Found = 0;
  // Walks backwards from each "obj" over blanks, generation, blanks and number. The "obj" inside
  // "endobj" drops out at the first step, because a letter stands before it.
  for (size_t Pos = FileText.find("obj"); Pos != std::string::npos; Pos = FileText.find("obj", Pos + 3)) {
    size_t Q = Pos;
    auto SkipBack = [&](auto Test) {
      const size_t From = Q;
      while (Q > 0 && Test(FileText[Q - 1])) --Q;
      return Q < From;
    };
    if (!SkipBack(IsBlank)) continue;
    if (!SkipBack(IsDigit)) continue;
    if (!SkipBack(IsBlank)) continue;
    const size_t NumEnd = Q;
    if (!SkipBack(IsDigit)) continue;
    if (Q > 0 && !IsBlank(FileText[Q - 1])) continue;
    // Nine digits at most keep the number within int32_t; ten could overflow it.
    if (NumEnd - Q > 9) continue;
    const auto ObjNum = static_cast<int32_t>(std::stol(FileText.substr(Q, NumEnd - Q)));
    const size_t End = FileText.find("endobj", Pos);
    const size_t Stop = End == std::string::npos ? FileText.size() : End;
    SetObjectText(ObjNum, FileText.substr(Pos + 3, Stop - Pos - 3));
    ++Found;
  }
  return Found;
}

TPDFObject* StandInDocument::Lookup(int32_t ObjNum) {
  ++FLookupCalls;
  auto It = FObjects.find(ObjNum);
  if (It == FObjects.end()) return nullptr;
  TRecord& Record = It->second;
  if (Record.Parsed) return Record.Value;
  // Answering nullptr here stops a /Length that refers to its own stream from recursing without
  // end.
  if (Record.Parsing) return nullptr;
  Record.Parsing = true;
  Record.Value = ParseRecord(ObjNum, Record);
  Record.Parsing = false;
  Record.Parsed = true;
  return Record.Value;
}

TPDFObject* StandInDocument::ParseRecord(int32_t ObjNum, TRecord& Record) {
  const std::string& Text = Record.Text;
  int32_t Length = 0;
  TPDFObject* Value = FStructure->DecodeWithLength(Text, Length, 1);
  auto* Dict = As<TPDFDictionary>(Value);
  const size_t Keyword = Text.find("stream", static_cast<size_t>(Length));
  if (Dict != nullptr && Keyword != std::string::npos) {
    size_t DataStart = Keyword + 6;
    if (DataStart < Text.size() && Text[DataStart] == '\r') ++DataStart;
    if (DataStart < Text.size() && Text[DataStart] == '\n') ++DataStart;
    // /Length may be a reference, also one back to this very object.
    int64_t DataLength = -1;
    if (const auto* Number = As<TPDFNumeric>(Dict->FindValueByKeyName("Length", true)))
      DataLength = Number->AsInteger();
    // A missing, negative or too large length gives way to the distance to "endstream", or to the
    // end of the text. Data measured that way keeps the line end before "endstream".
    if (DataLength < 0 || static_cast<size_t>(DataLength) > Text.size() - DataStart) {
      const size_t End = Text.find("endstream", DataStart);
      DataLength = static_cast<int64_t>((End == std::string::npos ? Text.size() : End) - DataStart);
    }
    TPDFStream* Stream = FStructure->NewStream(Text.substr(DataStart, static_cast<size_t>(DataLength)), false);
    Stream->Dictionary()->Assign(Dict);
    Stream->Dictionary()->Add("Length", FStructure->NewNumeric(static_cast<double>(DataLength)));
    Value = Stream;
  }
  Value->Own(ObjNum, 0);
  return Value;
}

void StandInDocument::NewIndObj(int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj) {
  // The map is ordered, so its last key is the highest number: with 1, 5 and 1000 present the new
  // object becomes 1001 and /Size 1002. Gaps are not filled.
  ObjNum = FObjects.empty() ? 1 : FObjects.rbegin()->first + 1;
  GenNum = 0;
  SetObject(ObjNum, Obj);
  auto* Size = As<TPDFNumeric>(FTrailer->FindValueByKeyName("Size", false));
  if (Size == nullptr) {
    Size = FStructure->NewNumeric(0);
    FTrailer->Add("Size", Size);
  }
  Size->SetTo(ObjNum + 1);
}
