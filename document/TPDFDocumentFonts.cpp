// The document's fonts: finding the font dictionaries of a file, telling
// whether pages have font resources, making fonts, the form's standard fonts,
// replacing fonts by standard ones, the HTML fonts and the no-embed list.
#include <set>
#include <unordered_set>
#include <utility>

#include "document/TPDFDocument.h"
#include "document/TPDFFont.h"
#include "document/TPDFIndObj.h"
#include "document/TPDFPageTree.h"
#include "document/TPDFToUnicodeCache.h"
#include "interactive/TPDFForm.h"
#include "platform/EEngineError.h"
#include "syntax/lists/TTrelliqStringList.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFScratchSpan.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/text/PDFDates.h"
#include "syntax/text/UTFConverters.h"

namespace {

// One row per standard font. BaseFont is what ends up as /BaseFont, FormName is the resource name
// StandardFont() gives its fonts, and Aliases is searched as plain text by IsAliasOf().
struct TStandardFontName {
  const char* BaseFont;
  const char* FormName;
  const char* Aliases;
};

// By TPDFStdFont value: the base font, the short resource name of form fonts
// and the accepted names, each followed by "*".
const TStandardFontName StandardFonts[14] = {
    {"Courier", "Cour", "Courier*CourierNew*CourierNewPS*"},
    {"Courier-Bold", "CoBo",
     "Courier-Bold*Courier,Bold*CourierNew-Bold*CourierNew,Bold*CourierNewPS,Bold*CourierNewPS,BoldMT,Bold*"
     "CourierNewPS-Bold*"},
    {"Courier-BoldOblique", "CoBO",
     "Courier-BoldOblique*Courier,BoldItalic*CourierNew-BoldItalic*CourierNew,BoldItalic*CourierNewPS-BoldItalic*"},
    {"Courier-Oblique", "CoOb",
     "Courier-Oblique*Courier,Italic*CourierNew-Italic*CourierNew,Italic*CourierNewPS-Italic*"
     "CourierNewPS,ItalicMT,Italic*"},
    {"Helvetica", "Helv", "Helvetica*Arial*ArialMT*HelveticaNeue-Roman*HelveticaNeue-UltraLight*"},
    {"Helvetica-Bold", "HeBo",
     "Helvetica-Bold*Arial,BoldMT,Bold*Helvetica,Bold*Arial-Bold*Arial,Bold*Arial-Bold*HelveticaNeue,Bold*"},
    {"Helvetica-BoldOblique", "HeBO",
     "Helvetica-BoldOblique*Helvetica-BoldItalic*Helvetica,BoldItalic*Arial-BoldItalic*Arial,BoldItalic*"},
    {"Helvetica-Oblique", "HeOb", "Helvetica-Oblique*Helvetica-Italic*Helvetica,Italic*Arial-Italic*Arial,Italic*"},
    {"Times-Roman", "Time", "Times-Roman*TimesNewRoman*TimesNewRomanPS*"},
    {"Times-Bold", "TiBo",
     "Times-Bold*TimesNewRoman-Bold*TimesNewRoman,Bold*TimesNewRomanPS-Bold*TimesNewRomanPS,Bold*"},
    {"Times-Italic", "TiIt", "Times-Italic*TimesNewRoman-Italic*TimesNewRoman,Italic*TimesNewRomanPS-Italic*"},
    {"Times-BoldItalic", "TiBI",
     "Times-BoldItalic*TimesNewRoman-BoldItalic*TimesNewRoman,BoldItalic*TimesNewRomanPS-BoldItalic*"},
    {"Symbol", "Symb", "Symbol*"},
    {"ZapfDingbats", "ZaDb", "ZapfDingbats*"},
};

// The star added to BaseFont makes the match end where a listed name ends. "Arial" is found in row
// 4 through "Arial*", but not in row 5, where "Arial" is always followed by "-Bold" or ",Bold".
// The comparison is case-sensitive, and StdFont must be 0 to 13 because it is not checked here.
bool IsAliasOf(const std::string& BaseFont, int32_t StdFont) {
  return std::string_view(StandardFonts[StdFont].Aliases).find(BaseFont + "*") != std::string_view::npos;
}

// A Type0 font whose first descendant is a dictionary: the font model reads
// it as its descendant, which is a font of its own, so the wrapper is not kept.
bool IsWrappedType0(const TPDFDictionary* Dict) {
  if (Dict->GetNameFor("Subtype", "") != "Type0") return false;
  const TPDFArray* Descendants = Dict->GetArrayFor("DescendantFonts");
  return Descendants != nullptr && Descendants->GetDictAt(0) != nullptr;
}

}  // namespace

