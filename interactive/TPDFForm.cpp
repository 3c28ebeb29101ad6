/*
 * Builds a flat list of field objects from the /Fields tree and edits the form dictionary as
 * fields are added, detached or deleted. Load comes first: it binds the dictionary, supplies
 * missing /Fields, /CO and /DR entries and walks the tree. FieldsArray, COArray and DRDict cache
 * those entries, so code that replaces one in the dictionary must refresh the pointer too. Font
 * positions count from 1, field indexes from 0. OnFindObject steers how references resolve during
 * the walk, so set it before Load.
 */
#include "interactive/TPDFForm.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "document/TPDFFont.h"
#include "interactive/TPDFField.h"
#include "interactive/TPDFInheritanceMemo.h"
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

namespace {

// The position is the font number, and case matters: "CoBo" is 1 while "CoBO" is 2.
constexpr std::string_view StandardFontKeys[14] = {"Cour", "CoBo", "CoBO", "CoOb", "Helv", "HeBo", "HeBO",
                                                   "HeOb", "Time", "TiBo", "TiIt", "TiBI", "Symb", "ZaDb"};

}  // namespace

// Defined here, where TPDFField is complete, because unique_ptr needs the full type to destroy the
// fields.
TPDFForm::TPDFForm() = default;
TPDFForm::~TPDFForm() = default;

int32_t TPDFForm::StandardFontID(const std::string& ResourceName) {
  for (int32_t I = 0; I < 14; ++I)
    if (StandardFontKeys[I] == ResourceName) return I;
  return -1;
}

TPDFObject* TPDFForm::Resolve(TPDFIndRef* Ref) const {
  if (Ref == nullptr) return nullptr;
  return OnFindObject ? OnFindObject(Ref) : Ref->Obj();
}

// Fields are held by unique_ptr, so this pointer, and the Parent pointers made from it, stay valid
// when the vector grows.
TPDFField* TPDFForm::AddField() {
  FPDFFields.push_back(std::make_unique<TPDFField>());
  TPDFField* Field = FPDFFields.back().get();
  Field->SetOnFindObject(OnFindObject);
  return Field;
}

void TPDFForm::Load(TPDFDictionary* AFormDict) {
  FStructure = AFormDict->Owner();
  FFormDict = AFormDict;
  if (AFormDict->FindValueByKeyName("Fields", false) == nullptr) AFormDict->Add("Fields", FStructure->NewArray());
  if (auto* Fields = As<TPDFArray>(AFormDict->FindValueByKeyName("Fields", true))) {
    FieldsArray = Fields;
    FPDFFields.clear();
    // Both are shared by all trees of this load, so a dictionary reachable from two /Fields
    // entries has its kids walked once.
    TPDFInheritanceMemo Memo;
    std::unordered_set<const TPDFDictionary*> Walked;
    for (int32_t I = 0; I < Fields->Count(); ++I)
      if (auto* Ref = As<TPDFIndRef>(Fields->GetItem(I))) LoadFieldTree(Ref, Memo, Walked);
  }
  if (AFormDict->FindValueByKeyName("CO", true) == nullptr) {
    AFormDict->PurgeKey("CO");
    AFormDict->Add("CO", FStructure->NewArray());
  }
  COArray = As<TPDFArray>(AFormDict->FindValueByKeyName("CO", true));
  if (AFormDict->FindValueByKeyName("DR", true) == nullptr) {
    AFormDict->PurgeKey("DR");
    AFormDict->Add("DR", FStructure->NewDictionary());
  }
  DRDict = As<TPDFDictionary>(AFormDict->FindValueByKeyName("DR", true));
}

