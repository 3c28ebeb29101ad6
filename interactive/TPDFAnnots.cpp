/*
 * Reads and edits the annotations in one attached array, with many properties addressed by numeric
 * tags. AnalyseAnnot gathers the properties of one annotation into three lists, one for each value
 * type, and GetIntegerProp, GetDoubleProp and GetStringProp search those lists, so they answer for
 * the annotation analysed last. The editing methods get their dictionary from AnnotToEdit, which
 * empties the lists; analyse again after an edit before reading by tag. The other getters go to
 * the dictionaries directly and need no analysis.
 */
#include "interactive/TPDFAnnots.h"

#include <algorithm>
#include <cmath>

#include "interactive/AnnotEntries.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/PDFTextStrings.h"
#include "syntax/text/UTFConverters.h"
#include "syntax/trees/TPDFRectangle.h"

namespace {

// A null Dict gives null, so lookups can be nested without checks between them: when /FS is
// missing, asking its result for /EF simply gives null again.
TPDFObject* Followed(const TPDFDictionary* Dict, std::string_view Key) {
  return Dict == nullptr ? nullptr : Dict->FindValueByKeyName(Key, true);
}

TPDFDictionary* DictOf(const TPDFDictionary* Dict, std::string_view Key) {
  return As<TPDFDictionary>(Followed(Dict, Key));
}

TPDFArray* ArrayOf(const TPDFDictionary* Dict, std::string_view Key) { return As<TPDFArray>(Followed(Dict, Key)); }

const TPDFString* StringOf(const TPDFDictionary* Dict, std::string_view Key) {
  return As<TPDFString>(Followed(Dict, Key));
}

const TPDFName* NameOf(const TPDFDictionary* Dict, std::string_view Key) { return As<TPDFName>(Followed(Dict, Key)); }

// The string under Key, made a literal string first when missing or of another kind.
TPDFString* EnsureString(TPDFDictionary* Dict, const std::string& Key) {
  // Callers write through the returned string, so it has to be the object that the dictionary
  // holds, found or newly added.
  auto* String = As<TPDFString>(Dict->FindValueByKeyName(Key, true));
  if (String == nullptr) {
    Dict->PurgeKey(Key);
    String = Dict->Owner()->NewString("", smLiteral);
    Dict->Add(Key, String);
  }
  return String;
}

void SetName(TPDFDictionary* Dict, const std::string& Key, const std::string& Value) {
  // Purging first lets the name take the place of a value of whatever kind.
  Dict->PurgeKey(Key);
  Dict->Add(Key, Dict->Owner()->NewName(Value));
}

// Overwrites /C when it is an array of exactly Values.size() numbers, else
// writes a new array; true when an existing array was overwritten.
bool SetColor(TPDFDictionary* Dict, const std::vector<double>& Values) {
  auto* Color = As<TPDFArray>(Dict->FindValueByKeyName("C", true));
  const auto Size = static_cast<int32_t>(Values.size());
  // The loop uses each cast without a null check and depends on AllItemsNumeric having passed. An
  // array of another length is replaced, so a gray /C becomes a new array when RGB is set.
  if (Color != nullptr && Color->Count() == Size && Color->AllItemsNumeric()) {
    for (int32_t I = 0; I < Size; ++I) As<TPDFNumeric>(Color->GetItem(I))->SetTo(Values[static_cast<size_t>(I)]);
    Color->SetChanged(true);
    return true;
  }
  Dict->PurgeKey("C");
  Dict->Add("C", Dict->Owner()->NewDoubleArray(Values));
  return false;
}

// The file name of a file specification: a dictionary's /F, or a string itself.
const TPDFString* FileSpecName(const TPDFDictionary* Action, const TPDFDictionary*& SpecDict) {
  // SpecDict ends up null when /F is a plain string, which tells the caller that there is no /UF
  // to look for.
  TPDFObject* Spec = Followed(Action, "F");
  SpecDict = As<TPDFDictionary>(Spec);
  if (SpecDict != nullptr) return StringOf(SpecDict, "F");
  return As<TPDFString>(Spec);
}

// Appends the lowest Bytes bytes of Value, low byte first: 0x1234 in 2 bytes gives 0x34, 0x12.
// Higher bits are dropped, so callers check the range beforehand.
void PutLE(std::string& Out, uint64_t Value, int Bytes) {
  for (int I = 0; I < Bytes; ++I) Out.push_back(static_cast<char>((Value >> (8 * I)) & 0xFF));
}

}  // namespace

