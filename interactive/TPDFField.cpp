/*
 * Presents one form field of a PDF document on top of its dictionary, reading and editing type,
 * title, value, flags, options, page and bounds. Load comes first: it binds the dictionary, works
 * out the type and copies the title and rectangle, and the other methods work from that binding.
 * Reads of type, value and flags climb the /Parent chain, while writes land in the field's own
 * dictionary. References go through ResolveRef, so a bound OnFindObject handler decides what they
 * lead to. Type, page number and the two option lists are worked out on first need and then kept;
 * Load drops them.
 */
#include "interactive/TPDFField.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "interactive/AnnotEntries.h"
#include "interactive/TPDFInheritanceMemo.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/text/PDFTextStrings.h"
#include "syntax/text/UTFConverters.h"

namespace {

// Bits of the field flags /Ff. The radio and push-button bits are tested for button fields, the
// edit and multi-select bits when a choice value is written.
constexpr int32_t ffRadio = 0x8000;
constexpr int32_t ffPushButton = 0x10000;
constexpr int32_t ffEdit = 0x40000;
constexpr int32_t ffMultiSelect = 0x200000;

// Stores a kid's position in the object slot of a string list. The result is a number dressed as a
// pointer and must not be dereferenced; -1 stands for no kid.
void* KidIndexObject(int32_t KidIndex) { return reinterpret_cast<void*>(static_cast<intptr_t>(KidIndex)); }

// A check box or radio state name as text: UTF-8 when valid, else PDFDocEncoding.
std::u16string StateNameText(const std::string& Bytes) {
  return IsValidUTF8(Bytes) ? UTF8ToWide(Bytes) : PDFTextStringToWide(Bytes);
}

// Makes the same encoding choice as StateNameText but yields UTF-8, the form the option lists
// hold. The two must keep agreeing, or a name listed by GetSubName would no longer match its state
// when passed back as a value.
std::string StateNameUTF8(const std::string& Bytes) {
  return IsValidUTF8(Bytes) ? Bytes : PDFTextStringToUTF8(Bytes);
}

// A missing entry and one that is no string both read as empty text, so callers cannot tell them
// from an empty string.
std::u16string TextOfString(const TPDFObject* Obj) {
  const auto* S = As<TPDFString>(Obj);
  return S != nullptr ? S->AsTextString() : std::u16string();
}

// Changes a name already there in place and marks the dictionary changed. An entry of another kind
// is purged first, so that the key is not held twice.
void SetNameEntry(TPDFDictionary* Dict, const std::string& Key, const std::string& Value) {
  if (auto* Name = As<TPDFName>(Dict->FindValueByKeyName(Key, false))) {
    Name->SetTo(Value);
    Dict->SetChanged(true);
    return;
  }
  Dict->PurgeKey(Key);
  Dict->Add(Key, Dict->Owner()->NewName(Value));
}

}  // namespace

// The name lists are made when first built: a form may hold very many fields.
TPDFField::TPDFField() = default;

TPDFField::~TPDFField() = default;

// Takes nullptr, so callers can pass the result of a cast to a reference without testing it. The
// handler, when bound, has precedence over the reference's own lookup.
TPDFObject* TPDFField::ResolveRef(TPDFIndRef* Ref) const {
  if (Ref == nullptr) return nullptr;
  return FOnFindObject ? FOnFindObject(Ref) : Ref->Obj();
}

TPDFDictionary* TPDFField::ResolveParent(const TPDFDictionary* Dict, const TPDFFindObjectEvent& Resolve) {
  TPDFObject* Parent = Dict->FindValueByKeyName("Parent", false);
  if (auto* Ref = As<TPDFIndRef>(Parent)) Parent = Resolve ? Resolve(Ref) : Ref->Obj();
  return As<TPDFDictionary>(Parent);
}