// For /Fields [A B], where A has kids C and D, the list becomes A, C, D, B. The explicit stack
// keeps deep nesting from using up the call stack.
void TPDFForm::LoadFieldTree(TPDFIndRef* Root, TPDFInheritanceMemo& Memo,
                             std::unordered_set<const TPDFDictionary*>& Walked) {
  // Iterative pre-order walk. The path (from the /Fields entry down) is a set
  // of written references, so a kid naming an ancestor is skipped; a dictionary
  // met again elsewhere is a field again but its kids are walked only once.
  struct TFrame {
    TPDFField* Field;
    TPDFArray* Kids;
    int32_t Next;
    std::string Key;
  };
  std::vector<TFrame> Stack;
  std::unordered_set<std::string> Path;
  auto Visit = [&](TPDFIndRef* Ref, TPDFField* ParentField) {
    auto* Dict = As<TPDFDictionary>(Resolve(Ref));
    if (Dict == nullptr) return;
    TPDFField* Field = AddField();
    Field->Load(Ref, &Memo);
    Field->Form = this;
    Field->Parent = ParentField;
    if (ParentField == nullptr) {
      Field->DeleteParentKey();
      // Its kids inherit from it as it now stands, without a parent.
      Memo.Forget(Dict);
    }
    // An unknown type is worked out again on each request: the memo answers it.
    const TPDFFieldType Type = Field->FieldType();
    // Memo is a local of Load while the field lives on, so the pointer must be taken back before
    // Load returns.
    Field->SetInheritanceMemo(nullptr);
    // Kids of check boxes and radio buttons do not become fields of the form, and HasKids is not
    // set here for their parent.
    if (Type == ftCheckbox || Type == ftRadioButton) return;
    TPDFObject* KidsValue = Dict->FindValueByKeyName("Kids", false);
    if (auto* KidsRef = As<TPDFIndRef>(KidsValue)) KidsValue = Resolve(KidsRef);
    auto* Kids = As<TPDFArray>(KidsValue);
    if (Kids == nullptr) return;
    Field->HasKids = true;
    if (!Walked.insert(Dict).second) return;
    std::string Key = Ref->Output();
    Path.insert(Key);
    Stack.push_back({Field, Kids, 0, std::move(Key)});
  };
  Visit(Root, nullptr);
  while (!Stack.empty()) {
    TFrame& Top = Stack.back();
    if (Top.Next >= Top.Kids->Count()) {
      // Off the path once its kids are done: the same reference may turn up under another branch,
      // where it is no cycle.
      Path.erase(Top.Key);
      Stack.pop_back();
      continue;
    }
    // Next moves on before Visit runs, because Visit may push to Stack and reallocate it. Top must
    // not be read after that call.
    auto* Kid = As<TPDFIndRef>(Top.Kids->GetItem(Top.Next++));
    if (Kid == nullptr || Path.count(Kid->Output()) != 0) continue;
    Visit(Kid, Top.Field);
  }
}

TPDFField* TPDFForm::GetField(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FPDFFields[static_cast<size_t>(Index)].get() : nullptr;
}

// Compares the references as written, so two separate reference objects naming the same PDF object
// match. The first match wins.
int32_t TPDFForm::GetFormFieldIndex(const TPDFIndRef* Ref) const {
  if (Ref == nullptr) return -1;
  const std::string Wanted = Ref->Output();
  for (int32_t I = 0; I < Count(); ++I) {
    const TPDFIndRef* FieldRef = FPDFFields[static_cast<size_t>(I)]->FieldRef();
    if (FieldRef != nullptr && FieldRef->Output() == Wanted) return I;
  }
  return -1;
}

TPDFField* TPDFForm::FindFormField(const TPDFIndRef* Ref) const { return GetField(GetFormFieldIndex(Ref)); }

std::u16string TPDFForm::GetFormFieldByTitle(const std::u16string& Title) const {
  for (const auto& Field : FPDFFields)
    if (Field->Title() == Title) return Field->Value();
  return {};
}

// Writes to every field with the title, whereas GetFormFieldByTitle reads only the first one.
bool TPDFForm::SetFormFieldByTitle(const std::u16string& Title, const std::u16string& NewValue) {
  bool Found = false;
  for (const auto& Field : FPDFFields)
    if (Field->Title() == Title) {
      Field->SetValue(NewValue);
      Found = true;
    }
  return Found;
}