void TPDFAnnots::Attach(TPDFArray* AAnnots) {
  // Clearing first keeps reference positions and properties of the earlier array from being served
  // for the new one.
  Clear();
  FAnnots = AAnnots;
}

void TPDFAnnots::Clear() {
  FAnnots = nullptr;
  FRefPositions.clear();
  FRefPositionsBuilt = false;
  ForgetAnalysis();
}

// The value -1 marks that nothing is analysed, so the next AnalyseAnnot works afresh even for the
// same index. The reference map stays, because editing an annotation does not move it within the
// array.
void TPDFAnnots::ForgetAnalysis() {
  FLastAnalysis = -1;
  FIntegerProps.clear();
  FDoubleProps.clear();
  FStringProps.clear();
}

int32_t TPDFAnnots::Count() const { return FAnnots != nullptr ? FAnnots->Count() : 0; }

TPDFDictionary* TPDFAnnots::GetAnnotDict(int32_t Index) const {
  if (FAnnots == nullptr) return nullptr;
  return FAnnots->GetDictAt(Index);
}

TPDFDictionary* TPDFAnnots::AnnotToEdit(int32_t Index) {
  // This happens before the lookup, so even an edit that fails leaves no analysed properties
  // behind.
  ForgetAnalysis();
  return GetAnnotDict(Index);
}

void TPDFAnnots::AddInteger(int32_t Tag, int32_t Value) { FIntegerProps.push_back({Tag, Value}); }
void TPDFAnnots::AddDouble(int32_t Tag, double Value) { FDoubleProps.push_back({Tag, Value}); }
void TPDFAnnots::AddString(int32_t Tag, const std::u16string& Value) { FStringProps.push_back({Tag, Value}); }

// Gives the 1-based position of the array item that is the same reference as Ref, or 0 when there
// is none; references match when their Output() is equal. The map is built at the first lookup
// after Attach and kept until Clear, so the array's items must keep their places in between. When
// a reference occurs twice, emplace keeps the first position. Ref must not be null.
int32_t TPDFAnnots::PositionOfRef(const TPDFIndRef* Ref) {
  // One map per attached array instead of a scan of the array per lookup.
  if (!FRefPositionsBuilt || FAnnots == nullptr) {
    FRefPositions.clear();
    if (FAnnots != nullptr) {
      const auto& Items = FAnnots->Items();
      for (size_t I = 0; I < Items.size(); ++I)
        if (As<TPDFIndRef>(Items[I]) != nullptr) FRefPositions.emplace(Items[I]->Output(), static_cast<int32_t>(I) + 1);
    }
    FRefPositionsBuilt = true;
  }
  auto It = FRefPositions.find(Ref->Output());
  return It == FRefPositions.end() ? 0 : It->second;
}