// Resets what was derived from an earlier binding before it looks at the new reference. Parent is
// cleared too, so whoever builds the tree links the field after loading it. FSourceDict and FMemo
// must be set before FieldType runs, because the type may be inherited.
void TPDFField::Load(TPDFIndRef* SourceRef, TPDFInheritanceMemo* Memo) {
  Parent = nullptr;
  HasKids = false;
  FPage = -1;
  FGotSubNames = false;
  FGotDisplayNames = false;
  FFieldType = ftUnknown;
  auto* Dict = As<TPDFDictionary>(ResolveRef(SourceRef));
  if (Dict == nullptr) return;
  FFieldRef = SourceRef;
  FSourceDict = Dict;
  BindWidgetAnnot();
  FStructure = Dict->Owner();
  FMemo = Memo;
  FieldType();
  if (const auto* Rect = As<TPDFArray>(Dict->FindValueByKeyName("Rect", false))) {
    auto At = [&](int32_t I) {
      const auto* N = As<TPDFNumeric>(Rect->GetItem(I));
      return N != nullptr ? N->AsDouble() : 0.0;
    };
    // The two corners may come in either order, so they are sorted first. Top is the upper edge,
    // as PDF's y axis points up: [110 50 10 20] gives Left 10, Width 100, Height 30 and Top 20 +
    // 30 = 50. An element that is no number counts as 0.
    const double X1 = At(0), Y1 = At(1), X2 = At(2), Y2 = At(3);
    FLeft = std::min(X1, X2);
    FWidth = std::max(X1, X2) - std::min(X1, X2);
    FHeight = std::max(Y1, Y2) - std::min(Y1, Y2);
    FTop = std::min(Y1, Y2) + FHeight;
  }
  FTitle = TextOfString(Dict->FindValueByKeyName("T", true));
}

// Finds the dictionary that carries the widget. The field itself is assumed to be merged with its
// annotation, and just one case overrides that: exactly one kid, whose /Subtype is Widget. With
// two or more kids the annotation stays the field's own dictionary.
void TPDFField::BindWidgetAnnot() {
  FAnnotRef = FFieldRef;
  FAnnotDict = FSourceDict;
  FMergedAnnot = true;
  const auto* Kids = As<TPDFArray>(FSourceDict->FindValueByKeyName("Kids", true));
  if (Kids == nullptr || Kids->Count() != 1) return;
  auto* KidRef = As<TPDFIndRef>(Kids->GetItem(0));
  auto* Kid = As<TPDFDictionary>(ResolveRef(KidRef));
  if (Kid == nullptr) return;
  const auto* Subtype = As<TPDFName>(Kid->FindValueByKeyName("Subtype", false));
  if (Subtype == nullptr || Subtype->Name() != "Widget") return;
  FAnnotRef = KidRef;
  FAnnotDict = Kid;
  FMergedAnnot = false;
}

// Cuts the link in the dictionary alone. The Parent pointer stays, so Title still includes the
// ancestors' names.
bool TPDFField::DeleteParentKey() {
  if (FSourceDict != nullptr) FSourceDict->DeleteEntryByKeyName("Parent");
  return true;
}

// The nearest dictionary holding the key wins, starting with Dict itself. The result may still be
// a reference, which InheritedFlags and GetValueText resolve themselves. With a memo the answer
// comes from there; otherwise the set of visited dictionaries ends the climb when /Parent entries
// form a loop.
TPDFObject* TPDFField::GetInheritableValue(TPDFDictionary* Dict, const std::string& Name) const {
  if (Dict == nullptr) return nullptr;
  if (FMemo != nullptr) return FMemo->Lookup(Dict, Name, FOnFindObject);
  std::unordered_set<const TPDFDictionary*> Asked;
  for (TPDFDictionary* D = Dict; D != nullptr && Asked.insert(D).second; D = ResolveParent(D, FOnFindObject))
    if (TPDFObject* Value = D->FindValueByKeyName(Name, false)) return Value;
  return nullptr;
}

// Without a numeric /Ff on the field or its ancestors the flags are 0, which makes a button field
// a check box.
int32_t TPDFField::InheritedFlags() const {
  TPDFObject* Ff = GetInheritableValue(FSourceDict, "Ff");
  if (auto* Ref = As<TPDFIndRef>(Ff)) Ff = ResolveRef(Ref);
  const auto* Number = As<TPDFNumeric>(Ff);
  return Number != nullptr ? Number->AsInteger() : 0;
}

// The push-button bit is tested first and wins when both bits are set: 0x18000 is a push button,
// 0x8000 a radio button. For radio buttons this also sets HasKids, so it is not a pure test.
TPDFFieldType TPDFField::Classify(int32_t F) {
  if ((F & ffPushButton) != 0) return ftPushButton;
  if ((F & ffRadio) != 0) {
    HasKids = FSourceDict->FindIndexByKeyName("Kids") >= 0;
    return ftRadioButton;
  }
  return ftCheckbox;
}