// The new font belongs to the caller and is not in FFonts until KeepFont() takes it. With Compress
// false the font keeps its own default compression, whatever FCompressFonts says.
std::unique_ptr<TPDFFont> TPDFDocument::MakeFont(bool Compress) {
  auto Font = std::make_unique<TPDFFont>(FStructure.get(), "TrelliqF" + NewDocumentID());
  if (Compress) Font->SetCompress(FCompressFonts == 1);
  return Font;
}

// Takes ownership in both cases: a font that was not built is destroyed on return, and the caller
// gets null. A kept font lives on the heap behind its unique_ptr, so the returned pointer stays
// valid when FFonts grows.
TPDFFont* TPDFDocument::KeepFont(std::unique_ptr<TPDFFont> AFont, bool Built) {
  if (!Built) return nullptr;
  FFonts.push_back(std::move(AFont));
  return FFonts.back().get();
}

// Scans all indirect objects for dictionaries with /Type /Font and appends those not yet listed.
// The result counts the new font dictionaries met, including Type0 wrappers that are not kept, so
// it can be larger than the number of fonts added to FFonts.
int32_t TPDFDocument::FindFonts() {
  if (!FToUnicodeCache) FToUnicodeCache = std::make_unique<TPDFToUnicodeCache>();
  // Seeded with the fonts already held, so a second call, or a call after fonts were made, does
  // not list the same object twice.
  std::set<std::pair<int32_t, int32_t>> Known;
  for (const auto& Font : FFonts)
    if (Font->IndRef() != nullptr) Known.emplace(Font->IndRef()->ObjNum, Font->IndRef()->GenNum);
  int32_t Found = 0;
  for (int32_t I = 0; I < GetObjCount(); ++I) {
    TPDFIndObj* Record = IndObj(I);
    if (Record == nullptr) continue;
    TPDFDictionary* Dict = nullptr;
    // An object parsed only to be looked at is freed again when it is no
    // font: a large file would otherwise keep every object it has in memory.
    // A later access parses it again.
    TPDFScratchSpan Scratch(*FStructure);
    bool IsFont = false;
    try {
      Dict = As<TPDFDictionary>(Record->GetObj());
      IsFont = Dict != nullptr && Dict->GetNameFor("Type", "") == "Font";
    } catch (const EEngineError&) {
      // An object that cannot be parsed is passed over, so one damaged object does not end the
      // scan.
      continue;
    }
    if (!IsFont) {
      Scratch.Release();
      continue;
    }
    const std::pair<int32_t, int32_t> Numbers(Record->ObjNum(), Record->GenNum());
    if (Known.count(Numbers) != 0) continue;
    ++Found;
    // The wrapper would be dropped after reading; reading it (and its
    // /ToUnicode) would be wasted.
    if (IsWrappedType0(Dict)) continue;
    auto Font = MakeFont(false);
    try {
      Font->PopulateFromIndRef(FStructure->NewIndirectRef(Numbers.first, Numbers.second), FToUnicodeCache.get());
    } catch (const EEngineError&) {
      // What was read before the failure stands; the font is kept.
    }
    // Second check for wrappers, now on what was really read: a font that turned out to have a
    // descendant is dropped here, and the descendant is listed through its own object.
    if (Font->HasDescendantFont()) continue;
    Known.insert(Numbers);
    FFonts.push_back(std::move(Font));
  }
  return Found;
}

// FontIndex counts from 0; anything outside the list gives null.
TPDFFont* TPDFDocument::GetFont(int32_t FontIndex) const {
  if (FontIndex < 0 || FontIndex >= GetFontCount()) return nullptr;
  return FFonts[static_cast<size_t>(FontIndex)].get();
}

// Brings the two lookup sets up to date with FFonts before a query. It relies on fonts being
// appended: with 5 fonts indexed and 7 in the list, only positions 5 and 6 are added. A shorter
// list or another first font means the list was rebuilt, and then the sets are filled again from
// the start.
void TPDFDocument::SyncFontIndex() const {
  const TPDFFont* first = FFonts.empty() ? nullptr : FFonts.front().get();
  if (FFontIndexSize > FFonts.size() || (FFontIndexSize > 0 && first != FFontIndexFirst)) {
    FFontSet.clear();
    FFontNumbers.clear();
    FFontIndexSize = 0;
  }
  for (std::size_t I = FFontIndexSize; I < FFonts.size(); ++I) {
    const TPDFFont* Font = FFonts[I].get();
    FFontSet.insert(Font);
    // A font without an indirect reference can be found by pointer only, not by object number.
    if (Font->IndRef() != nullptr) FFontNumbers.insert(TPDFIndRef::NumbersKey(Font->IndRef()->ObjNum, Font->IndRef()->GenNum));
  }
  FFontIndexSize = FFonts.size();
  FFontIndexFirst = first;
}