void TPDFAnnots::AnalyseAnnot(int32_t Index) {
  // Asking for the same index again costs nothing, because each edit resets FLastAnalysis through
  // AnnotToEdit.
  if (Index == FLastAnalysis || FAnnots == nullptr) return;
  FIntegerProps.clear();
  FDoubleProps.clear();
  FStringProps.clear();
  TPDFDictionary* Annot = GetAnnotDict(Index);
  TPDFObject* Type = Followed(Annot, "Type");
  const auto* TypeName = As<TPDFName>(Type);
  // A missing /Type is accepted, but one that is present must be the name Annot. Otherwise the
  // lists stay empty, and the index still counts as analysed.
  if (Annot != nullptr && (Type == nullptr || (TypeName != nullptr && TypeName->Name() == "Annot"))) {
    std::string Subtype;
    if (const TPDFName* Name = NameOf(Annot, "Subtype")) {
      Subtype = Name->Name();
      AddString(101, ASCIIBytesToWide(Subtype));
    }
    const std::pair<const char*, int32_t> Texts1[] = {{"Contents", 102}, {"NM", 103}, {"Subj", 127}};
    for (const auto& [Key, Tag] : Texts1)
      if (const TPDFString* S = StringOf(Annot, Key)) AddString(Tag, S->AsTextString());
    // The reference is read without following it, because PositionOfRef compares references. Tag
    // 128 is 0 when the annotation replied to is not referenced from this array.
    if (const auto* IRT = As<TPDFIndRef>(Annot->FindValueByKeyName("IRT", false))) AddInteger(128, PositionOfRef(IRT));
    const std::pair<const char*, int32_t> Texts2[] = {{"M", 104}, {"OverlayText", 140}};
    for (const auto& [Key, Tag] : Texts2)
      if (const TPDFString* S = StringOf(Annot, Key)) AddString(Tag, S->AsTextString());
    if (const TPDFArray* Rect = ArrayOf(Annot, "Rect")) {
      // The corners may be stored in either order: [300 700 100 650] gives left 100, top 700,
      // width 200 and height 50, the same as [100 650 300 700].
      const double X1 = Rect->GetNumberAt(0, 0.0), Y1 = Rect->GetNumberAt(1, 0.0);
      const double X2 = Rect->GetNumberAt(2, 0.0), Y2 = Rect->GetNumberAt(3, 0.0);
      AddDouble(105, std::min(X1, X2));
      AddDouble(106, std::max(Y1, Y2));
      AddDouble(107, std::max(X1, X2) - std::min(X1, X2));
      AddDouble(108, std::max(Y1, Y2) - std::min(Y1, Y2));
    }
    if (const TPDFDictionary* BS = DictOf(Annot, "BS")) {
      const auto* W = As<TPDFNumeric>(Followed(BS, "W"));
      // A /BS without a numeric width counts as width 1, PDF's default. Without any /BS, tag 132
      // is not added at all.
      AddDouble(132, W != nullptr ? W->AsDouble() : 1.0);
    }
    if (const auto* F = As<TPDFNumeric>(Followed(Annot, "F"))) AddInteger(109, F->AsInteger());
    // The asterisks make the search match from the start of a listed name. An annotation without a
    // subtype searches for the asterisk alone, which is found, so its /T is not reported either.
    constexpr std::string_view Excluded = "*Link*Popup*Movie*Widget*Screen*PrinterMark*TrapNet";
    if (Excluded.find("*" + Subtype) == std::string_view::npos)
      if (const TPDFString* T = StringOf(Annot, "T")) AddString(110, T->AsTextString());
    if (TPDFDictionary* Action = DictOf(Annot, "A")) AnalyseAction(Action);
    if (TPDFArray* Color = ArrayOf(Annot, "C")) AnalyseColor(Color);
  }
  FLastAnalysis = Index;
}

// Adds the action's type under tag 112 and then the entries that belong to that type. An action
// without a name under /S adds nothing, and a type with no branch below adds tag 112 alone.
void TPDFAnnots::AnalyseAction(TPDFDictionary* Action) {
  const TPDFName* S = NameOf(Action, "S");
  if (S == nullptr) return;
  const std::string& Type = S->Name();
  AddString(112, ASCIIBytesToWide(Type));
  // True becomes 1 and false 2, so that the 0 which GetIntegerProp returns for a missing tag still
  // means that the entry is absent.
  auto NewWindow = [&] {
    if (const auto* B = As<TPDFBoolean>(Followed(Action, "NewWindow"))) AddInteger(133, B->AsBoolean() ? 1 : 2);
  };
  // The tag for /UF can be added only when the file specification is a dictionary; a plain string
  // supplies just the name.
  auto FileSpec = [&](int32_t NameTag, int32_t UFTag) {
    const TPDFDictionary* Spec = nullptr;
    if (const TPDFString* F = FileSpecName(Action, Spec)) AddString(NameTag, F->AsTextString());
    if (Spec != nullptr)
      if (const TPDFString* UF = StringOf(Spec, "UF")) AddString(UFTag, UF->AsTextString());
  };
  if (Type == "URI") {
    // The bytes of a URI are decoded as UTF-8 and not as a PDF text string, unlike the other
    // strings here.
    if (const TPDFString* URI = StringOf(Action, "URI")) AddString(111, UTF8ToWideSkipInvalid(URI->AsString()));
  } else if (Type == "JavaScript") {
    if (const TPDFString* JS = StringOf(Action, "JS")) AddString(134, JS->AsTextString());
  } else if (Type == "Launch") {
    // A launch action can name its file twice, in the /Win dictionary and in its own /F; each goes
    // to its own tag, and neither replaces the other.
    if (const TPDFDictionary* Win = DictOf(Action, "Win"))
      if (const TPDFString* F = StringOf(Win, "F")) AddString(113, F->AsTextString());
    FileSpec(114, 129);
    NewWindow();
  } else if (Type == "GoTo") {
    const TPDFArray* D = ArrayOf(Action, "D");
    // Turning a page reference into a number needs the OnFindPage callback; without it tag 131 is
    // left out.
    if (D != nullptr && D->Count() > 0 && OnFindPage)
      if (auto* Page = As<TPDFIndRef>(D->GetItem(0))) AddInteger(131, OnFindPage(Page));
  } else if (Type == "GoToR") {
    FileSpec(115, 130);
    const TPDFArray* D = ArrayOf(Action, "D");
    // A remote destination names its page by an index from 0, so index 4 is reported as 5. Adding
    // in unsigned arithmetic avoids signed overflow at the largest index.
    if (D != nullptr && D->Count() > 0)
      if (const auto* Page = As<TPDFNumeric>(D->GetItemFollowed(0))) AddInteger(116, static_cast<int32_t>(static_cast<uint32_t>(Page->AsInteger()) + 1u));
    NewWindow();
  }
}

