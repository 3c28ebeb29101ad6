#include "document/TPDFDocument.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>

#include "document/TPDFImage.h"
#include "document/TPDFIndObj.h"
#include "document/TPDFObjectStream.h"
#include "document/TPDFFont.h"
#include "document/TPDFPageTree.h"
#include "document/TPDFToUnicodeCache.h"
#include "document/TPDFSourceStream.h"
#include "interactive/TPDFForm.h"
#include "document/TVelmoraPDFLibraryXMP.h"
#include "platform/EEngineError.h"
#include "platform/LockedFile.h"
#include "platform/WideFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/xref/TPDFXRefReader.h"
#include "syntax/xref/TYztRawAnalyser.h"

namespace {

// A number read from the file as a whole non-negative count; Default when
// it is not a number or is negative.
int64_t CountOf(const TPDFObject* Value, int64_t Default) {
  const TPDFNumeric* Number = As<TPDFNumeric>(Value);
  if (Number == nullptr) return Default;
  const double D = Number->AsDouble();
  if (!(D >= 0) || D > 9.0e18) return Default;
  return static_cast<int64_t>(D + 0.5);
}

}  // namespace

// ---- Construction and state --------------------------------------------------

TPDFDocument::TPDFDocument() : FRecordPool(sizeof(TPDFIndObj), alignof(TPDFIndObj)) {
  InitDocument();
  ClearDocument();
}

TPDFDocument::~TPDFDocument() = default;

void TPDFDocument::InitDocument() {
  FChanged = false;
  FUserModDate = false;
  FUseUnsafeLayers = false;
  FRepaired = false;
  FSourceBytes = TByteBuffer();
  FSource = std::string_view();
  SourceChanged();
  FStructure = std::make_unique<TPDFStructure>();
  FStructure->ScratchClient = this;
  FStructure->OnIndObjLookup = [this](const void*, int32_t ObjNum, int32_t GenNum, TPDFObject*& Obj) {
    LookupIndObj(ObjNum, GenNum, Obj);
  };
  FStructure->OnNewIndObj = [this](const void*, int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj) {
    RegisterNewIndObj(ObjNum, GenNum, Obj);
  };
  FIndObjList.clear();
  FIndObjIndex.clear();
  FIndObjKey.clear();
  FXRefObjLoaded.Clear();
  FScale = 1.0;
  FOrigin = 0;
  FCompressImages = 0;
  FCompressFonts = 0;
  FUseExistingFonts = 0;
  FXRefTable.clear();
}

void TPDFDocument::ClearDocument() {
  // Fonts point into the arena that is about to be cleared.
  FFonts.clear();
  FToUnicodeCache.reset();
  FHTMLFont.fill(nullptr);
  FHasDefaultHTMLFonts = false;
  FObjectStreams.clear();
  FObjectStreamBytes = 0;
  NoteRecordEdit();
  FStructure->Clear();
  FTrailer = FStructure->NewDictionary();
  FIndObjList.clear();
  FIndObjIndex.clear();
  FIndObjKey.clear();
  FSourceBytes = TByteBuffer();
  FSource = std::string_view();
  SourceChanged();
  BindPageTree(nullptr);
  FPDFAModePossible = true;
  ClearSecurityState();
}

void TPDFDocument::SetUseUnsafeLayers(bool Value) {
  FUseUnsafeLayers = Value;
  if (FPageTree != nullptr) FPageTree->SetUseUnsafeLayers(Value);
}

void TPDFDocument::BindPageTree(TPDFDictionary* PagesNode) {
  FPageTree.reset();
  FPageTree = std::make_unique<TPDFPageTree>(PagesNode, &FFonts);
  FPageTree->SetUseUnsafeLayers(FUseUnsafeLayers);
  FPageTree->OnFindPage = [this](TPDFIndRef* PageRef) { return FindPage(PageRef); };
  if (PagesNode == nullptr) return;
  FPageTree->OnDecrypt = [this](int32_t ObjNum, int32_t GenNum) { DecryptObjectByNumber(ObjNum, GenNum); };
  FPageTree->OnDeleteObj = [this](int32_t ObjNum, int32_t GenNum) { DeleteIndObj(ObjNum, GenNum); };
  FPageTree->SetPage(1);
}

void TPDFDocument::SourceChanged() { FSourceKeywords.Reset(FSource); }

// ---- Indirect objects and the object index -------------------------------------