// Keeps the type found from /FT, but not ftParent, which is derived from HasKids on each call. A
// change to HasKids after loading therefore takes effect at once. An unknown type is looked up
// again on the next call.
TPDFFieldType TPDFField::FieldType() {
  TPDFFieldType T = FFieldType;
  if (T == ftUnknown && FSourceDict != nullptr) {
    const auto* FT = As<TPDFName>(GetInheritableValue(FSourceDict, "FT"));
    if (FT != nullptr) {
      const std::string& Name = FT->Name();
      if (Name == "Tx") {
        T = ftText;
      } else if (Name == "Ch") {
        T = ftChoice;
      } else if (Name == "Sig") {
        T = ftSignature;
      } else if (Name == "Btn") {
        int32_t F = InheritedFlags();
        T = Classify(F);
        TPDFObject* Kids = FSourceDict->FindValueByKeyName("Kids", true);
        // A group may carry its button flags on the kids instead. When the field's own flags say
        // check box, the first kid's /Ff, if numeric, decides: field 0 and kid 0x8000 become a
        // radio button. Without it F is unchanged and the check box stands.
        if (T == ftCheckbox && Kids != nullptr) {
          HasKids = true;
          if (const auto* KidArray = As<TPDFArray>(Kids)) {
            TPDFObject* First = KidArray->GetItem(0);
            if (auto* Ref = As<TPDFIndRef>(First)) First = ResolveRef(Ref);
            if (const auto* Kid = As<TPDFDictionary>(First))
              if (const auto* KidFf = As<TPDFNumeric>(Kid->FindValueByKeyName("Ff", true))) F = KidFf->AsInteger();
          }
          T = Classify(F);
        }
      }
    }
    FFieldType = T;
  }
  if (HasKids && (T == ftUnknown || T == ftText)) return ftParent;
  return T;
}

// Joins the partial names from the root down to this field with dots: a root "order" with a kid
// "name" gives "order.name". An ancestor with an empty name still adds its dot.
std::u16string TPDFField::Title() const {
  // Iterative: a field tree may nest very deeply.
  std::vector<const TPDFField*> Chain;
  // Ends the climb if Parent pointers form a loop, so each field enters the name once.
  std::unordered_set<const TPDFField*> Seen;
  for (const TPDFField* F = this; F != nullptr && Seen.insert(F).second; F = F->Parent) Chain.push_back(F);
  std::u16string Result;
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    if (It != Chain.rbegin()) Result += u'.';
    Result += (*It)->FTitle;
  }
  return Result;
}

// Adds an empty /T when there is none, so new and existing titles are written through the same
// string call. FTitle changes together with the entry, because Title reads the copy and not the
// dictionary.
void TPDFField::SetTitle(const std::u16string& NewTitle) {
  if (FSourceDict != nullptr) {
    if (FSourceDict->FindValueByKeyName("T", true) == nullptr)
      FSourceDict->Add("T", FSourceDict->Owner()->NewString("", smLiteral));
    if (auto* T = As<TPDFString>(FSourceDict->FindValueByKeyName("T", true))) {
      T->SetToTextString(NewTitle);
      FSourceDict->SetChanged(true);
      FTitle = NewTitle;
    }
  }
  AppearanceChanged();
}

// The value may come from an ancestor, whereas SetValue writes to this field's own dictionary,
// where it then hides the inherited one.
std::u16string TPDFField::Value() { return GetValueText(GetInheritableValue(FSourceDict, "V")); }

void TPDFField::SetValue(const std::u16string& NewValue) {
  SetValueEntry(NewValue, "V");
  AppearanceChanged();
}

// Reading default values belongs to the field-kids layer, which this engine
// does not build; the reader answers empty.
std::u16string TPDFField::DefaultValue() { return {}; }

void TPDFField::SetDefaultValue(const std::u16string& NewValue) { SetValueEntry(NewValue, "DV"); }