// The number of components decides the colour space and the first tag: gray uses 119, RGB 120 to
// 122 and CMYK 123 to 126. Any other count, an empty array included, adds nothing.
void TPDFAnnots::AnalyseColor(TPDFArray* Color) {
  const int32_t N = Color->Count();
  int32_t FirstTag = 0;
  if (N == 1) {
    AddString(118, u"Gray");
    FirstTag = 119;
  } else if (N == 3) {
    AddString(118, u"RGB");
    FirstTag = 120;
  } else if (N == 4) {
    AddString(118, u"CMYK");
    FirstTag = 123;
  } else {
    return;
  }
  // A component that is not a number is skipped without shifting the tags of those after it.
  for (int32_t I = 0; I < N; ++I)
    if (const auto* V = As<TPDFNumeric>(Color->GetItemFollowed(I))) AddDouble(FirstTag + I, V->AsDouble());
}

// The first entry with the tag wins. A missing tag reads as 0, just like a stored 0; the double
// and string versions likewise give 0.0 and an empty string.
int32_t TPDFAnnots::GetIntegerProp(int32_t Tag) const {
  for (const TTagInteger& P : FIntegerProps)
    if (P.Tag == Tag) return P.Value;
  return 0;
}

double TPDFAnnots::GetDoubleProp(int32_t Tag) const {
  for (const TTagDouble& P : FDoubleProps)
    if (P.Tag == Tag) return P.Value;
  return 0.0;
}

std::u16string TPDFAnnots::GetStringProp(int32_t Tag) const {
  for (const TTagString& P : FStringProps)
    if (P.Tag == Tag) return P.Value;
  return {};
}

// Null also when the annotation stands in the array directly instead of through a reference.
TPDFIndRef* TPDFAnnots::GetAnnotRef(int32_t Index) const {
  return FAnnots != nullptr ? As<TPDFIndRef>(FAnnots->GetItem(Index)) : nullptr;
}

TPDFArray* TPDFAnnots::GetAnnotRect(int32_t Index) const { return ArrayOf(GetAnnotDict(Index), "Rect"); }

TPDFDictionary* TPDFAnnots::GetAnnotAction(int32_t Index) const { return DictOf(GetAnnotDict(Index), "A"); }

// Returned without a cast, since a destination in PDF can be an array, a name or a string.
TPDFObject* TPDFAnnots::GetAnnotDest(int32_t Index) const { return Followed(GetAnnotDict(Index), "Dest"); }

// When the annotation has an /MK dictionary, only its /R counts, and /Rotate is ignored even if /R
// is missing. SetRotation chooses between the two places by the same test, so a value it writes is
// the one read here.
int32_t TPDFAnnots::GetRotation(int32_t Index) const {
  const TPDFDictionary* Annot = GetAnnotDict(Index);
  if (Annot == nullptr) return 0;
  const TPDFDictionary* MK = DictOf(Annot, "MK");
  const auto* R = As<TPDFNumeric>(MK != nullptr ? Followed(MK, "R") : Followed(Annot, "Rotate"));
  return R != nullptr ? R->AsInteger() : 0;
}

int32_t TPDFAnnots::GetAnnotQuadCount(int32_t Index) const {
  const TPDFArray* Quads = ArrayOf(GetAnnotDict(Index), "QuadPoints");
  // Eight numbers make one quadrilateral, and an incomplete one at the end is not counted: 20
  // numbers give 2.
  return Quads != nullptr ? Quads->Count() / 8 : 0;
}

namespace {
// Array position of coordinate PointNumber (1 to 8) of a quadrilateral starting at Base.
int64_t QuadPosition(int64_t Base, int32_t PointNumber) {
  // The interface numbers the corners in another order than the array stores them: its first point
  // is the third stored pair, then come the fourth, the second and the first. With Base 8,
  // coordinate 3 lies at 8 + 6 = 14.
  static constexpr int32_t Offsets[8] = {4, 5, 6, 7, 2, 3, 0, 1};
  if (PointNumber < 1 || PointNumber > 8) return Base - 1;
  return Base + Offsets[PointNumber - 1];
}
}  // namespace