TPDFIndObj* TPDFDocument::FindObj(int32_t ObjNum, int32_t) const {
  if (FIndObjIndex.empty()) return nullptr;
  // Most files number their objects without gaps: the number's own place is
  // tried first, and is the answer when it holds the first record of that
  // number.
  const int64_t Guess = static_cast<int64_t>(ObjNum) - FIndObjIndex.front();
  if (Guess >= 0 && Guess < static_cast<int64_t>(FIndObjIndex.size())) {
    const size_t At = static_cast<size_t>(Guess);
    if (FIndObjIndex[At] == ObjNum && (At == 0 || FIndObjIndex[At - 1] != ObjNum))
      return FIndObjList[static_cast<size_t>(FIndObjKey[At])].get();
  }
  const auto It = std::lower_bound(FIndObjIndex.begin(), FIndObjIndex.end(), ObjNum);
  if (It == FIndObjIndex.end() || *It != ObjNum) return nullptr;
  return FIndObjList[static_cast<size_t>(FIndObjKey[static_cast<size_t>(It - FIndObjIndex.begin())])].get();
}

TPDFIndObj* TPDFDocument::IndObj(int32_t Index) const {
  if (Index < 0 || Index >= GetObjCount()) return nullptr;
  return FIndObjList[static_cast<size_t>(Index)].get();
}

void TPDFDocument::BuildIndObjIndex() {
  const size_t Count = FIndObjList.size();
  THugeVector<std::pair<int32_t, int32_t>> Pairs(Count);
  for (size_t I = 0; I < Count; ++I) Pairs[I] = {FIndObjList[I]->FObjNum, static_cast<int32_t>(I)};
  // Of equal numbers the later record (the newer definition) comes first,
  // so that a lookup finds it. A file written in number order is in order
  // already.
  const auto Before = [](const auto& A, const auto& B) {
    return A.first != B.first ? A.first < B.first : A.second > B.second;
  };
  if (!std::is_sorted(Pairs.begin(), Pairs.end(), Before)) std::sort(Pairs.begin(), Pairs.end(), Before);
  FIndObjIndex.resize(Count);
  FIndObjKey.resize(Count);
  for (size_t I = 0; I < Count; ++I) {
    FIndObjIndex[I] = Pairs[I].first;
    FIndObjKey[I] = Pairs[I].second;
  }
}

void TPDFDocument::BuildIndObjList() {
  NoteRecordEdit();
  struct TKey {
    int64_t Offset;
    int32_t Entry;  // index into the table, -1 for a section position
    int32_t ObjNum;
  };
  THugeVector<TKey> Keys;
  Keys.reserve(FXRefPosList.size() + FXRefTable.size());
  for (const int64_t Pos : FXRefPosList) Keys.push_back({Pos, -1, 0});
  for (size_t I = 0; I < FXRefTable.size(); ++I)
    if (FXRefTable[I].InUse) Keys.push_back({FXRefTable[I].ObjPos, static_cast<int32_t>(I), FXRefTable[I].ObjNum});
  // Numbers, not texts: offsets past 2 GiB sort right. Objects sharing an
  // offset come in ascending object-number order.
  const auto Before = [](const TKey& A, const TKey& B) {
    if (A.Offset != B.Offset) return A.Offset < B.Offset;
    if ((A.Entry < 0) != (B.Entry < 0)) return A.Entry < 0;
    if (A.ObjNum != B.ObjNum) return A.ObjNum < B.ObjNum;
    return A.Entry < B.Entry;
  };
  // The few section positions go in among the entries, which a file
  // written front to back lists in order already.
  const auto Entries = Keys.begin() + static_cast<std::ptrdiff_t>(FXRefPosList.size());
  std::sort(Keys.begin(), Entries, Before);
  if (!std::is_sorted(Entries, Keys.end(), Before)) std::sort(Entries, Keys.end(), Before);
  std::inplace_merge(Keys.begin(), Entries, Keys.end(), Before);
  FIndObjList.clear();
  FIndObjList.reserve(FXRefTable.size());
  const int64_t SourceSize = static_cast<int64_t>(FSource.size());
  size_t NextDifferent = 0;
  for (size_t K = 0; K < Keys.size(); ++K) {
    if (Keys[K].Entry < 0) continue;
    const TPDFXRefEntry& Entry = FXRefTable[static_cast<size_t>(Keys[K].Entry)];
    if (Entry.GenNum < 0) continue;
    // The text runs to the next key with a different offset.
    if (NextDifferent <= K) NextDifferent = K + 1;
    while (NextDifferent < Keys.size() && Keys[NextDifferent].Offset == Keys[K].Offset) ++NextDifferent;
    const int64_t Next = NextDifferent < Keys.size() ? Keys[NextDifferent].Offset : SourceSize;
    std::unique_ptr<TPDFIndObj> Rec(new (this) TPDFIndObj(this));
    Rec->FDecodeMode = FDecodeMode;
    Rec->FPosition = Entry.ObjPos;
    Rec->FLength = std::max<int64_t>(Next - Entry.ObjPos, 0);
    Rec->FObjNum = Entry.ObjNum;
    Rec->FGenNum = Entry.GenNum;
    Rec->FCompact = Entry.Compact;
    Rec->FObjStrNum = Entry.ObjStrNum;
    Rec->FObjStrIndex = Entry.ObjStrIndex;
    FIndObjList.push_back(std::move(Rec));
  }
  BuildIndObjIndex();
}