// The form's handler goes before the structure's. With neither set, both numbers stay 0. Before
// Load, the owner of Obj supplies the structure.
TPDFIndRef* TPDFForm::NewIndObj(TPDFObject* Obj) {
  TPDFStructure* S = FStructure != nullptr ? FStructure : Obj->Owner();
  int32_t ObjNum = 0, GenNum = 0;
  if (OnNewIndObj)
    OnNewIndObj(this, ObjNum, GenNum, Obj);
  else if (S->OnNewIndObj)
    S->OnNewIndObj(S, ObjNum, GenNum, Obj);
  return S->NewIndirectRef(ObjNum, GenNum);
}

// If IndRef leads to no dictionary, the field is still listed and returned, but none of the keys
// below are written.
TPDFField* TPDFForm::NewField(const std::u16string& Title, TPDFFieldType FieldType, TPDFIndRef* IndRef) {
  std::u16string N;
  // A period separates the parts of a full field name in PDF, so a partial name cannot hold one:
  // "Addr.City" becomes "AddrCity".
  for (const char16_t C : Title)
    if (C != u'.') N += C;
  TPDFField* Field = AddField();
  Field->Load(IndRef);
  if (FieldsArray != nullptr && IndRef != nullptr) FieldsArray->Add(IndRef);
  Field->SetChildTitle(N);
  Field->HasKids = false;
  Field->Parent = nullptr;
  Field->Form = this;
  auto* D = As<TPDFDictionary>(Resolve(IndRef));
  if (D == nullptr) return Field;
  TPDFStructure* S = D->Owner();
  auto Put = [&](const std::string& Key, TPDFObject* Value) {
    D->PurgeKey(Key);
    D->Add(Key, Value);
  };
  auto Name = [&](const std::string& Value) { return S->NewName(Value); };
  auto Number = [&](double Value) { return S->NewNumeric(Value); };
  auto TitleText = [&] { return S->NewString(WideToPDFTextString(N), smLiteral); };
  // A radio group and a parent only group their kids, so neither is marked as a widget annotation.
  if (FieldType != ftRadioButton && FieldType != ftParent) {
    Put("Type", Name("Annot"));
    Put("Subtype", Name("Widget"));
  }
  switch (FieldType) {
    case ftText:
      Put("FT", Name("Tx"));
      // Annotation flag 4 is Print: without it the widget is left out of printed pages.
      Put("F", Number(4));
      Put("T", TitleText());
      break;
    case ftPushButton:
      Put("FT", Name("Btn"));
      // 65536 is 1 << 16, the push button bit of /Ff; a check box has neither this nor the radio
      // bit.
      Put("Ff", Number(65536));
      Put("F", Number(4));
      Put("T", TitleText());
      break;
    case ftCheckbox: {
      Put("FT", Name("Btn"));
      Put("Ff", Number(0));
      Put("F", Number(4));
      Put("T", TitleText());
      Put("AS", Name("Off"));
      Put("V", Name("Off"));
      TPDFDictionary* States = S->NewDictionary();
      // A stream has to be an indirect object in PDF, so each state goes through NewIndObj.
      States->Add("Yes", NewIndObj(S->NewStream("", false)));
      States->Add("Off", NewIndObj(S->NewStream("", false)));
      TPDFDictionary* AP = S->NewDictionary();
      AP->Add("N", States);
      Put("AP", AP);
      break;
    }
    case ftRadioButton:
      Put("FT", Name("Btn"));
      // 32768 is 1 << 15, the radio bit. This dictionary stands for the group, so /Kids starts out
      // empty.
      Put("Ff", Number(32768));
      Put("T", TitleText());
      Put("AS", Name("Off"));
      Put("V", Name("Off"));
      Put("Kids", S->NewArray());
      break;
    case ftChoice:
      Put("FT", Name("Ch"));
      Put("T", TitleText());
      Put("Opt", S->NewArray());
      Put("F", Number(4));
      // 131072 is 1 << 17, the combo bit, which makes the choice a drop-down rather than a list
      // box.
      Put("Ff", Number(131072));
      Put("TU", Name("dropdownfield"));
      break;
    case ftSignature:
      // These flags belong to the form dictionary, not the field: 3 is 1 (signatures exist) plus 2
      // (append only).
      if (FFormDict != nullptr) {
        FFormDict->PurgeKey("SigFlags");
        FFormDict->Add("SigFlags", Number(3));
      }
      Put("FT", Name("Sig"));
      Put("T", TitleText());
      Put("F", Number(4));
      break;
    case ftParent:
      Put("T", TitleText());
      break;
    default:
      break;
  }
  return Field;
}