double TPDFAnnots::GetAnnotQuadPoints(int32_t Index, int32_t QuadNumber, int32_t PointNumber) const {
  const TPDFArray* Quads = ArrayOf(GetAnnotDict(Index), "QuadPoints");
  if (Quads == nullptr) return 0.0;
  // Working in 64 bits keeps a large QuadNumber from overflowing before the range check.
  // Quadrilateral 0 has base -8, so its coordinates fall below 0 and read as 0.0.
  const int64_t Pos = QuadPosition(8 * (static_cast<int64_t>(QuadNumber) - 1), PointNumber);
  if (Pos < 0 || Pos >= Quads->Count()) return 0.0;
  return Quads->GetNumberAt(static_cast<int32_t>(Pos), 0.0);
}

// Applies the same test of /Type as AnalyseAnnot but leaves the analysed properties alone, so it
// can be called between reads by tag.
std::string TPDFAnnots::AnnotSubtype(int32_t Index) const {
  const TPDFDictionary* Annot = GetAnnotDict(Index);
  if (Annot == nullptr) return {};
  TPDFObject* Type = Followed(Annot, "Type");
  const auto* TypeName = As<TPDFName>(Type);
  if (Type != nullptr && (TypeName == nullptr || TypeName->Name() != "Annot")) return {};
  const TPDFName* Subtype = NameOf(Annot, "Subtype");
  return Subtype != nullptr ? Subtype->Name() : std::string();
}

bool TPDFAnnots::AnnotHasParent(int32_t Index) const {
  const TPDFDictionary* Annot = GetAnnotDict(Index);
  // The entry is looked up unfollowed, so only a /Parent stored as an indirect reference counts.
  return Annot != nullptr && As<TPDFIndRef>(Annot->FindValueByKeyName("Parent", false)) != nullptr;
}

std::u16string TPDFAnnots::GetEmbeddedFileName(int32_t Index) const {
  const TPDFDictionary* FS = DictOf(GetAnnotDict(Index), "FS");
  if (FS == nullptr) return {};
  // /F goes before /UF, the same order in which GetFile picks the stream.
  if (const TPDFString* F = StringOf(FS, "F")) return F->AsTextString();
  if (const TPDFString* UF = StringOf(FS, "UF")) return UF->AsTextString();
  return {};
}

std::string TPDFAnnots::GetFile(int32_t Index) const {
  const TPDFDictionary* EF = DictOf(DictOf(GetAnnotDict(Index), "FS"), "EF");
  if (EF == nullptr) return {};
  if (const auto* F = As<TPDFStream>(Followed(EF, "F"))) return F->GetDecodedStream();
  if (const auto* UF = As<TPDFStream>(Followed(EF, "UF"))) return UF->GetDecodedStream();
  return {};
}

TPDFStream* TPDFAnnots::GetSoundStream(int32_t Index) const {
  return As<TPDFStream>(Followed(GetAnnotDict(Index), "Sound"));
}

// Option 0 gives the decoded samples as they are stored and option 1 a complete WAVE file; other
// options give an empty string.
std::string TPDFAnnots::GetSound(int32_t Index, int32_t Options) const {
  const TPDFStream* Sound = GetSoundStream(Index);
  if (Sound == nullptr || (Options != 0 && Options != 1)) return {};
  if (Options == 0) return Sound->GetDecodedStream();
  const TPDFDictionary* Dict = Sound->Dictionary();
  // The fallbacks for bits, channels and encoding are PDF's own defaults. The rate has none, so
  // the 0 makes the check below refuse a sound without /R.
  const int64_t R = Dict->GetIntegerFor("R", 0);
  const int64_t B = Dict->GetIntegerFor("B", 8);
  const int64_t C = Dict->GetIntegerFor("C", 1);
  const std::string E = Dict->GetNameFor("E", "Raw");
  // MakeWave converts signed samples only. A sound without /E counts as Raw and therefore gives no
  // WAVE file.
  if (R <= 0 || (C != 1 && C != 2) || E != "Signed" || (B != 8 && B != 16)) return {};
  return MakeWave(Sound->GetDecodedStream(), R, B, C);
}