void TPDFDocument::LookupIndObj(int32_t ObjNum, int32_t, TPDFObject*& Obj) {
  TPDFIndObj* Rec = FindObj(ObjNum);
  Obj = Rec != nullptr ? Rec->GetObj() : nullptr;
}

TPDFObject* TPDFDocument::SkimObj(int32_t ObjNum, std::span<const std::string_view> Keys) {
  TPDFIndObj* Rec = FindObj(ObjNum);
  if (Rec == nullptr) return nullptr;
  // Only this record's own parse skims: an object stream or a /Length it
  // needs first is parsed whole.
  struct TSkim {
    TPDFDocument& Doc;
    TSkim(TPDFDocument& D, const TPDFIndObj* R, std::span<const std::string_view> K) : Doc(D) {
      Doc.FSkimmed = R;
      Doc.FSkimKeys = K;
    }
    ~TSkim() {
      Doc.FSkimmed = nullptr;
      Doc.FSkimKeys = {};
    }
  } Skim(*this, Rec, Keys);
  return Rec->GetObj();
}

void TPDFDocument::RegisterNewIndObj(int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj) {
  TPDFIndObj* Rec = AddIndObj(Obj, true);
  ObjNum = Rec->FObjNum;
  GenNum = Rec->FGenNum;
}

TPDFObject* TPDFDocument::NestedObject(int32_t ObjNum) {
  TPDFIndObj* Rec = FindObj(ObjNum);
  if (Rec == nullptr) return nullptr;
  if (Rec->FDecoded) return Rec->GetObj();
  if (FParseDepth >= kMaxNestedParse) return nullptr;
  ++FParseDepth;
  TPDFObject* Result = nullptr;
  try {
    Result = Rec->GetObj();
  } catch (...) {
    --FParseDepth;
    throw;
  }
  --FParseDepth;
  return Result;
}

void TPDFDocument::ReplaceObj(int32_t ObjNum, int32_t GenNum, TPDFObject* NewObject) {
  TPDFIndObj* Rec = FindObj(ObjNum, GenNum);
  if (Rec == nullptr) return;
  NoteRecordEdit();
  Rec->FObj = NewObject;
  Rec->FDecoded = true;
  Rec->FCompact = false;
}

void TPDFDocument::CheckObjects() {
  for (size_t I = 0; I < FIndObjList.size(); ++I)
    if (!FIndObjList[I]->FDecoded) FIndObjList[I]->GetObj();
}

bool TPDFDocument::GetObjectDecodeError(int32_t ObjNum) {
  TPDFIndObj* Rec = FindObj(ObjNum);
  if (Rec == nullptr) return false;
  if (!Rec->FDecoded) Rec->DecodeFromSource();
  return Rec->FDecodeError;
}

std::string TPDFDocument::GetObjectSource(int32_t ObjNum) {
  TPDFIndObj* Rec = FindObj(ObjNum);
  if (Rec == nullptr) return std::string();
  TPDFObject* Obj = Rec->GetObj();
  return Obj != nullptr ? Obj->Output() : std::string();
}

void TPDFDocument::SetObjectSource(int32_t ObjNum, const std::string& NewObjectSource) {
  if (FindObj(ObjNum) == nullptr) return;
  int32_t Length = 0;
  TPDFObject* Result = FStructure->DecodeWithLength(NewObjectSource, Length, 1);
  if (TPDFDictionary* Dict = As<TPDFDictionary>(Result)) {
    const TPDFStreamDataPlace Place = TPDFIndObj::LocateStreamDataClassic(*this, NewObjectSource, Dict, Length);
    if (Place.Found) {
      TPDFStream* S = FStructure->NewStreamWithDict(std::string(), FStructure->NewDictionary());
      S->Dictionary()->Assign(Dict);
      S->SetStream(NewObjectSource.substr(static_cast<size_t>(Place.Start), static_cast<size_t>(Place.Length)));
      Result = S;
    }
  }
  if (As<TPDFNull>(Result) == nullptr) ReplaceObj(ObjNum, 0, Result);
}

std::string TPDFDocument::IndObjects() const {
  std::string Result;
  for (const auto& Rec : FIndObjList)
    Result += std::to_string(Rec->FObjNum) + " " + std::to_string(Rec->FGenNum) + " obj\r\n";
  return Result;
}

