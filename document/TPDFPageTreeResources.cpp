// The resources of the selected page: entering fonts, images, forms,
// graphics states, colour spaces, patterns, shadings and optional-content
// groups, form-field widgets, image replacement and the colour-space report.
#include <algorithm>
#include <set>

#include "crypto/MD5.h"
#include "document/TPDFFont.h"
#include "document/TPDFImage.h"
#include "document/TPDFPageTree.h"
#include "document/TPDFPattern.h"
#include "interactive/TPDFAnnots.h"
#include "interactive/TPDFField.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"

namespace {

// Walks over file-controlled resource links stop this deep.
constexpr int32_t kMaxResourceDepth = 256;

// A direct object or null passes straight through, so callers can hand in a dictionary value or
// array item without knowing whether it is stored inline or by reference.
TPDFObject* Followed(TPDFObject* Obj) {
  if (const TPDFIndRef* Ref = As<TPDFIndRef>(Obj)) return Ref->Obj();
  return Obj;
}

// A missing key and a reference that leads nowhere both come out as nullptr, which the As<> casts
// around the callers then turn into one "not there" case.
TPDFObject* EntryFollowed(const TPDFDictionary* Dict, const char* Key) {
  return Followed(Dict->FindValueByKeyName(Key, false));
}

// Anything that is not a name gives an empty string, so the result can be compared or appended
// without a null check.
std::string NameText(const TPDFObject* Obj) {
  const TPDFName* Name = As<TPDFName>(Obj);
  return Name != nullptr ? Name->Name() : std::string();
}

// Two characters, a backslash and a double quote; the report puts this pair on both sides of a
// quoted name.
const std::string kQuote = "\\\"";

// Collects the colour-space report as text while walking resource dictionaries. The two sets
// remember what was already visited: Listing holds resource dictionaries, Colorants holds the
// colorant dictionaries and arrays below DeviceN spaces. They belong to one report, so a new
// report needs a fresh object.
struct TColorSpaceReport {
  std::string Lines;
  std::set<const TPDFObject*> Listing;
  std::set<const TPDFObject*> Colorants;

  void Line(const std::string& Text) { Lines += Text + "\r\n"; }