// Only the pointer value is looked up and AFont is not dereferenced, so a pointer to a font that
// is already gone may be asked about.
bool TPDFDocument::IsFont(const TPDFFont* AFont) const {
  if (AFont == nullptr) return false;
  SyncFontIndex();
  return FFontSet.count(AFont) != 0;
}

bool TPDFDocument::FontExists(int32_t ObjNum, int32_t GenNum) const {
  SyncFontIndex();
  return FFontNumbers.count(TPDFIndRef::NumbersKey(ObjNum, GenNum)) != 0;
}

// Looks at the given node alone and does not climb to its parents. Null means that /Resources or
// its /Font is missing; an empty /Font dictionary is still returned.
TPDFDictionary* TPDFDocument::PageFontResources(const TPDFDictionary* Page) {
  if (Page == nullptr) return nullptr;
  const TPDFDictionary* Resources = Page->GetDictFor("Resources");
  return Resources != nullptr ? Resources->GetDictFor("Font") : nullptr;
}

// PageNumber 0 asks about the whole document, any other value about that one page. A page counts
// as soon as it has a /Font dictionary, even an empty one.
bool TPDFDocument::HasFontResources(int32_t PageNumber) {
  bool Result = false;
  if (PageNumber == 0) {
    std::unordered_set<const TPDFDictionary*> Seen;
    TKidsPositions Positions;
    // The first page with fonts settles it: the rest of a large file's pages
    // need not be read.
    for (TPDFDictionary* Page = FirstPage(); Page != nullptr && Seen.insert(Page).second;
         Page = NextPage(Page, &Positions)) {
      try {
        if (PageFontResources(Page) != nullptr) Result = true;
      } catch (const EEngineError&) {
      }
      if (Result) break;
    }
  } else if (FPageTree != nullptr) {
    try {
      if (PageFontResources(FPageTree->GetPage(PageNumber)) != nullptr) Result = true;
    } catch (const EEngineError&) {
    }
  }
  // Pages can inherit resources from the root of the page tree, so its fonts count for a single
  // page too. Here the dictionary must have at least one entry.
  if (const TPDFDictionary* Pages = GetPagesDict()) {
    const TPDFDictionary* Fonts = PageFontResources(Pages);
    if (Fonts != nullptr && Fonts->Count() > 0) Result = true;
  }
  return Result;
}

TPDFFont* TPDFDocument::NewStdFont(TPDFStdFont StdFont) {
  // Values past the last standard font fall back to Helvetica. NewStandardFont() takes numbers
  // from 1, so sfHelvetica, row 4, is passed as 5.
  const int32_t Index = StdFont <= sfZapfDingbats ? static_cast<int32_t>(StdFont) : static_cast<int32_t>(sfHelvetica);
  auto Font = MakeFont(false);
  Font->NewStandardFont(StandardFonts[Index].BaseFont, Index + 1);
  return KeepFont(std::move(Font), true);
}

// As in the other makers that load font data, a failed build gives null and leaves FFonts
// unchanged.
TPDFFont* TPDFDocument::NewTrueTypeFont(const std::u16string& FontName, bool Embed, bool Force, bool LoadKernPairs) {
  auto Font = MakeFont(true);
  const bool Built = Font->NewTrueTypeFont(FontName, Embed, Force, LoadKernPairs);
  return KeepFont(std::move(Font), Built);
}

TPDFFont* TPDFDocument::NewTrueTypeFontFromStream(TStream& Source) {
  auto Font = MakeFont(true);
  const bool Built = Font->NewTrueTypeFontFromStream(Source);
  return KeepFont(std::move(Font), Built);
}

TPDFFont* TPDFDocument::NewType1Font(const std::u16string& FileName) {
  auto Font = MakeFont(true);
  const bool Built = Font->NewType1Font(FileName);
  return KeepFont(std::move(Font), Built);
}

TPDFFont* TPDFDocument::NewOpenTypeFont(TStream& Source) {
  auto Font = MakeFont(true);
  const bool Built = Font->NewOpenTypeFont(Source);
  return KeepFont(std::move(Font), Built);
}

TPDFFont* TPDFDocument::NewSubsettedFont(const std::u16string& FontName, int32_t CharSet,
                                         const std::u16string& SubsetChars) {
  auto Font = MakeFont(true);
  const bool Built = Font->NewSubsettedFont(FontName, CharSet, SubsetChars, true);
  return KeepFont(std::move(Font), Built);
}