std::u16string TPDFDocument::IndObjSummary() const {
  std::string Result;
  for (const auto& Rec : FIndObjList) {
    Result += std::to_string(Rec->FObjNum) + " ";
    Result += Rec->FDecoded ? "Decoded " : "------- ";
    Result += Rec->FDecrypted ? "Decrypted " : "--------  ";
    Result += Rec->FRecoded ? "Recoded " : "------- ";
    if (Rec->FDecoded || Rec->FRecoded) {
      const std::string Out = Rec->Output();
      const size_t Obj = Out.find("obj");
      std::string Summary = Obj == std::string::npos ? std::string() : Out.substr(std::min(Out.size(), Obj + 4));
      std::replace(Summary.begin(), Summary.end(), '\n', ' ');
      const size_t Nul = Summary.find('\0');
      if (Nul != std::string::npos) Summary.resize(Nul);
      if (Summary.size() > 80) Summary.resize(80);
      Result += Summary;
    }
    Result += "\r\n";
  }
  return Latin1ToWideString(Result);
}

int64_t TPDFDocument::ObjectPosition(const TPDFIndObj& IndObj) const {
  if (IndObj.FCompact || IndObj.FPosition <= 0) return 0;
  return IndObj.FPosition;
}

std::string TPDFDocument::ExtractObjectSource(TPDFIndObj& IndObj) {
  if (!IndObj.FCompact) {
    const int64_t Size = static_cast<int64_t>(FSource.size());
    if (IndObj.FPosition <= 0 || IndObj.FPosition >= Size || IndObj.FLength <= 0) return std::string();
    return std::string(FSource.substr(static_cast<size_t>(IndObj.FPosition),
                                      static_cast<size_t>(std::min(IndObj.FLength, Size - IndObj.FPosition))));
  }
  const std::string Header = std::to_string(IndObj.FObjNum) + " " + std::to_string(IndObj.FGenNum) + " obj\r";
  std::string_view Member;
  TPDFObjectStream* Stream = nullptr;
  if (!MemberText(IndObj, Member, Stream)) return Header + "null\rendobj";
  return Header + std::string(Member);
}

TPDFObjectStream* TPDFDocument::ObjectStream(int32_t ObjStrNum) {
  TPDFStream* S = As<TPDFStream>(NestedObject(ObjStrNum));
  if (S == nullptr || S->Dictionary() == nullptr || S->Dictionary()->GetNameFor("Type", "") != "ObjStm")
    return nullptr;
  if (auto* Linked = dynamic_cast<TPDFObjectStream*>(S->LinkedObject())) return Linked;
  TPDFDictionary* Dict = S->Dictionary();
  auto Made = std::make_unique<TPDFObjectStream>();
  Made->First = static_cast<int32_t>(std::min<int64_t>(CountOf(Dict->FindValueByKeyName("First", true), 0), INT32_MAX));
  Made->N = static_cast<int32_t>(std::min<int64_t>(CountOf(Dict->FindValueByKeyName("N", true), 0), INT32_MAX));
  // Filters named by reference resolve as nested parses too.
  const TPDFFindObjectEvent Lookup = [this](TPDFIndRef* Ref) { return NestedObject(Ref->ObjNum); };
  const int64_t Left = std::max<int64_t>(kObjectStreamBudget - FObjectStreamBytes, 0);
  try {
    Made->DecodedStream = S->GetDecodedStreamWithLookup(Lookup, Left);
  } catch (const EEngineError&) {
    // Data the filters refuse holds no members.
    Made->DecodedStream.clear();
  }
  FObjectStreamBytes += static_cast<int64_t>(Made->DecodedStream.size());
  Made->Keywords.Reset(Made->DecodedStream);
  if (Made->First > 0 && Made->First <= static_cast<int64_t>(Made->DecodedStream.size())) {
    const std::string IndexText =
        "[ " + Made->DecodedStream.substr(0, static_cast<size_t>(Made->First)) + " ]";
    Made->IndexArray = As<TPDFArray>(FStructure->Decode(IndexText));
  }
  TPDFObjectStream* Result = Made.get();
  S->SetLinkedObject(Result);
  FObjectStreams.push_back(std::move(Made));
  return Result;
}