  // Writes the lines for one colour-space array, choosing the layout by its first item, the family
  // name. With the prefix P, an ICCBased array gives "P,ICCBased,,,0,0,0". A family not handled
  // below adds no line, and neither does an empty array or one nested deeper than the limit.
  void FormatArray(const TPDFArray* A, const std::string& Prefix, int32_t Depth) {
    if (A == nullptr || A->Count() == 0 || Depth > kMaxResourceDepth) return;
    const std::string F = NameText(A->GetItem(0));
    std::string L = Prefix + "," + F + ",";
    if (F == "ICCBased") {
      Line(L + ",,0,0,0");
    } else if (F == "DeviceN") {
      // Starts at 1 because item 0 is the family name. Each name in a nested array gets its own
      // line, except "None", which in PDF marks a component that produces no output.
      for (int32_t I = 1; I < A->Count(); ++I) {
        TPDFObject* Item = Followed(A->GetItem(I));
        if (const TPDFArray* Names = As<TPDFArray>(Item)) {
          for (const TPDFObject* N : Names->Items()) {
            const TPDFName* Name = As<TPDFName>(N);
            if (Name != nullptr && Name->Name() != "None") Line(L + Name->Name() + ",Colorant,-1,-1,-1,-1");
          }
        } else if (const TPDFDictionary* Attributes = As<TPDFDictionary>(Item)) {
          const TPDFDictionary* Colorants = As<TPDFDictionary>(EntryFollowed(Attributes, "Colorants"));
          // The local Colorants hides the member set, hence this->. A failed insert means the
          // dictionary was already reported, which stops repeats and also ends a cycle of spaces
          // that refer back to each other.
          if (Colorants == nullptr || !this->Colorants.insert(Colorants).second) continue;
          for (const TPDFEntry& E : Colorants->Entries()) {
            const TPDFArray* Space = As<TPDFArray>(Followed(E.Value));
            if (Space != nullptr && this->Colorants.insert(Space).second) FormatArray(Space, Prefix, Depth + 1);
          }
        }
      }
    } else if (F == "Separation" || F == "Indexed") {
      // The line is built up column by column: the quoted second item, then the name of the base
      // or alternate space, then four value columns. A column whose item has no usable name stays
      // empty, so the later ones keep their position.
      L += kQuote + NameText(A->GetItem(1)) + kQuote + ",";
      TPDFObject* Third = A->GetItem(2);
      if (const TPDFName* Name = As<TPDFName>(Third)) {
        L += Name->Name() + ",";
      } else if (const TPDFArray* Base = As<TPDFArray>(Third)) {
        // An array space is reported by its family name alone, for example ICCBased.
        L += NameText(Base->GetItem(0)) + ",";
      } else if (As<TPDFIndRef>(Third) != nullptr && As<TPDFArray>(Followed(Third)) != nullptr) {
        L += NameText(As<TPDFArray>(Followed(Third))->GetItem(0)) + ",";
      } else {
        L += ",";
      }
      TPDFObject* Fourth = Followed(A->GetItem(3));
      if (const TPDFDictionary* Function = As<TPDFDictionary>(Fourth)) {
        // C1 holds the function's output at input 1, which for a Separation is the full tint in
        // the alternate space. Without it no line is written at all.
        const TPDFArray* C1 = As<TPDFArray>(Function->FindValueByKeyName("C1", false));
        if (C1 == nullptr) return;
        auto E = [C1](int32_t I) { return C1->GetItem(I)->Output(); };
        // Trailing commas pad the values to four columns: one value v gives "v,,,", three give
        // "a,b,c,". An array of any other length than 1, 3 or 4 adds no line.
        if (C1->Count() == 1) Line(L + E(0) + ",,,");
        else if (C1->Count() == 3) Line(L + E(0) + "," + E(1) + "," + E(2) + ",");
        else if (C1->Count() == 4) Line(L + E(0) + "," + E(1) + "," + E(2) + "," + E(3));
      } else if (As<TPDFStream>(Fourth) != nullptr) {
        // A function kept in a stream has no C1 to read, so -1 fills the four columns.
        Line(L + "-1,-1,-1,-1");
      }
    }
  }

  // An array space gets the full layout of FormatArray. A plain name gets one line with Kind in
  // the family column: an Image with DeviceRGB under the prefix P gives P, Image, an empty column,
  // the quoted DeviceRGB and four times -1. Any other value, or none, adds nothing.
  void ColorSpaceOf(TPDFObject* Value, const std::string& Prefix, const std::string& Kind) {
    if (const TPDFArray* A = As<TPDFArray>(Value)) FormatArray(A, Prefix, 0);
    else if (const TPDFName* N = As<TPDFName>(Value))
      Line(Prefix + "," + Kind + ",," + kQuote + N->Name() + kQuote + ",-1,-1,-1,-1");
  }

  // Lists the named spaces of R first, then descends into its XObjects. Because each dictionary is
  // entered in Listing before the descent, a form that uses its own resources ends the recursion,
  // and resources shared by several forms are reported only at the first one.
  void List(const TPDFDictionary* R, int32_t Depth) {
    if (R == nullptr || Depth > kMaxResourceDepth || !Listing.insert(R).second) return;
    if (const TPDFDictionary* Spaces = As<TPDFDictionary>(EntryFollowed(R, "ColorSpace"))) {
      for (const TPDFEntry& E : Spaces->Entries())
        if (const TPDFArray* A = As<TPDFArray>(Followed(E.Value)))
          FormatArray(A, "Resource," + kQuote + E.Key->Name() + kQuote, 0);
    }
    if (const TPDFDictionary* XObjects = As<TPDFDictionary>(EntryFollowed(R, "XObject"))) {
      for (const TPDFEntry& E : XObjects->Entries()) {
        const TPDFStream* Stream = As<TPDFStream>(Followed(E.Value));
        if (Stream == nullptr) continue;
        const TPDFDictionary* D = Stream->Dictionary();
        const std::string Subtype = As<TPDFName>(EntryFollowed(D, "Subtype")) != nullptr
                                        ? NameText(EntryFollowed(D, "Subtype"))
                                        : std::string("Unknown");
        // The nested resources come before the XObject's own space, so their lines stand above it
        // in the report. They carry their own prefixes and do not name the form they were found
        // in.
        List(As<TPDFDictionary>(EntryFollowed(D, "Resources")), Depth + 1);
        const std::string Prefix = "XObject," + kQuote + E.Key->Name() + kQuote;
        ColorSpaceOf(EntryFollowed(D, "ColorSpace"), Prefix, Subtype);
        // A soft mask is an image with a colour space of its own; its line keeps the parent's
        // prefix and adds SMask to the kind, as in ImageSMask.
        if (const TPDFStream* Mask = As<TPDFStream>(EntryFollowed(D, "SMask")))
          ColorSpaceOf(EntryFollowed(Mask->Dictionary(), "ColorSpace"), Prefix, Subtype + "SMask");
      }
    }
  }
};

}  // namespace