std::string TPDFAnnots::MakeWave(const std::string& Samples, int64_t R, int64_t B, int64_t C) {
  const uint64_t N = Samples.size();
  // Bytes for one sample across all channels: 16 bits and 2 channels give 4, which at a rate of
  // 44100 makes 176400 bytes a second.
  const int64_t A = B * C / 8;
  const uint64_t ByteRate = static_cast<uint64_t>(R) * static_cast<uint64_t>(A);
  // The RIFF length counts what follows its own field, the pad byte included: 5 sample bytes give
  // 36 + 5 + 1 = 42 in a file of 50 bytes.
  const uint64_t RiffLength = 36 + N + (N & 1);
  // The header stores these values in 4 or 2 bytes, and PutLE would cut off larger ones without
  // notice, so they are refused before anything is written.
  if (R <= 0 || R > UINT32_MAX || ByteRate > UINT32_MAX || N > UINT32_MAX || RiffLength > UINT32_MAX || A > 0xFFFF ||
      B > 0xFFFF || C > 0xFFFF)
    return {};
  std::string Out;
  Out.reserve(static_cast<size_t>(44 + N + (N & 1)));
  Out += "RIFF";
  PutLE(Out, RiffLength, 4);
  Out += "WAVEfmt ";
  // The fmt chunk holds the 16 bytes of fields that follow, and format code 1 stands for
  // uncompressed PCM.
  PutLE(Out, 16, 4);
  PutLE(Out, 1, 2);
  PutLE(Out, static_cast<uint64_t>(C), 2);
  PutLE(Out, static_cast<uint64_t>(R), 4);
  PutLE(Out, ByteRate, 4);
  PutLE(Out, static_cast<uint64_t>(A), 2);
  PutLE(Out, static_cast<uint64_t>(B), 2);
  Out += "data";
  PutLE(Out, N, 4);
  // Remembered so that the conversions below touch the samples and not the header.
  const size_t DataStart = Out.size();
  Out += Samples;
  if (B == 16) {
    // PDF samples are high byte first, WAVE's low byte first.
    for (size_t I = DataStart; I + 1 < Out.size(); I += 2) std::swap(Out[I], Out[I + 1]);
  } else {
    // WAVE's 8-bit samples are unsigned.
    for (size_t I = DataStart; I < Out.size(); ++I) Out[I] = static_cast<char>(static_cast<uint8_t>(Out[I]) + 128);
  }
  // RIFF chunks are padded to an even length. The pad byte comes after the conversion and is
  // counted in the RIFF length but not in the data length.
  if (N & 1) Out.push_back('\0');
  return Out;
}

// Sets left (105), top (106), width (107) or height (108). A new left or top moves the whole
// rectangle, while a new width or height keeps the top-left corner in place and moves the right or
// bottom edge.
bool TPDFAnnots::SetDoubleProp(int32_t Index, int32_t Tag, double NewValue) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr || Tag < 105 || Tag > 108) return false;
  auto* RectArray = As<TPDFArray>(Annot->FindValueByKeyName("Rect", true));
  // An unusable /Rect is replaced by an all-zero one, so that the edge arithmetic below has four
  // numbers to work on.
  if (!TPDFRectangle(RectArray).IsRectangle()) {
    Annot->PurgeKey("Rect");
    RectArray = Annot->Owner()->NewDoubleArray({0.0, 0.0, 0.0, 0.0});
    Annot->Add("Rect", RectArray);
  }
  TPDFRectangle Rect(RectArray);
  switch (Tag) {
    case 105: {
      // The shift and the old right edge are taken before anything is set. Moving left from 100 to
      // 120 with right at 300 shifts by 20 and gives 320, which keeps the width.
      const double Shift = NewValue - Rect.GetLeft();
      const double Right = Rect.GetRight();
      Rect.SetLeft(NewValue);
      Rect.SetRight(Right + Shift);
      break;
    }
    case 106: {
      const double Shift = NewValue - Rect.GetTop();
      const double Bottom = Rect.GetBottom();
      Rect.SetTop(NewValue);
      Rect.SetBottom(Bottom + Shift);
      break;
    }
    case 107:
      Rect.SetRight(Rect.GetRight() + (NewValue - Rect.GetWidth()));
      break;
    default:
      // The bottom moves down as the height grows: with the bottom at 650, going from height 50 to
      // 80 gives 620.
      Rect.SetBottom(Rect.GetBottom() - (NewValue - Rect.GetHeight()));
      break;
  }
  RectArray->SetChanged(true);
  return true;
}