bool TPDFDocument::MemberText(TPDFIndObj& IndObj, std::string_view& Text, TPDFObjectStream*& Stream) {
  Stream = ObjectStream(IndObj.FObjStrNum);
  if (Stream == nullptr) return false;
  const int64_t I = IndObj.FObjStrIndex;
  const int64_t N = Stream->N;
  const TPDFArray* Index = Stream->IndexArray;
  if (Stream->First <= 0 || N <= 0 || I < 0 || I >= N || Index == nullptr || Index->Count() < 2 * N) return false;
  const TPDFNumeric* Num = As<TPDFNumeric>(Index->GetItem(static_cast<int32_t>(2 * I)));
  const TPDFNumeric* Offset = As<TPDFNumeric>(Index->GetItem(static_cast<int32_t>(2 * I + 1)));
  if (Num == nullptr || Offset == nullptr || Num->AsDouble() != IndObj.FObjNum) return false;
  const int64_t Size = static_cast<int64_t>(Stream->DecodedStream.size());
  const int64_t O = CountOf(Offset, -1);
  if (O < 0) return false;
  // Member offsets count from /First, so the last member runs to the end
  // of the data.
  int64_t E = Size - Stream->First;
  if (I < N - 1) {
    if (const TPDFNumeric* Next = As<TPDFNumeric>(Index->GetItem(static_cast<int32_t>(2 * I + 3)))) {
      E = CountOf(Next, -1);
      if (E < 0) return false;
    }
  }
  // Offsets are counted from /First; what reaches past the data is absent.
  const int64_t Start = Stream->First + O;
  const int64_t Length = E - O;
  if (Length < 0 || Start > Size || Length > Size - Start) return false;
  Text = std::string_view(Stream->DecodedStream).substr(static_cast<size_t>(Start), static_cast<size_t>(Length));
  return true;
}

void TPDFDocument::Compact() {
  for (auto& Rec : FIndObjList) Rec->Recode();
}

// ---- Creating objects -------------------------------------------------------------

TPDFIndObj* TPDFDocument::AddIndObj(TPDFObject* Obj, bool) {
  if (FTrailer == nullptr) FTrailer = FStructure->NewDictionary();
  if (As<TPDFNumeric>(FTrailer->FindValueByKeyName("Size", false)) == nullptr)
    FTrailer->Add("Size", FStructure->NewNumeric(1));
  const int64_t Highest = FIndObjIndex.empty() ? 0 : FIndObjIndex.back();
  const bool Above = Highest + 1 > kMaxNewObjNum;
  int32_t N = static_cast<int32_t>(Highest + 1);
  if (Above) {
    // The numbers are used up to the top: take the lowest free one.
    int64_t Expected = 1;
    for (const int32_t Used : FIndObjIndex) {
      if (Used < Expected) continue;
      if (Used > Expected) break;
      ++Expected;
    }
    N = static_cast<int32_t>(Expected);
  }
  std::unique_ptr<TPDFIndObj> Rec(new (this) TPDFIndObj(this));
  if (FScratch.Open) ++FScratch.Added;
  Rec->FDecodeMode = FDecodeMode;
  Rec->FObjNum = N;
  Rec->FGenNum = 0;
  Rec->FObj = Obj;
  if (Obj != nullptr) Obj->Own(N, 0);
  Rec->FDecoded = true;
  Rec->FDecrypted = true;
  TPDFIndObj* Result = Rec.get();
  FIndObjList.push_back(std::move(Rec));
  const int32_t Key = static_cast<int32_t>(FIndObjList.size() - 1);
  // The index stays sorted: the new number is the highest, or fills a gap.
  const auto It = std::lower_bound(FIndObjIndex.begin(), FIndObjIndex.end(), N);
  const auto At = It - FIndObjIndex.begin();
  FIndObjIndex.insert(It, N);
  FIndObjKey.insert(FIndObjKey.begin() + At, Key);
  if (!Above) {
    FMaxObjNum = N + 1;
    if (TPDFNumeric* Size = As<TPDFNumeric>(FTrailer->FindValueByKeyName("Size", false)))
      Size->SetTo(static_cast<double>(N) + 1);
  }
  return Result;
}

TPDFIndRef* TPDFDocument::NewObjRef(TPDFObject* AObj) {
  TPDFIndObj* Rec = AddIndObj(AObj, true);
  return FStructure->NewIndirectRef(Rec->FObjNum, Rec->FGenNum);
}

TPDFIndRef* TPDFDocument::NewEmptyDictRef() { return NewObjRef(FStructure->NewDictionary()); }

int32_t TPDFDocument::CreateNewObject() { return AddIndObj(FStructure->NewNull(), true)->FObjNum; }

void TPDFDocument::DeleteIndObj(int32_t ObjNum, int32_t GenNum) {
  for (size_t I = 0; I < FIndObjList.size(); ++I) {
    if (FIndObjList[I]->FObjNum == ObjNum && FIndObjList[I]->FGenNum == GenNum) {
      NoteRecordEdit();
      FIndObjList.erase(FIndObjList.begin() + static_cast<std::ptrdiff_t>(I));
      BuildIndObjIndex();
      return;
    }
  }
}