// Switches on the kept FFieldType and not on FieldType(), so a text field reported as ftParent is
// still read as text. With no value, buttons read as "Off" and the other types as empty.
std::u16string TPDFField::GetValueText(TPDFObject* V) const {
  if (auto* Ref = As<TPDFIndRef>(V)) V = ResolveRef(Ref);
  switch (FFieldType) {
    case ftText:
      if (const auto* S = As<TPDFString>(V)) return S->AsTextString();
      if (const auto* Stream = As<TPDFStream>(V)) return PDFTextStringToWide(Stream->GetDecodedStream());
      return {};
    case ftCheckbox:
    case ftRadioButton:
      if (const auto* Name = As<TPDFName>(V)) return StateNameText(Name->Name());
      return u"Off";
    case ftChoice: {
      if (const auto* Name = As<TPDFName>(V)) return StateNameText(Name->Name());
      if (const auto* S = As<TPDFString>(V)) return S->AsTextString();
      std::u16string Result;
      if (const auto* Array = As<TPDFArray>(V)) {
        for (int32_t I = 0; I < Array->Count(); ++I) {
          TPDFObject* Item = Array->GetItem(I);
          if (auto* Ref = As<TPDFIndRef>(Item)) Item = ResolveRef(Ref);
          const auto* S = As<TPDFString>(Item);
          if (S == nullptr) continue;
          // Several selected options are joined with a carriage return, one of the separators
          // SetChoiceValue splits at, so a text read here can be written back. Items that are not
          // strings are left out.
          if (!Result.empty()) Result += u'\r';
          Result += S->AsTextString();
        }
      }
      return Result;
    }
    case ftSignature:
      if (const auto* Dict = As<TPDFDictionary>(V)) return Latin1ToWideString(Dict->Output());
      return {};
    default:
      return {};
  }
}

// Compares states as text but returns the key's original bytes, since a PDF name matches byte for
// byte. A state stored as the single byte E9 reads as "é"; writing that back as UTF-8 would give
// C3 A9, a name no appearance has. The field's own /AP is searched before those of its kids.
std::string TPDFField::StateNameBytes(const std::u16string& Value) {
  std::vector<TPDFDictionary*> APs;
  if (FSourceDict != nullptr) {
    if (auto* AP = As<TPDFDictionary>(FSourceDict->FindValueByKeyName("AP", true))) APs.push_back(AP);
    if (const auto* Kids = As<TPDFArray>(FSourceDict->FindValueByKeyName("Kids", true)))
      for (int32_t I = 0; I < Kids->Count(); ++I)
        if (const auto* Kid = As<TPDFDictionary>(ResolveRef(As<TPDFIndRef>(Kids->GetItem(I)))))
          if (auto* AP = As<TPDFDictionary>(Kid->FindValueByKeyName("AP", true))) APs.push_back(AP);
  }
  for (TPDFDictionary* AP : APs)
    for (const char* Sub : {"N", "R", "D"})
      if (const auto* States = As<TPDFDictionary>(AP->FindValueByKeyName(Sub, true)))
        for (const TPDFEntry& Entry : States->Entries())
          if (StateNameText(Entry.Key->Name()) == Value) return Entry.Key->Name();
  return WideToUTF8(Value);
}

// Asks FieldType() rather than the kept type, so a parent field is written like a text field. Key
// is "V" for the value or "DV" for the default; the appearance state and selected indexes follow
// "V" alone.
void TPDFField::SetValueEntry(const std::u16string& Value, const std::string& Key) {
  const TPDFFieldType T = FieldType();
  TPDFDictionary* Dict = FSourceDict;
  if (Dict == nullptr) return;
  TPDFStructure* S = Dict->Owner();
  switch (T) {
    case ftText:
    case ftParent:
      Dict->PurgeKey(Key);
      Dict->Add(Key, S->NewTextString(Value));
      break;
    case ftCheckbox:
    case ftRadioButton: {
      // Setting the kids' /AS belongs to the check-box appearance layer, not built here.
      const std::string B = StateNameBytes(Value);
      if (Dict->FindValueByKeyName(Key, false) == nullptr) Dict->Add(Key, S->NewName(""));
      if (auto* Name = As<TPDFName>(Dict->FindValueByKeyName(Key, false))) Name->SetTo(B);
      // A default value must not alter what is shown now, so /AS and the appearance entries are
      // left as they are.
      if (Key != "V") break;
      bool HasState = false;
      auto* AP = As<TPDFDictionary>(Dict->FindValueByKeyName("AP", true));
      auto* N = AP != nullptr ? As<TPDFDictionary>(AP->FindValueByKeyName("N", true)) : nullptr;
      if (N != nullptr) {
        HasState = As<TPDFIndRef>(N->FindValueByKeyName(B, false)) != nullptr;
        // Walks a copy of the entries: when a state is not a stream, the names are set in N
        // itself, and adding to N would disturb a loop over its own list.
        for (const TPDFEntry& Entry : std::vector<TPDFEntry>(N->Entries())) {
          TPDFObject* Value0 = Entry.Value;
          if (auto* Ref = As<TPDFIndRef>(Value0)) Value0 = ResolveRef(Ref);
          TPDFDictionary* Target = N;
          if (auto* Stream = As<TPDFStream>(Value0)) Target = Stream->Dictionary();
          SetNameEntry(Target, "Type", "XObject");
          SetNameEntry(Target, "Subtype", "Form");
        }
      }
      if (Dict->FindValueByKeyName("AS", false) == nullptr) Dict->Add("AS", S->NewName(""));
      // /AS has to name a state found in /N. Setting "Yes" where /N holds a reference under Yes
      // gives /AS Yes; without such a reference it becomes Off, though /V still carries the new
      // name.
      if (auto* AS = As<TPDFName>(Dict->FindValueByKeyName("AS", false))) AS->SetTo(HasState ? B : "Off");
      break;
    }
    case ftChoice:
      SetChoiceValue(Value, Key);
      break;
    default:
      break;
  }
  Dict->SetChanged(true);
}