// The result may be the parent node's dictionary itself and not a copy, so whatever the Use
// methods enter there is seen by other pages that inherit it.
TPDFDictionary* TPDFPageTree::GetResources() {
  TPDFDictionary* Page = FPageDict;
  if (Page == nullptr) return nullptr;
  if (Page->FindValueByKeyName("Resources", false) == nullptr) {
    // The returned page is not needed here; the lookup runs ahead of the read of FParentNode
    // below.
    GetPage(FPage);
    if (FParentNode != nullptr) {
      if (TPDFObject* Inherited = FParentNode->FindValueByKeyName("Resources", false)) {
        if (auto* Resources = As<TPDFDictionary>(Followed(Inherited))) return Resources;
      }
    }
  }
  return Page->EnsureDictFor("Resources");
}

// Makes Name lead to Ref without ever listing it twice. A missing name is added. An existing
// reference is replaced only when its numbers differ: 12 0 stays for 12 0 but gives way to 15 0.
// An existing entry that is not a reference is kept, as is any existing entry when Ref is nullptr.
void TPDFPageTree::UseResource(TPDFDictionary* Resources, const std::string& Category, const std::string& Name,
                               TPDFIndRef* Ref) {
  if (Resources == nullptr) return;
  TPDFDictionary* Entries = Resources->EnsureDictFor(Category);
  TPDFObject* Existing = Entries->FindValueByKeyName(Name, false);
  if (Existing == nullptr) {
    Entries->Add(Name, Ref);
    return;
  }
  const TPDFIndRef* Old = As<TPDFIndRef>(Existing);
  if (Old != nullptr && Ref != nullptr && (Old->ObjNum != Ref->ObjNum || Old->GenNum != Ref->GenNum)) {
    Entries->DeleteEntryByKeyName(Name);
    Entries->Add(Name, Ref);
  }
}

void TPDFPageTree::UseFont(TPDFFont* Font) {
  if (Font != nullptr) UseResource(GetResources(), "Font", Font->Name(), Font->IndRef());
}

void TPDFPageTree::UseXObject(const std::string& XOName, TPDFIndRef* XObjectRef) {
  UseResource(GetResources(), "XObject", XOName, XObjectRef);
}

void TPDFPageTree::UseGS(const std::string& GSName, TPDFIndRef* GS, TPDFDictionary* Resources) {
  UseResource(Resources != nullptr ? Resources : GetResources(), "ExtGState", GSName, GS);
}

void TPDFPageTree::UseColorSpace(const std::string& CSName, TPDFIndRef* CS) {
  UseResource(GetResources(), "ColorSpace", CSName, CS);
}

void TPDFPageTree::UsePattern(const std::string& CSName, TPDFIndRef* CS) {
  UseResource(GetResources(), "Pattern", CSName, CS);
}

void TPDFPageTree::UseShading(const std::string& CSName, TPDFIndRef* CS) {
  UseResource(GetResources(), "Shading", CSName, CS);
}

// Entered lives for one call only. Using the same image again repeats the walk, but UseResource
// leaves entries that already match alone.
void TPDFPageTree::UseImage(TPDFImage* Image) {
  std::vector<const TPDFImage*> Entered;
  UseImageOnce(Image, Entered);
}