int32_t TPDFDocument::NewStream(const std::string& D, const std::string& S) {
  TPDFStream* Stream = FStructure->NewStream(S, false);
  if (TPDFDictionary* Dict = As<TPDFDictionary>(FStructure->Decode(D))) {
    Stream->SetDict(Dict);
    // The given dictionary may carry another /Length.
    Stream->SetStream(S);
  }
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  RegisterNewIndObj(ObjNum, GenNum, Stream);
  return ObjNum;
}

void TPDFDocument::ReserveIndObj(int32_t Count) {
  if (Count > 0) FIndObjList.reserve(FIndObjList.size() + static_cast<size_t>(Count));
}

// ---- Catalog and pages --------------------------------------------------------------

TPDFDictionary* TPDFDocument::GetRootDict() {
  if (FTrailer == nullptr) FTrailer = FStructure->NewDictionary();
  if (TPDFDictionary* Root = As<TPDFDictionary>(FTrailer->FindValueByKeyName("Root", true))) return Root;
  TPDFDictionary* Root = FStructure->NewDictionary();
  TPDFIndObj* Rec = AddIndObj(Root, true);
  FTrailer->Add("Root", FStructure->NewIndirectRef(Rec->FObjNum, Rec->FGenNum));
  return Root;
}

TPDFDictionary* TPDFDocument::GetPagesDict() {
  TPDFDictionary* Result = As<TPDFDictionary>(GetRootDict()->FindValueByKeyName("Pages", true));
  if (Result == nullptr) return nullptr;
  const TPDFName* Type = As<TPDFName>(Result->FindValueByKeyName("Type", false));
  if (Type != nullptr && Type->Name() != "Pages") {
    for (size_t I = 0; I < FIndObjList.size(); ++I) {
      TPDFDictionary* Dict = As<TPDFDictionary>(FIndObjList[I]->GetObj());
      if (Dict == nullptr) continue;
      const TPDFName* T = As<TPDFName>(Dict->FindValueByKeyName("Type", false));
      if (T != nullptr && T->Name() == "Pages") Result = Dict;
    }
  }
  return Result;
}

int32_t TPDFDocument::GetPageCount() const { return FPageTree != nullptr ? FPageTree->GetPageCount() : 0; }

// ---- Opening a file -------------------------------------------------------------------

TYztLoadResult TPDFDocument::LoadFromFile(const std::u16string& FileName, const std::u16string& Password) {
  FPDFAModePossible = false;
  const std::unique_ptr<TTrelliqWideFileStream> Stream =
      CreateWideFileStream(FileName, fmOpenRead | fmShareDenyWrite);
  return LoadFromStream(*Stream, Password);
}

TYztLoadResult TPDFDocument::LoadFromString(const std::string& ASource, const std::u16string& Password) {
  TPDFSourceStream Stream(ASource);
  return LoadFromStream(Stream, Password);
}

TYztLoadResult TPDFDocument::LoadFromStream(TStream& InStream, const std::u16string& Password) {
  FPDFAModePossible = false;
  TYztLoadResult Result = lrError;
  try {
    FSourceFileSize = InStream.GetSize();
    FSourceBytes = TByteBuffer();
    FSource = std::string_view();
    SourceChanged();
    if (FSourceFileSize > 0) {
      if (static_cast<uint64_t>(FSourceFileSize) >= std::string_view().max_size()) throw std::bad_alloc();
      FSourceBytes = TByteBuffer(static_cast<size_t>(FSourceFileSize));
      InStream.Seek(0, soBeginning);
      InStream.ReadBuffer(FSourceBytes.Data(), FSourceFileSize);
      FSource = FSourceBytes.View();
    }
    SourceChanged();
    Result = OpenSource(Password);
    if (Result == lrError) {
      const size_t Header = FSource.find("%PDF-");
      if (Header != std::string::npos && Header > 0) {
        FXRefObjLoaded.Clear();
        FSource.remove_prefix(Header);
        SourceChanged();
        Result = OpenSource(Password);
      }
    }
    // A table that reads but leads to no pages node or no /Encrypt
    // dictionary (a damaged entry, a wrong offset) is rebuilt from the
    // object headers once.
    const bool NoEncryptDict = Result == lrWrongPassword && FTrailer != nullptr &&
                               As<TPDFDictionary>(FTrailer->FindValueByKeyName("Encrypt", true)) == nullptr;
    if (!FRepaired && ((Result == lrError && FNoPagesDict) || NoEncryptDict)) Result = OpenSource(Password, true);
  } catch (const std::exception&) {
    Result = lrError;
  }
  if (Result == lrOkay) return lrOkay;
  ClearDocument();
  return Result;
}