// Turns the text into option indexes and writes the value from those. With options Red, Green,
// Blue and the text "Blue\rRed", the sorted indexes are 0 and 2: a multi-select field gets /V [Red
// Blue] and /I [0 2], a single-select one gets Red and /I [0].
void TPDFField::SetChoiceValue(const std::u16string& Value, const std::string& Key) {
  TPDFDictionary* Dict = FSourceDict;
  TPDFStructure* S = Dict->Owner();
  BuildSubNames();
  const std::string U = WideToUTF8(Value);
  std::vector<std::string> Lines;
  size_t Start = 0;
  // Runs one step past the end so that the last line is closed as well. Empty pieces are dropped:
  // in "Red\r\nBlue" nothing lies between the two separators, which leaves Red and Blue.
  for (size_t I = 0; I <= U.size(); ++I) {
    if (I == U.size() || U[I] == '\0' || U[I] == '\n' || U[I] == '\r') {
      if (I > Start) Lines.push_back(U.substr(Start, I - Start));
      Start = I + 1;
    }
  }
  // An empty text still has to be looked up, since an option may itself be empty.
  if (Lines.empty()) Lines.emplace_back();
  std::vector<int32_t> Indexes;
  for (const std::string& Line : Lines) {
    const int32_t Index = FSubNames->IndexOf(Line);
    // Lines that match no option are skipped, and a repeated line counts once.
    if (Index >= 0 && std::find(Indexes.begin(), Indexes.end(), Index) == Indexes.end()) Indexes.push_back(Index);
  }
  std::sort(Indexes.begin(), Indexes.end());
  const int32_t Flags = InheritedFlags();
  auto SubText = [&](int32_t Index) { return WideToPDFTextString(UTF8ToWide(FSubNames->Get(Index))); };
  // No line names an option. The old value goes, together with its indexes; just a field with the
  // edit flag then takes the text as typed, whole and not split into lines.
  if (Indexes.empty()) {
    Dict->PurgeKey(Key);
    if (Key == "V") Dict->PurgeKey("I");
    if ((Flags & ffEdit) != 0) Dict->Add(Key, S->NewTextString(Value));
    return;
  }
  // One selected option is stored as a plain string and several as an array, in option order
  // because the indexes were sorted.
  if ((Flags & ffMultiSelect) != 0) {
    Dict->DeleteEntryByKeyName(Key);
    if (Indexes.size() == 1) {
      Dict->Add(Key, S->NewString(SubText(Indexes[0]), smLiteral));
    } else {
      TPDFArray* Array = S->NewArray();
      for (const int32_t Index : Indexes) Array->Add(S->NewString(SubText(Index), smLiteral));
      Dict->Add(Key, Array);
    }
    if (Key == "V") {
      Dict->DeleteEntryByKeyName("I");
      Dict->Add("I", S->NewIntArray(Indexes));
    }
    return;
  }
  if (Dict->FindValueByKeyName(Key, false) == nullptr) Dict->Add(Key, S->NewString("", smLiteral));
  if (auto* Str = As<TPDFString>(Dict->FindValueByKeyName(Key, false)))
    Str->SetToTextString(UTF8ToWide(FSubNames->Get(Indexes[0])));
  if (Key == "V") {
    Dict->PurgeKey("I");
    Dict->Add("I", S->NewIntArray({Indexes[0]}));
  }
}

int32_t TPDFField::Flags() const { return InheritedFlags(); }

void TPDFField::SetFlags(int32_t NewFlags) {
  if (FSourceDict != nullptr) SetNumberEntry(FSourceDict, "Ff", NewFlags);
  AppearanceChanged();
}