// All refusals come before AddField, so a false result leaves the list and /Fields untouched. The
// search keeps a reference from being entered twice.
bool TPDFForm::AttachField(TPDFIndRef* FieldRef) {
  if (FieldRef == nullptr || FindFormField(FieldRef) != nullptr) return false;
  if (As<TPDFDictionary>(Resolve(FieldRef)) == nullptr) return false;
  TPDFField* Field = AddField();
  Field->Load(FieldRef);
  Field->Form = this;
  if (FieldsArray != nullptr) FieldsArray->Add(FieldRef);
  return true;
}

void TPDFForm::RemoveFromArrays(const TPDFIndRef* Ref) {
  if (Ref == nullptr) return;
  TPDFIndRef* Mutable = const_cast<TPDFIndRef*>(Ref);
  if (FieldsArray != nullptr) FieldsArray->DeleteObj(Mutable, true);
  if (COArray != nullptr) COArray->DeleteObj(Mutable, true);
}

// Only the array entries go; the field object keeps its place in the list, so Count and the
// indexes do not change.
void TPDFForm::DetachField(int32_t FieldIndex) {
  if (TPDFField* Field = GetField(FieldIndex)) RemoveFromArrays(Field->FieldRef());
}

void TPDFForm::DeleteField(int32_t FieldIndex) {
  TPDFField* Field = GetField(FieldIndex);
  if (Field == nullptr) return;
  Field->DeleteFromParent();
  if (TPDFDictionary* Dict = Field->SourceDict()) Dict->RemoveKeys();
  auto It = FPDFFields.begin() + FieldIndex;
  // The object is moved, not destroyed, so Field is still valid for the FieldRef call below. Later
  // fields move down by one index.
  FDeletedFields.push_back(std::move(*It));
  FPDFFields.erase(It);
  RemoveFromArrays(Field->FieldRef());
}

// Order counts from 0, and a value out of range means the end. With three entries, 7 appends a new
// reference but moves a listed one to position 2.
void TPDFForm::SetCalcOrder(TPDFIndRef* Ref, int32_t Order) {
  if (FFormDict == nullptr || Ref == nullptr) return;
  TPDFObject* C = FFormDict->FindValueByKeyName("CO", true);
  if (C == nullptr) {
    FFormDict->PurgeKey("CO");
    C = FStructure->NewArray();
    FFormDict->Add("CO", C);
    // RemoveFromArrays works through COArray, so it has to follow the new array.
    COArray = As<TPDFArray>(C);
  }
  auto* CO = As<TPDFArray>(C);
  if (CO == nullptr) return;
  const int32_t P = CO->ItemIndexMatch(Ref);
  if (P < 0) {
    if (Order < 0 || Order >= CO->Count())
      CO->Add(Ref);
    else
      CO->Insert(Order, Ref);
    return;
  }
  if (Order < 0 || Order >= CO->Count()) Order = CO->Count() - 1;
  CO->Move(P, Order);
}

std::string TPDFForm::GetNeedAppearances() const {
  if (FFormDict == nullptr) return {};
  TPDFObject* Value = FFormDict->FindValueByKeyName("NeedAppearances", false);
  return Value != nullptr ? Value->Output() : std::string();
}

// AddKey is the value written, not whether to write: false stores an explicit false.
void TPDFForm::NeedAppearances(bool AddKey) {
  if (FFormDict == nullptr) return;
  FFormDict->PurgeKey("NeedAppearances");
  FFormDict->Add("NeedAppearances", FStructure->NewBoolean(AddKey));
}

TPDFDictionary* TPDFForm::GetFormFontDict() const {
  if (FFormDict == nullptr) return nullptr;
  const auto* DR = As<TPDFDictionary>(FFormDict->FindValueByKeyName("DR", true));
  return DR != nullptr ? As<TPDFDictionary>(DR->FindValueByKeyName("Font", true)) : nullptr;
}