TYztLoadResult TPDFDocument::OpenSource(const std::u16string& Password, bool Rebuild) {
  if (!ReadHeaderVersion() || !LoadXRefTable(Rebuild)) return lrError;
  bool WrongPassword = false;
  const TPDFObject* Encrypt = FTrailer->FindValueByKeyName("Encrypt", false);
  if (As<TPDFDictionary>(Encrypt) != nullptr || As<TPDFIndRef>(Encrypt) != nullptr)
    WrongPassword = CheckOpenPasswords(Password) == lrWrongPassword;
  FNoPagesDict = false;
  if (!WrongPassword) {
    if (TPDFDictionary* Pages = GetPagesDict()) {
      BindPageTree(Pages);
      ReadLinearization();
      return lrOkay;
    }
  }
  FNoPagesDict = true;
  return WrongPassword ? lrWrongPassword : lrError;
}

bool TPDFDocument::ReadHeaderVersion() {
  const std::string_view H = std::string_view(FSource).substr(0, 1024);
  const size_t A = H.find("%PDF-");
  const size_t B = H.find("%!PS-Adobe-");
  if (A == std::string_view::npos && B == std::string_view::npos) return false;
  // The leading run of "0123456789." in the 10 bytes after Marker.
  auto VersionAfter = [&](size_t At, std::string& Version) {
    const std::string_view After = std::string_view(FSource).substr(At, 10);
    size_t N = 0;
    while (N < After.size() && ((After[N] >= '0' && After[N] <= '9') || After[N] == '.')) ++N;
    Version = std::string(After.substr(0, N));
    return std::count(Version.begin(), Version.end(), '.') <= 1;
  };
  bool Result = false;
  std::string Version;
  if (A != std::string_view::npos && VersionAfter(A + 5, Version)) {
    FVersion = Version;
    Result = true;
  }
  if (B != std::string_view::npos) {
    const std::string_view Tail = std::string_view(FSource).substr(B + 11, 20);
    const size_t P = Tail.find("PDF-");
    if (P != std::string_view::npos && VersionAfter(B + 11 + P + 4, Version)) {
      FVersion = Version;
      Result = true;
    }
  }
  return Result;
}

bool TPDFDocument::LoadXRefTable(bool Rebuild) {
  TPDFSourceStream Stream(FSource);
  bool Ok = false;
  {
    TPDFXRefReader Reader(&Stream);
    Reader.OnXRefItem = [this](int32_t O, int64_t N, int32_t G, char T) { XRefItem(O, N, G, T); };
    Reader.OnXRefTrailer = [this](const std::string& Text) { XRefTrailer(Text); };
    Reader.OnXRefRead = [this](int64_t Pos) { XRefRead(Pos); };
    // Room for a large section at once, so the table is not copied as it
    // grows; many small sections still grow it by doubling.
    Reader.OnXRefEntries = [this](int64_t Count) {
      const size_t Wanted = static_cast<size_t>(FXRefTableIndex) + static_cast<size_t>(Count);
      if (Wanted <= FXRefTable.capacity()) return;
      try {
        FXRefTable.reserve(std::max(Wanted, FXRefTable.capacity() * 2));
      } catch (const std::bad_alloc&) {
        // Only a hint: the entries that are really there still find room.
      }
    };
    FTrailer = nullptr;
    FXRefPos = -1;
    FXRefTable.clear();
    FXRefTableIndex = 0;
    // A table started afresh has no numbers yet (a second load on the same
    // document would otherwise ignore every entry).
    FXRefObjLoaded.Clear();
    const int64_t Start = Reader.FindXRefPos();
    Ok = Reader.ReadXRef(Start);
    if (Ok) FXRefPos = Start;
  }
  FXRefTable.resize(static_cast<size_t>(FXRefTableIndex));

  // A table numbered from 2 whose first object is really object 1.
  if (FTrailer != nullptr && !FXRefTable.empty() && FXRefTable[0].ObjNum == 2) {
    const TPDFNumeric* Size = As<TPDFNumeric>(FTrailer->FindValueByKeyName("Size", true));
    const int64_t At = FXRefTable[0].ObjPos;
    if (Size != nullptr && Size->AsDouble() - 1 == static_cast<double>(FXRefTable.size()) && At >= 0 &&
        At <= static_cast<int64_t>(FSource.size()) && FSource.compare(static_cast<size_t>(At), 7, "1 0 obj") == 0) {
      for (TPDFXRefEntry& Entry : FXRefTable) --Entry.ObjNum;
    }
  }
  BuildIndObjList();

  const bool AllAtZero = std::all_of(FXRefTable.begin(), FXRefTable.end(),
                                     [](const TPDFXRefEntry& E) { return E.InUse && E.ObjPos == 0; });
  if ((FXRefTable.size() > 5 && AllAtZero) || Rebuild) Ok = false;

  if (!Ok) {
    TYztRawAnalyser Analyser;
    Stream.Seek(0, soBeginning);
    Analyser.LoadFromStream(Stream);
    FXRefTable.clear();
    FXRefTable.reserve(static_cast<size_t>(std::max(Analyser.ObjectCount(), 0)));
    for (int32_t I = 0; I < Analyser.ObjectCount(); ++I) {
      TPDFXRefEntry Entry;
      Entry.ObjNum = Analyser.GetObjNum(I);
      Entry.GenNum = Analyser.GetGenNum(I);
      Entry.ObjPos = Analyser.GetLocation(I);
      Entry.InUse = true;
      FXRefTable.push_back(Entry);
    }
    // Members of the object streams the scan read; a header of the same
    // number in the file wins over them.
    for (int32_t I = 0; I < Analyser.CompressedCount(); ++I) {
      TPDFXRefEntry Entry;
      Entry.ObjNum = Analyser.GetCompressedObjNum(I);
      Entry.InUse = true;
      Entry.Compact = true;
      Entry.ObjStrNum = Analyser.GetCompressedStreamNum(I);
      Entry.ObjStrIndex = Analyser.GetCompressedIndex(I);
      FXRefTable.push_back(Entry);
    }
    FXRefTableIndex = static_cast<int32_t>(FXRefTable.size());
    if (TPDFDictionary* Rebuilt = As<TPDFDictionary>(FStructure->Decode(Analyser.Trailer()))) FTrailer = Rebuilt;
    FRepaired = true;
    BuildIndObjList();
    Ok = FTrailer != nullptr;
  }
  return Ok;
}