// Starts from the inherited flags, because an own /Ff hides the ancestor's number entirely. With 2
// on the parent, SetReadOnly(true) writes 3 here; writing just 1 would lose the required bit.
void TPDFField::SetFlagBit(int32_t Bit, bool Value) {
  if (FSourceDict == nullptr) return;
  const int32_t Flags = Value ? (InheritedFlags() | Bit) : (InheritedFlags() & ~Bit);
  SetNumberEntry(FSourceDict, "Ff", Flags);
}

// Either bit of the mask 0x22 in /F makes the field invisible: 4 reads as visible, 6 does not. A
// missing /F means visible.
bool TPDFField::Visible() const {
  if (FSourceDict == nullptr) return true;
  const auto* F = As<TPDFNumeric>(FSourceDict->FindValueByKeyName("F", true));
  return F == nullptr || (F->AsInteger() & (2 | 0x20)) == 0;
}

// Showing and hiding a widget belongs to the field-styling layer, not built here.
void TPDFField::SetVisible(bool) {}

// Works out the 1-based page number by climbing from the page in /P to the root of the page tree
// and counting the pages that precede it at each level. After one page and a subtree with /Count
// 5, the number is 1 + 1 + 5 = 7. A field without /P keeps -1 and is looked at again on the next
// call.
int32_t TPDFField::Page() {
  if (FPage >= 0 || FSourceDict == nullptr) return FPage;
  auto* PageRef = As<TPDFIndRef>(FSourceDict->FindValueByKeyName("P", false));
  if (PageRef == nullptr) return FPage;
  int64_t Before = 0;
  std::unordered_set<std::string> Visited;
  TPDFIndRef* Node = PageRef;
  Visited.insert(Node->Output());
  while (Node != nullptr) {
    const auto* D = As<TPDFDictionary>(ResolveRef(Node));
    auto* ParentRef = D != nullptr ? As<TPDFIndRef>(D->FindValueByKeyName("Parent", false)) : nullptr;
    // Nodes are told apart by their written form, so two reference objects that print alike count
    // as one. Meeting a node again ends the climb.
    if (ParentRef == nullptr || !Visited.insert(ParentRef->Output()).second) break;
    if (const auto* ParentDict = As<TPDFDictionary>(ResolveRef(ParentRef))) {
      if (const auto* Kids = As<TPDFArray>(ParentDict->FindValueByKeyName("Kids", true))) {
        const std::string Mine = Node->Output();
        for (TPDFObject* Kid : Kids->Items()) {
          // Kids from this node on come after the page, so the count for this level stops here.
          if (Kid->Output() == Mine) break;
          const auto* KidDict = As<TPDFDictionary>(ResolveRef(As<TPDFIndRef>(Kid)));
          if (KidDict == nullptr) continue;
          const std::string Type = KidDict->DictType();
          if (Type == "Page") {
            ++Before;
          } else if (Type == "Pages") {
            const auto* Count = As<TPDFNumeric>(KidDict->FindValueByKeyName("Count", true));
            if (Count != nullptr) Before += Count->AsInteger();
          }
        }
      }
    }
    Node = ParentRef;
  }
  // The counts come from the document and are summed in 64 bits, then limited to what the 32-bit
  // result can hold.
  FPage = static_cast<int32_t>(std::clamp<int64_t>(1 + Before, INT32_MIN, INT32_MAX));
  return FPage;
}

// Lists what the field can be set to: state names for check boxes and radio buttons, export texts
// for choices. The list is created and emptied before the early returns, so callers may use
// FSubNames after this call even when there is nothing to list.
void TPDFField::BuildSubNames() {
  if (FGotSubNames) return;
  FGotSubNames = true;
  if (FSubNames == nullptr) FSubNames = std::make_unique<TTrelliqStringList>();
  FSubNames->Clear();
  if (FSourceDict == nullptr) return;
  const TPDFFieldType T = FieldType();
  const bool HasKidsKey = FSourceDict->FindIndexByKeyName("Kids") >= 0;
  if (T == ftCheckbox || T == ftRadioButton) {
    // Off comes first and is listed even if no appearance defines it.
    FSubNames->AddObject("Off", KidIndexObject(-1));
    if (!HasKidsKey) {
      AddAppearanceStates(As<TPDFDictionary>(FSourceDict->FindValueByKeyName("AP", true)), -1);
      return;
    }
    const auto* Kids = As<TPDFArray>(FSourceDict->FindValueByKeyName("Kids", true));
    if (Kids == nullptr) return;
    for (int32_t I = 0; I < Kids->Count(); ++I)
      if (const auto* Kid = As<TPDFDictionary>(ResolveRef(As<TPDFIndRef>(Kids->GetItem(I)))))
        AddAppearanceStates(As<TPDFDictionary>(Kid->FindValueByKeyName("AP", false)), I);
  } else if (T == ftChoice) {
    const auto* Opt = As<TPDFArray>(FSourceDict->FindValueByKeyName("Opt", true));
    if (Opt == nullptr) return;
    for (int32_t I = 0; I < Opt->Count(); ++I) {
      TPDFObject* Item = Opt->GetItemFollowed(I);
      if (const auto* Pair = As<TPDFArray>(Item))
        FSubNames->Add(WideToUTF8(TextOfString(Pair->GetItemFollowed(0))));
      else if (const auto* S = As<TPDFString>(Item))
        FSubNames->Add(WideToUTF8(S->AsTextString()));
    }
  }
}