bool TPDFAnnots::SetIntegerProp(int32_t Index, int32_t Tag, int32_t NewValue) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  if (Tag == 109) {
    SetNumberEntry(Annot, "F", NewValue);
    return true;
  }
  // Tag 116 changes a page number that is already there. A destination whose first item is not a
  // number gives false.
  if (Tag != 116) return false;
  TPDFDictionary* Action = Annot->EnsureDictFor("A");
  TPDFArray* D = ArrayOf(Action, "D");
  if (D == nullptr || D->Count() == 0) return false;
  auto* Page = As<TPDFNumeric>(D->GetItemFollowed(0));
  if (Page == nullptr) return false;
  // Undoes the step from 0-based to 1-based in AnalyseAction: page 5 is stored as 4. Converting to
  // double first keeps the subtraction from overflowing.
  Page->SetTo(static_cast<double>(NewValue) - 1);
  D->SetChanged(true);
  return true;
}

bool TPDFAnnots::SetIndRefProp(int32_t Index, int32_t Tag, TPDFIndRef* NewValue) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr || Tag != 131 || NewValue == nullptr) return false;
  if (Annot->FindValueByKeyName("A", false) == nullptr) Annot->Add("A", Annot->Owner()->NewDictionary());
  TPDFArray* D = ArrayOf(DictOf(Annot, "A"), "D");
  if (D == nullptr || D->Count() == 0) return false;
  // Read unfollowed, because the reference itself is to be redirected and not the page it points
  // to.
  auto* Page = As<TPDFIndRef>(D->GetItem(0));
  if (Page == nullptr) return false;
  Page->CopyRef(NewValue);
  D->SetChanged(true);
  return true;
}

bool TPDFAnnots::SetStringProp(int32_t Index, int32_t Tag, const std::u16string& NewValue) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  // These four tags live in the annotation itself; the tags handled further down belong to its
  // action.
  const char* Own = Tag == 102 ? "Contents" : Tag == 103 ? "NM" : Tag == 110 ? "T" : Tag == 127 ? "Subj" : nullptr;
  if (Own != nullptr) {
    EnsureString(Annot, Own)->SetToTextString(NewValue);
    Annot->SetChanged(true);
    return true;
  }
  if (Tag == 134) {
    TPDFDictionary* Action = DictOf(Annot, "A");
    // A script is written only into an action that already exists, whereas the tags below create
    // the action when needed.
    if (Action == nullptr) return false;
    SetName(Action, "Type", "Action");
    SetName(Action, "S", "JavaScript");
    Action->PurgeKey("JS");
    Action->Add("JS", Annot->Owner()->NewString(WideToPDFTextString(NewValue), smLiteral));
    return true;
  }
  const bool ActionTag = (Tag >= 111 && Tag <= 115) || Tag == 129 || Tag == 130;
  if (!ActionTag) return false;
  // Each case also sets /S to the type its entry belongs to, so writing a URI into a launch action
  // turns it into a URI action.
  TPDFDictionary* Action = Annot->EnsureDictFor("A");
  switch (Tag) {
    case 111:
      EnsureString(Action, "URI")->SetToTextString(NewValue);
      SetName(Action, "S", "URI");
      return true;
    case 113:
      EnsureString(Action->EnsureDictFor("Win"), "F")->SetToTextString(NewValue);
      SetName(Action, "S", "Launch");
      return true;
    case 114:
    case 115:
    case 129:
    case 130:
      // The tag picks both the key and the action type: 114 and 129 write /F and /UF for Launch,
      // 115 and 130 the same keys for GoToR.
      EnsureString(Action->EnsureDictFor("F"), Tag == 114 || Tag == 115 ? "F" : "UF")->SetToTextString(NewValue);
      SetName(Action, "S", Tag == 115 || Tag == 130 ? "GoToR" : "Launch");
      return true;
    // Reached by tag 112: the type of the action cannot be set directly and changes only along
    // with the entries above.
    default:
      return false;
  }
}

bool TPDFAnnots::SetRect(int32_t Index, double Left, double Top, double Width, double Height) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  SetRectEntry(Annot, Left, Top, Width, Height);
  return true;
}