void TPDFDocument::XRefItem(int32_t O, int64_t N, int32_t G, char T) {
  if (O > FMaxObjNum) FMaxObjNum = O;
  if (T != 'n' && T != 'c') return;
  if (!FXRefObjLoaded.AddUnique(O)) return;
  TPDFXRefEntry Entry;
  Entry.ObjNum = O;
  Entry.InUse = true;
  if (T == 'n') {
    Entry.GenNum = G;
    Entry.ObjPos = N;
  } else {
    Entry.Compact = true;
    Entry.ObjStrNum = N >= INT32_MIN && N <= INT32_MAX ? static_cast<int32_t>(N) : 0;
    Entry.ObjStrIndex = G;
  }
  if (static_cast<size_t>(FXRefTableIndex) < FXRefTable.size())
    FXRefTable[static_cast<size_t>(FXRefTableIndex)] = Entry;
  else
    FXRefTable.push_back(Entry);
  ++FXRefTableIndex;
}

void TPDFDocument::XRefTrailer(const std::string& ATrailer) {
  if (FTrailer != nullptr) return;
  TPDFDictionary* Dict = As<TPDFDictionary>(FStructure->Decode(ATrailer));
  if (Dict == nullptr) return;
  for (const char* Key : {"Prev", "Type", "W", "Index", "Length", "Filter"}) Dict->PurgeKey(Key);
  FTrailer = Dict;
}

void TPDFDocument::XRefRead(int64_t Pos) {
  if (Pos >= 0) {
    FXRefPosList.push_back(Pos);
    return;
  }
  for (int64_t& Entry : FXRefPosList)
    if (Entry == -Pos) Entry = 0;
}

void TPDFDocument::ReadLinearization() {
  const std::string_view H = std::string_view(FSource).substr(0, 1024);
  if (H.find("/Linearized") == std::string_view::npos) {
    FLinearized = false;
    return;
  }
  const size_t At = H.find(" obj");
  if (At == std::string_view::npos) return;
  auto IsDigit = [](char C) { return C >= '0' && C <= '9'; };
  size_t P = At;
  while (P > 0 && IsDigit(H[P - 1])) --P;
  const bool HasGen = P < At;
  while (P > 0 && (H[P - 1] == ' ' || H[P - 1] == '\r' || H[P - 1] == '\n' || H[P - 1] == '\t' || H[P - 1] == '\f' ||
                   H[P - 1] == '\0'))
    --P;
  const size_t End = P;
  while (P > 0 && IsDigit(H[P - 1])) --P;
  if (!HasGen || P == End || End - P > 9) return;
  const int32_t ObjNum = StrToIntDefA(H.substr(P, End - P), 0);
  TPDFIndObj* Rec = FindObj(ObjNum);
  if (Rec == nullptr) return;
  TPDFDictionary* Dict = As<TPDFDictionary>(Rec->GetObj());
  if (Dict != nullptr && Dict->FindIndexByKeyName("Linearized") >= 0) {
    FLinearized = true;
    Dict->Clear();
  }
}