// The counterpart of BuildSubNames for the texts shown to the user. An option is either one
// string, used for both lists, or an array of export text and display text; an array with fewer
// than two elements falls back to its first.
void TPDFField::BuildDisplayNames() {
  if (FGotDisplayNames) return;
  FGotDisplayNames = true;
  if (FDisplayNames == nullptr) FDisplayNames = std::make_unique<TTrelliqStringList>();
  FDisplayNames->Clear();
  if (FSourceDict == nullptr || FieldType() != ftChoice) return;
  const auto* Opt = As<TPDFArray>(FSourceDict->FindValueByKeyName("Opt", true));
  if (Opt == nullptr) return;
  for (int32_t I = 0; I < Opt->Count(); ++I) {
    TPDFObject* Item = Opt->GetItemFollowed(I);
    if (const auto* Pair = As<TPDFArray>(Item))
      FDisplayNames->Add(WideToUTF8(TextOfString(Pair->GetItemFollowed(Pair->Count() < 2 ? 0 : 1))));
    else if (const auto* S = As<TPDFString>(Item))
      FDisplayNames->Add(WideToUTF8(S->AsTextString()));
  }
}

// Gathers state names from the normal, rollover and down appearances. A name already listed is not
// added again, so it keeps the index of the kid that brought it first.
void TPDFField::AddAppearanceStates(TPDFDictionary* AP, int32_t KidIndex) {
  if (AP == nullptr) return;
  for (const char* Sub : {"N", "R", "D"}) {
    const auto* States = As<TPDFDictionary>(AP->FindValueByKeyName(Sub, true));
    if (States == nullptr) continue;
    for (const TPDFEntry& Entry : States->Entries()) {
      const std::string Name = StateNameUTF8(Entry.Key->Name());
      if (FSubNames->IndexOf(Name) < 0) FSubNames->AddObject(Name, KidIndexObject(KidIndex));
    }
  }
}

int32_t TPDFField::SubCount() {
  BuildSubNames();
  return FSubNames->Count();
}

std::string TPDFField::GetSubName(int32_t SubIndex) {
  BuildSubNames();
  return SubIndex >= 0 && SubIndex < FSubNames->Count() ? FSubNames->Get(SubIndex) : std::string();
}

std::string TPDFField::GetDisplayName(int32_t SubIndex) {
  BuildDisplayNames();
  return SubIndex >= 0 && SubIndex < FDisplayNames->Count() ? FDisplayNames->Get(SubIndex) : std::string();
}

// Renames a choice option in the lists and in /Opt, and returns 1 once /Opt has been changed. An
// empty DisplayValue means that the option shows its export text.
int32_t TPDFField::SetSubName(int32_t SubIndex, const std::u16string& Value, const std::u16string& DisplayValue) {
  if (FSourceDict == nullptr || FieldType() != ftChoice) return 0;
  BuildSubNames();
  BuildDisplayNames();
  // Both lists were built above, before this check, so a later read does not rebuild them over the
  // new texts.
  if (SubIndex < 0 || SubIndex >= FSubNames->Count()) return 0;
  const std::u16string Display = DisplayValue.empty() ? Value : DisplayValue;
  FSubNames->Put(SubIndex, WideToUTF8(Value));
  if (SubIndex < FDisplayNames->Count()) FDisplayNames->Put(SubIndex, WideToUTF8(Display));
  auto* Opt = As<TPDFArray>(FSourceDict->FindValueByKeyName("Opt", true));
  if (Opt == nullptr || SubIndex >= Opt->Count()) return 0;
  TPDFStructure* S = FSourceDict->Owner();
  TPDFObject* Item = Opt->GetItemFollowed(SubIndex);
  // A plain string has no room for a separate display text, so it is replaced by a two-element
  // array. An option that is already a pair has its strings edited in place.
  if (As<TPDFString>(Item) != nullptr) {
    Opt->Replace(SubIndex, S->NewArray({S->NewTextString(Value), S->NewTextString(Display)}));
    return 1;
  }
  if (auto* Pair = As<TPDFArray>(Item); Pair != nullptr && Pair->Count() == 2) {
    if (auto* V = As<TPDFString>(Pair->GetItemFollowed(0))) V->SetToTextString(Value);
    if (auto* D = As<TPDFString>(Pair->GetItemFollowed(1))) D->SetToTextString(Display);
    Pair->SetChanged(true);
    return 1;
  }
  return 0;
}