void TPDFAnnots::SetAnnotQuadPoints(int32_t Index, int32_t QuadNumber, double X1, double Y1, double X2, double Y2,
                                    double X3, double Y3, double X4, double Y4) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr || QuadNumber < 1) return;
  if (Annot->FindValueByKeyName("QuadPoints", false) == nullptr) Annot->Add("QuadPoints", Annot->Owner()->NewArray());
  TPDFArray* Quads = ArrayOf(Annot, "QuadPoints");
  // An entry that exists but is not an array is left as it is.
  if (Quads == nullptr) return;
  // A quadrilateral number cannot grow the array past what the file could hold.
  const int64_t Needed = 8 * static_cast<int64_t>(QuadNumber);
  // An empty array can thus grow to 1,048,576 numbers, which makes 131,072 the highest
  // quadrilateral it accepts.
  if (Needed > static_cast<int64_t>(Quads->Count()) + (1 << 20)) return;
  while (Quads->Count() < Needed) Quads->Add(Annot->Owner()->NewNumeric(0));
  const double Values[8] = {X1, Y1, X2, Y2, X3, Y3, X4, Y4};
  // Quadrilateral 2 needs 16 numbers and starts at 8, so its X1 goes to position 12. Using
  // QuadPosition here as in GetAnnotQuadPoints makes each value read back under the number it was
  // written with.
  const int64_t Base = Needed - 8;
  for (int32_t P = 1; P <= 8; ++P)
    if (auto* Number = As<TPDFNumeric>(Quads->GetItemFollowed(static_cast<int32_t>(QuadPosition(Base, P)))))
      Number->SetTo(Values[P - 1]);
  Quads->SetChanged(true);
}

void TPDFAnnots::SetRotation(int32_t Index, int32_t NewRotation) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return;
  if (TPDFDictionary* MK = DictOf(Annot, "MK"))
    SetNumberEntry(MK, "R", NewRotation);
  else
    SetNumberEntry(Annot, "Rotate", NewRotation);
}

bool TPDFAnnots::SetOCG(int32_t Index, TPDFIndRef* OCGRef) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  // The old entry goes first, so a null OCGRef takes the annotation out of its optional content
  // group.
  Annot->PurgeKey("OC");
  if (OCGRef != nullptr) Annot->Add("OC", OCGRef);
  return true;
}

bool TPDFAnnots::SetContents(int32_t Index, const std::string& C) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  EnsureString(Annot, "Contents")->SetTo(C);
  // The rich text in /RC is a second version of the contents; left in place, it could still show
  // the old text.
  Annot->PurgeKey("RC");
  Annot->SetChanged(true);
  return true;
}

bool TPDFAnnots::SetBorderColor(int32_t Index, double Red, double Green, double Blue) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  SetColor(Annot, {Red, Green, Blue});
  return true;
}

bool TPDFAnnots::SetBorderColorCMYK(int32_t Index, double C, double M, double Y, double K) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  SetColor(Annot, {C, M, Y, K});
  return true;
}

bool TPDFAnnots::SetMarkupAnnotStyle(int32_t Index, double Red, double Green, double Blue, double Transparency) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  SetColor(Annot, {Red, Green, Blue});
  // The value is a percentage, so 40 is stored as 0.4. PDF reads /CA as opacity, which means that
  // 100 paints the mark fully opaque.
  SetNumberEntry(Annot, "CA", Transparency / 100);
  return true;
}

bool TPDFAnnots::SetBorderStyle(int32_t Index, double Width, const std::string& Style, double DashOn,
                                double DashOff) {
  TPDFDictionary* Annot = AnnotToEdit(Index);
  if (Annot == nullptr) return false;
  TPDFStructure* Structure = Annot->Owner();
  if (Annot->FindValueByKeyName("BS", true) == nullptr) {
    TPDFDictionary* BS = Structure->NewDictionary();
    int32_t ObjNum = 0, GenNum = 0;
    // The callback may register the new dictionary as an indirect object and fill in its number.
    // If ObjNum stays 0, the dictionary is placed directly in the annotation instead.
    if (Structure->OnNewIndObj) Structure->OnNewIndObj(Structure, ObjNum, GenNum, BS);
    Annot->PurgeKey("BS");
    if (ObjNum > 0)
      Annot->Add("BS", Structure->NewIndirectRef(ObjNum, GenNum));
    else
      Annot->Add("BS", BS);
  }
  // Looked up again so that an old /BS and a new one, direct or by reference, take the same path.
  // A /BS that is not a dictionary ends here with false.
  TPDFDictionary* BS = DictOf(Annot, "BS");
  if (BS == nullptr) return false;
  // All four keys are cleared first, so the dash array of an earlier dashed border does not
  // outlive a change to another style.
  for (const char* Key : {"Type", "W", "S", "D"}) BS->PurgeKey(Key);
  BS->Add("Type", Structure->NewName("Border"));
  BS->Add("W", Structure->NewNumeric(Width));
  BS->Add("S", Structure->NewName(Style));
  if (Style == "D") BS->Add("D", Structure->NewDoubleArray({DashOn, DashOff}));
  return true;
}