TPDFFont* TPDFDocument::NewSubsettedTrueTypeFont(const std::u16string& FontName, const std::u16string& SubsetChars,
                                                 int32_t Options) {
  auto Font = MakeFont(true);
  const bool Built = Font->NewSubsettedTrueTypeFont(WideToAnsi(FontName), SubsetChars, Options, false, 0, true);
  return KeepFont(std::move(Font), Built);
}

// There is no build result to test here, so the font is always kept, and the document's
// compression setting is not applied.
TPDFFont* TPDFDocument::NewCJKFont(int32_t CJKFontID) {
  auto Font = MakeFont(false);
  Font->NewCJKFont(CJKFontID);
  return KeepFont(std::move(Font), true);
}

// Unlike NewStdFont(), this names the font by its short form name, such as "Helv" for 4, and
// registers it under that name in the form's resources if there is a form. An ID outside 0 to 13
// becomes 4, Helvetica. Each call makes another font object.
TPDFIndRef* TPDFDocument::StandardFont(int32_t StandardFontID) {
  if (StandardFontID < 0 || StandardFontID > 13) StandardFontID = 4;
  auto Font = std::make_unique<TPDFFont>(FStructure.get(), StandardFonts[StandardFontID].FormName);
  Font->NewStandardFont(StandardFonts[StandardFontID].BaseFont, StandardFontID + 1);
  TPDFFont* Kept = KeepFont(std::move(Font), true);
  if (HasFormData()) AcroForm()->AddFontResource(Kept->Name(), Kept->IndRef());
  return Kept->IndRef();
}

// Options below 10 turn fonts with a known alias into standard Type1 fonts, and 1 also resets
// their encoding. Option 10 leaves the font as it is and removes only its embedded TrueType
// program. Higher values change nothing.
void TPDFDocument::ReplaceFontsIn(TPDFDictionary* FontResources, int32_t Options) {
  // The loop walks a copy of the entries, so changes made to objects on the way cannot disturb the
  // iteration.
  for (const TPDFEntry& Entry : std::vector<TPDFEntry>(FontResources->Entries())) {
    TPDFObject* Value = Entry.Value;
    if (const TPDFIndRef* Ref = As<TPDFIndRef>(Value)) Value = Ref->Obj();
    TPDFDictionary* Font = As<TPDFDictionary>(Value);
    if (Font == nullptr || Font->GetNameFor("Type", "") != "Font") continue;
    const std::string Subtype = Font->GetNameFor("Subtype", "");
    if (Subtype != "TrueType" && Subtype != "Type1") continue;
    if (Options < 10) {
      const std::string BaseFont = Font->GetNameFor("BaseFont", "");
      for (int32_t Std = 0; Std < 14; ++Std) {
        if (!IsAliasOf(BaseFont, Std)) continue;
        if (const TPDFDictionary* Descriptor = Font->GetDictFor("FontDescriptor")) {
          // The program is emptied, not deleted, so other references to the same stream still
          // resolve.
          if (TPDFStream* Program = Descriptor->GetStreamFor("FontFile2")) Program->SetStream(std::string());
        }
        // A standard font may go without widths and descriptor, since viewers know its metrics;
        // the old ones would describe the replaced font.
        for (const char* Key : {"FirstChar", "LastChar", "Widths", "FontDescriptor", "Subtype"}) Font->PurgeKey(Key);
        Font->Add("Subtype", FStructure->NewName("Type1"));
        Font->PurgeKey("BaseFont");
        Font->Add("BaseFont", FStructure->NewName(StandardFonts[Std].BaseFont));
        if (Options == 1) {
          Font->PurgeKey("ToUnicode");
          Font->PurgeKey("Encoding");
          Font->Add("Encoding", FStructure->NewName("WinAnsiEncoding"));
        }
      }
      // Read again because the loop may have changed it. A subset name has six letters and a plus:
      // "ABCDEF+Arial" matches no alias, so it arrives here unreplaced, with '+' at index 6.
      const std::string Current = Font->GetNameFor("BaseFont", "");
      if (Options == 1 && Current.size() > 7 && Current[6] == '+') {
        for (const char* Key : {"FirstChar", "LastChar", "ToUnicode", "Encoding"}) Font->PurgeKey(Key);
        Font->Add("Encoding", FStructure->NewName("WinAnsiEncoding"));
      }
    } else if (Options == 10) {
      const std::string BaseFont = Font->GetNameFor("BaseFont", "");
      for (int32_t Std = 0; Std < 14; ++Std) {
        if (!IsAliasOf(BaseFont, Std)) continue;
        TPDFDictionary* Descriptor = Font->GetDictFor("FontDescriptor");
        if (Descriptor == nullptr) continue;
        const TPDFIndRef* ProgramRef = As<TPDFIndRef>(Descriptor->FindValueByKeyName("FontFile2", false));
        if (ProgramRef != nullptr && As<TPDFStream>(ProgramRef->Obj()) != nullptr)
          DeleteIndObj(ProgramRef->ObjNum, ProgramRef->GenNum);
        // Removed after the deletion, because ProgramRef was taken from this entry and its numbers
        // are needed until then.
        Descriptor->PurgeKey("FontFile2");
      }
    }
  }
}