int32_t TPDFForm::FontCount() const {
  const TPDFDictionary* Fonts = GetFormFontDict();
  return Fonts != nullptr ? Fonts->Count() : 0;
}

namespace {
std::string BaseFontOf(TPDFObject* Font) {
  if (auto* Ref = As<TPDFIndRef>(Font)) Font = Ref->Obj();
  const auto* Dict = As<TPDFDictionary>(Font);
  if (Dict == nullptr) return {};
  const auto* Name = As<TPDFName>(Dict->FindValueByKeyName("BaseFont", true));
  return Name != nullptr ? Name->Name() : std::string();
}
}  // namespace

std::string TPDFForm::GetFontName(const std::string& ResourceName) const {
  const TPDFDictionary* Fonts = GetFormFontDict();
  return Fonts != nullptr ? BaseFontOf(Fonts->FindValueByKeyName(ResourceName, false)) : std::string();
}

// Positions run from 1 to Count, one above the dictionary's own: Index 1 reads entry 0.
std::string TPDFForm::GetFormFontName(int32_t Index) const {
  const TPDFDictionary* Fonts = GetFormFontDict();
  if (Fonts == nullptr || Index < 1 || Index > Fonts->Count()) return {};
  return BaseFontOf(Fonts->GetEntry(Index - 1).Value);
}

std::string TPDFForm::GetFontKey(int32_t FontIndex) const {
  const TPDFDictionary* Fonts = GetFormFontDict();
  if (Fonts == nullptr || FontIndex < 1 || FontIndex > Fonts->Count()) return {};
  const TPDFName* Key = Fonts->GetEntry(FontIndex - 1).Key;
  return Key != nullptr ? Key->Name() : std::string();
}

std::string TPDFForm::GetDefaultFontKey() const { return FontCount() != 0 ? GetFontKey(1) : std::string(); }

// The form's own font wins over a standard one of the same name. For "Helv" with no reference in
// /DR /Font, OnStandardFont is asked for font 4.
TPDFIndRef* TPDFForm::GetFontRef(const std::string& ResourceName) const {
  if (const TPDFDictionary* Fonts = GetFormFontDict())
    if (auto* Ref = As<TPDFIndRef>(Fonts->FindValueByKeyName(ResourceName, false))) return Ref;
  const int32_t ID = StandardFontID(ResourceName);
  if (ID >= 0 && OnStandardFont) return OnStandardFont(ID);
  return nullptr;
}

int32_t TPDFForm::AddFontResource(const std::string& ResourceName, TPDFIndRef* FontRef) {
  if (FFormDict == nullptr) return 0;
  bool AddedDR = false;
  TPDFDictionary* DR = FFormDict->EnsureDictFor("DR", &AddedDR);
  if (AddedDR) DRDict = DR;
  TPDFDictionary* Fonts = DR->EnsureDictFor("Font");
  Fonts->PurgeKey(ResourceName);
  Fonts->Add(ResourceName, FontRef);
  const int32_t Result = Fonts->Count();
  // The added font becomes the default appearance if there is none: "Helv" gives "/Helv 0 Tf 0 0 0
  // rg", where size 0 means auto-size and the colour is black.
  if (FFormDict->FindValueByKeyName("DA", true) == nullptr) {
    FFormDict->PurgeKey("DA");
    FFormDict->Add("DA", FStructure->NewString("/" + ResourceName + " 0 Tf 0 0 0 rg", smLiteral));
  }
  return Result;
}

int32_t TPDFForm::AddFont(TPDFFont* Font) {
  if (Font == nullptr) return FontCount();
  Font->SetName(Font->Name());
  return AddFontResource(Font->Name(), Font->IndRef());
}

void TPDFForm::UseSeparationColor(const std::string& CSName, TPDFIndRef* CS) {
  if (FFormDict == nullptr) return;
  DRDict = FFormDict->EnsureDictFor("DR");
  TPDFDictionary* Spaces = DRDict->EnsureDictFor("ColorSpace");
  Spaces->PurgeKey(CSName);
  Spaces->Add(CSName, CS);
}