void TPDFPageTree::UseImageOnce(TPDFImage* Image, std::vector<const TPDFImage*>& Entered) {
  // Images that draw each other are entered once each.
  if (Image == nullptr || std::find(Entered.begin(), Entered.end(), Image) != Entered.end()) return;
  // Must come before the recursion below: if A includes B and B includes A, the second visit to A
  // finds it here and returns.
  Entered.push_back(Image);
  if (FIncludedFonts != nullptr)
    for (const auto& Font : *FIncludedFonts) UseFont(Font.get());
  for (TPDFImage* Included : Image->FIncludedBitmaps) UseImageOnce(Included, Entered);
  for (const TEMFGraphicState& GS : Image->FIncludedGS) UseGS(GS.Name, GS.IndRef, GetResources());
  for (TPDFPattern* Pattern : Image->FIncludedPatterns) {
    if (Pattern == nullptr) continue;
    for (size_t I = 0; I < Pattern->FColors.size(); ++I) {
      // The call comes before FIndRef is read, so each colour is entered with the reference the
      // pattern holds after its own call. A pattern P with two colours is entered as P_0 and P_1.
      Pattern->NewPatternBitMap(Pattern->FBitmap, Pattern->FColors[I]);
      UsePattern(Pattern->FName + "_" + IntToStrA(static_cast<int64_t>(I)), Pattern->FIndRef);
    }
  }
  UseResource(GetResources(), "XObject", Image->FName, Image->FIndRef);
}

// The resource name is derived from the group's title and its reference, so the same group gets
// the same name on every call and its entry is reused. Including the reference keeps two groups
// with equal titles apart. Eight hex digits of the hash are kept.
std::string TPDFPageTree::UseOCG(TPDFIndRef* OCGRef) {
  TPDFDictionary* Resources = GetResources();
  if (Resources == nullptr || OCGRef == nullptr) return std::string();
  std::string Text;
  if (const TPDFDictionary* Group = As<TPDFDictionary>(OCGRef->Obj())) {
    if (const TPDFString* Name = As<TPDFString>(Group->FindValueByKeyName("Name", false))) Text = Name->AsString();
  }
  Text += OCGRef->Output();
  const std::string Name = "TrelliqOCG" + MD5ToHex(MD5OfString(Text)).substr(0, 8);
  UseResource(Resources, "Properties", Name, OCGRef);
  return Name;
}

void TPDFPageTree::UseField(TPDFField* Field) {
  if (FPageDict == nullptr || Field == nullptr || Field->FieldRef() == nullptr) return;
  TPDFObject* Stored = FPageDict->FindValueByKeyName("Annots", false);
  TPDFArray* Annots = As<TPDFArray>(Followed(Stored));
  // An Annots entry that is not an array is removed first, so that the new array does not end up
  // beside it under the same key.
  if (Stored != nullptr && Annots == nullptr) FPageDict->PurgeKey("Annots");
  if (Annots == nullptr) {
    Annots = FStructure->NewArray();
    FPageDict->Add("Annots", Annots);
    // The annotation list has to work on the array just created, or it would not see the field
    // added below.
    FAnnots->Attach(Annots);
  }
  // Compared by written form, so using a field twice leaves one entry in the array.
  if (!Annots->HasMatchingChild(Field->FieldRef()->Output())) Annots->Add(Field->FieldRef());
}

// Takes both the field's own reference and those of its direct kids out of the page's annotations,
// since either may be the widget listed there. The field and its Kids array are not edited here.
void TPDFPageTree::RemoveFieldWidgets(TPDFDictionary* Page, TPDFField* Field) {
  if (Page == nullptr || Field == nullptr) return;
  TPDFArray* Annots = As<TPDFArray>(EntryFollowed(Page, "Annots"));
  if (Annots == nullptr) return;
  if (Field->FieldRef() != nullptr) Annots->DeleteObj(Field->FieldRef(), true);
  if (Field->SourceDict() == nullptr) return;
  if (const TPDFArray* Kids = As<TPDFArray>(EntryFollowed(Field->SourceDict(), "Kids"))) {
    // Loops over a copy of the items, so a deletion cannot disturb the iteration even if both keys
    // lead to the same array.
    for (TPDFObject* Kid : std::vector<TPDFObject*>(Kids->Items().begin(), Kids->Items().end()))
      if (As<TPDFIndRef>(Kid) != nullptr) Annots->DeleteObj(Kid, true);
  }
}