// Applies ReplaceFontsIn() to each page's fonts and then to the form's. A font shared by several
// pages is handled repeatedly without harm: every standard name is among its own aliases, so a
// replaced font gets the same values again.
void TPDFDocument::ReplaceFonts(int32_t Options) {
  const int32_t Count = FPageTree != nullptr ? FPageTree->GetPageCount() : 0;
  std::unordered_set<const TPDFDictionary*> Seen;
  for (int32_t Page = 1; Page <= Count; ++Page) {
    try {
      TPDFDictionary* Dict = FPageTree->GetPage(Page);
      // A /Count larger than the tree finds no more pages past the last one.
      if (Dict == nullptr) break;
      if (!Seen.insert(Dict).second) continue;
      if (TPDFDictionary* Fonts = PageFontResources(Dict)) ReplaceFontsIn(Fonts, Options);
    } catch (const EEngineError&) {
    }
  }
  if (HasFormData()) {
    if (TPDFDictionary* Fonts = AcroForm()->GetFormFontDict()) ReplaceFontsIn(Fonts, Options);
  }
}

void TPDFDocument::AddDefaultHTMLFonts() {
  if (FHasDefaultHTMLFonts) return;
  // The slot order is regular, bold, oblique, bold oblique; SetHTMLFont() and GetHTMLFont()
  // address the slots as 1 to 4.
  const TPDFStdFont Family[4] = {sfHelvetica, sfHelveticaBold, sfHelveticaOblique, sfHelveticaBoldOblique};
  for (size_t I = 0; I < 4; ++I) {
    FHTMLFont[I] = NewStdFont(Family[I]);
    if (FPageTree != nullptr) FPageTree->UseFont(FHTMLFont[I]);
  }
  FHasDefaultHTMLFonts = true;
}

// One empty slot is enough to replace all four fonts by the defaults. The flag has to be cleared
// first, or AddDefaultHTMLFonts() would return at once.
void TPDFDocument::SetHTMLFonts() {
  for (TPDFFont* Font : FHTMLFont) {
    if (Font == nullptr) {
      FHasDefaultHTMLFonts = false;
      AddDefaultHTMLFonts();
      break;
    }
  }
  if (FPageTree != nullptr)
    for (TPDFFont* Font : FHTMLFont) FPageTree->UseFont(Font);
}

void TPDFDocument::SetHTMLFont(const std::string& /*FontSet*/, int32_t Index, TPDFFont* AFont) {
  if (Index < 1 || Index > 4) return;
  if (!FHasDefaultHTMLFonts) {
    // The first font set fills all four slots, so styles not set later still have a font. Setting
    // 2 and then 1 leaves slots 3 and 4 with the font given for 2.
    FHTMLFont.fill(AFont);
    FHasDefaultHTMLFonts = true;
  }
  FHTMLFont[static_cast<size_t>(Index - 1)] = AFont;
}

TPDFFont* TPDFDocument::GetHTMLFont(int32_t Index) const {
  return Index >= 1 && Index <= 4 ? FHTMLFont[static_cast<size_t>(Index - 1)] : nullptr;
}

bool TPDFDocument::SetHTMLOption(const std::string& OptionName, const std::string& OptionValue) {
  // A value without '=' is ignored; accepted ones add up over several calls, in lower case.
  if (OptionName == "EquivalentTag" && OptionValue.find('=') != std::string::npos)
    FHTMLEquivalentTags.push_back(LowerCaseA(OptionValue));
  return false;
}

// Replaces the previous list; an empty FontList clears it.
void TPDFDocument::SetNoEmbedFontList(const TTrelliqStringList& FontList) {
  FNoEmbedFontList.clear();
  for (int32_t I = 0; I < FontList.Count(); ++I) FNoEmbedFontList.push_back(FontList.Get(I));
}

void TPDFDocument::ClearNoEmbedFontList() { FNoEmbedFontList.clear(); }