void TPDFField::DeleteFromParent() {
  // Emptied ancestors leave the tree one after another, without recursion.
  std::unordered_set<const TPDFField*> Seen;
  // Takes the field out of its parent's /Kids and goes on upward only while that leaves the array
  // empty. If C is the sole kid of B, and B one of two kids of A, C leaves B, B leaves A, and the
  // loop stops there. The field objects and their Parent pointers remain.
  for (TPDFField* F = this; F->Parent != nullptr && Seen.insert(F).second;) {
    TPDFField* P = F->Parent;
    if (P->FSourceDict == nullptr) return;
    auto* Kids = As<TPDFArray>(P->FSourceDict->FindValueByKeyName("Kids", true));
    if (Kids == nullptr) return;
    Kids->DeleteObj(F->FFieldRef, false);
    if (Kids->Count() > 0) return;
    F = P;
  }
}

// Once its last kid is gone, the field itself leaves the tree by the same upward path.
void TPDFField::DeleteKid(TPDFIndRef* KidRef) {
  if (FSourceDict == nullptr) return;
  auto* Kids = As<TPDFArray>(FSourceDict->FindValueByKeyName("Kids", true));
  if (Kids == nullptr) return;
  Kids->DeleteObj(KidRef, false);
  if (Kids->Count() == 0) DeleteFromParent();
}

TPDFIndRef* TPDFField::GetPageRef() const {
  return FSourceDict != nullptr ? As<TPDFIndRef>(FSourceDict->FindValueByKeyName("P", false)) : nullptr;
}

// Updates the kept numbers along with /Rect, because the getters answer from these copies and Load
// is what reads the rectangle.
void TPDFField::SetBounds(double Left, double Top, double Width, double Height) {
  if (FSourceDict != nullptr) {
    SetRectEntry(FSourceDict, Left, Top, Width, Height);
    FWidth = Width;
    FHeight = Height;
    FTop = Top;
    FLeft = Left;
  }
  AppearanceChanged();
}

// Attaches a script either as a string or as a text stream. An ActionType of "U" becomes the
// field's main action /A; other types are used as the key in /AA. An action already under that key
// is replaced.
void TPDFField::AddJavaScriptAction(const std::string& ActionType, const std::u16string& JavaScript, bool AsString,
                                    bool Compress) {
  if (FSourceDict == nullptr) return;
  TPDFStructure* S = FSourceDict->Owner();
  auto* AA = As<TPDFDictionary>(FSourceDict->FindValueByKeyName("AA", false));
  if (AA == nullptr) {
    FSourceDict->PurgeKey("AA");
    AA = S->NewDictionary();
    FSourceDict->Add("AA", AA);
  }
  TPDFDictionary* Action = S->NewDictionary();
  Action->Add("Type", S->NewName("Action"));
  Action->Add("S", S->NewName("JavaScript"));
  if (AsString) {
    Action->Add("JS", S->NewString(WideToPDFTextString(JavaScript), smLiteral));
  } else {
    TPDFStream* Stream = S->NewTextStream(JavaScript, Compress);
    // A PDF stream has to be an indirect object, so the handler is asked to register it and fill
    // in its number. ObjNum starts at 0 to show whether that happened: above 0, /JS gets a
    // reference, otherwise the stream itself.
    int32_t ObjNum = 0, GenNum = 0;
    if (S->OnNewIndObj) S->OnNewIndObj(S, ObjNum, GenNum, Stream);
    Action->Add("JS", ObjNum > 0 ? static_cast<TPDFObject*>(S->NewIndirectRef(ObjNum, GenNum)) : Stream);
  }
  TPDFDictionary* Target = ActionType == "U" ? FSourceDict : AA;
  const std::string Key = ActionType == "U" ? "A" : ActionType;
  Target->PurgeKey(Key);
  Target->Add(Key, Action);
}