void TPDFPageTree::ReleaseField(TPDFField* Field) { RemoveFieldWidgets(FPageDict, Field); }

// Works on the page the reference leads to, without selecting it.
void TPDFPageTree::ReleaseFieldFromPage(TPDFField* Field, TPDFIndRef* PageRef) {
  if (PageRef != nullptr) RemoveFieldWidgets(As<TPDFDictionary>(PageRef->Obj()), Field);
}

// Finds the first XObject entry that refers to the original image, on the page or inside nested
// forms, and points it at the new one. Returns false when nothing matches. Later entries for the
// same image stay as they are.
bool TPDFPageTree::ReplaceImage(TPDFImage* OriginalImage, TPDFImage* NewImage) {
  TPDFDictionary* Resources = GetResources();
  if (Resources == nullptr || OriginalImage == nullptr || NewImage == nullptr || OriginalImage->FIndRef == nullptr)
    return false;
  const std::string Original = OriginalImage->FIndRef->Output();
  std::set<const TPDFDictionary*> Searched;
  // Depth-first in entry order; each resource dictionary is searched once.
  std::function<bool(TPDFDictionary*, int32_t)> Search = [&](TPDFDictionary* R, int32_t Depth) -> bool {
    if (R == nullptr || Depth > kMaxResourceDepth || !Searched.insert(R).second) return false;
    TPDFDictionary* XObjects = As<TPDFDictionary>(EntryFollowed(R, "XObject"));
    if (XObjects == nullptr) return false;
    // The entries are copied because the match below deletes from and adds to the dictionary being
    // walked.
    for (const TPDFEntry& E : std::vector<TPDFEntry>(XObjects->Entries())) {
      if (E.Value != nullptr && E.Value->Output() == Original) {
        // Copied before the deletion, since the key belongs to the entry that goes away.
        const std::string Name = E.Key->Name();
        XObjects->DeleteEntryByKeyName(Name);
        XObjects->Add(Name, NewImage->FIndRef);
        // The new image takes over the old resource name, so content that draws that name needs no
        // change. UseImage then enters what the image depends on in the page's resources, even
        // when the match was inside a form.
        NewImage->SetName(Name);
        UseImage(NewImage);
        return true;
      }
      if (const TPDFStream* Form = As<TPDFStream>(Followed(E.Value))) {
        if (Search(As<TPDFDictionary>(EntryFollowed(Form->Dictionary(), "Resources")), Depth + 1)) return true;
      }
    }
    return false;
  };
  return Search(Resources, 0);
}

// The options have no effect on the report. Without a selected page the result is empty.
std::string TPDFPageTree::FindColorSpaces(int32_t /*Options*/) {
  TPDFDictionary* Resources = GetResources();
  if (Resources == nullptr) return std::string();
  TColorSpaceReport Report;
  Report.List(Resources, 0);
  return Report.Lines;
}

void TPDFPageTree::SetThumb(TPDFIndRef* ImageRef) {
  if (FPageDict == nullptr) return;
  FPageDict->PurgeKey("Thumb");
  FPageDict->Add("Thumb", ImageRef);
}

void TPDFPageTree::SetPageTransparencyGroup(const std::string& CS, bool IsolateFlag, bool KnockoutFlag) {
  if (FPageDict == nullptr) return;
  TPDFDictionary* Group = FStructure->NewDictionary();
  Group->Add("Type", FStructure->NewName("Group"));
  Group->Add("S", FStructure->NewName("Transparency"));
  Group->Add("CS", FStructure->NewName(CS));
  Group->Add("I", FStructure->NewBoolean(IsolateFlag));
  Group->Add("K", FStructure->NewBoolean(KnockoutFlag));
  FPageDict->PurgeKey("Group");
  FPageDict->Add("Group", Group);
}
