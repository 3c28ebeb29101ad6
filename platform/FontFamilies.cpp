/*
 * Reports the installed font families that serve a Windows character set, with fontconfig as the
 * source. EnumFontFamilies turns the character set into a list of languages and asks fontconfig
 * for its fonts; ServesCharset then judges each font by its language coverage before the family
 * name goes to the callback. An unknown character set, a missing fontconfig or a failed fontconfig
 * request ends the work without a callback.
 */
#include "platform/FontFamilies.h"

#include <memory>
#include <set>
#include <vector>

#include "platform/TFontconfig.h"

namespace {

constexpr int32_t kAnsiCharset = 0;
constexpr int32_t kDefaultCharset = 1;
constexpr int32_t kSymbolCharset = 2;

struct TCharsetLanguages {
  int32_t Charset;
  std::vector<const char*> Languages;  // all of them must be covered
};

// Windows character sets by the languages their code pages are made for.
const std::vector<TCharsetLanguages>& CharsetLanguages() {
  // Built once, on first use. EnumFontFamilies keeps a pointer to a row's list, which stays valid
  // because the table is never changed afterwards. The default and symbol sets have no row, since
  // ServesCharset decides them without a list.
  static const std::vector<TCharsetLanguages> Table = {
      {kAnsiCharset, {"en", "fr", "de", "es"}},
      {77, {"en", "fr", "de", "es"}},   // MAC_CHARSET
      {128, {"ja"}},                    // SHIFTJIS_CHARSET
      {129, {"ko"}},                    // HANGEUL_CHARSET
      {130, {"ko"}},                    // JOHAB_CHARSET
      {134, {"zh-cn"}},                 // GB2312_CHARSET
      {136, {"zh-tw"}},                 // CHINESEBIG5_CHARSET
      {161, {"el"}},                    // GREEK_CHARSET
      {162, {"tr"}},                    // TURKISH_CHARSET
      {163, {"vi"}},                    // VIETNAMESE_CHARSET
      {177, {"he"}},                    // HEBREW_CHARSET
      {178, {"ar"}},                    // ARABIC_CHARSET
      {186, {"lt", "lv", "et"}},        // BALTIC_CHARSET
      {204, {"ru"}},                    // RUSSIAN_CHARSET
      {222, {"th"}},                    // THAI_CHARSET
      {238, {"pl", "cs", "sk", "hu"}},  // EASTEUROPE_CHARSET
      {255, {"en"}},                    // OEM_CHARSET
  };
  return Table;
}

bool ServesCharset(const TFontconfig& Fc, const FcPattern* Font, int32_t Charset,
                   const std::vector<const char*>* Languages) {
  // Accepts even a font that carries no language data.
  if (Charset == kDefaultCharset) return true;
  FcLangSet* Langs = nullptr;
  // Langs points into the font's pattern, which keeps ownership, so it is not freed here.
  const bool HasLangs = Fc.FcPatternGetLangSet(Font, FC_LANG, 0, &Langs) == FcResultMatch && Langs != nullptr;
  if (Charset == kSymbolCharset) {
    FcBool Symbol = FcFalse;
    // A font without the symbol flag can still qualify: one with no language set, or with an empty
    // one, is taken as a symbol font. A single covered language rules it out.
    if (Fc.FcPatternGetBool(Font, FC_SYMBOL, 0, &Symbol) == FcResultMatch && Symbol) return true;
    if (!HasLangs) return true;
    std::unique_ptr<FcStrSet, decltype(Fc.FcStrSetDestroy)> Names(Fc.FcLangSetGetLangs(Langs), Fc.FcStrSetDestroy);
    std::unique_ptr<FcStrList, decltype(Fc.FcStrListDone)> It(Fc.FcStrListCreate(Names.get()), Fc.FcStrListDone);
    return Fc.FcStrListNext(It.get()) == nullptr;
  }
  if (!HasLangs || Languages == nullptr) return false;
  // Only an exact match counts. Fontconfig also has an answer for the same language in a different
  // territory, and refusing it keeps "zh-cn" (134) apart from "zh-tw" (136).
  for (const char* L : *Languages)
    if (Fc.FcLangSetHasLang(Langs, reinterpret_cast<const FcChar8*>(L)) != FcLangEqual) return false;
  return true;
}

}  // namespace

void EnumFontFamilies(int32_t Charset, const std::function<void(const std::string& FaceName)>& Found) {
  const std::vector<const char*>* Languages = nullptr;
  for (const TCharsetLanguages& C : CharsetLanguages())
    if (C.Charset == Charset) Languages = &C.Languages;
  // A missing list is let through only for the default and symbol sets; a number such as 200 ends
  // here, before fontconfig is looked for.
  if (Languages == nullptr && Charset != kDefaultCharset && Charset != kSymbolCharset) return;

  const TFontconfig* Library = TFontconfig::Find();
  if (Library == nullptr) return;
  const TFontconfig& Fc = *Library;
  // An empty pattern matches every font. The object set below names the properties that the listed
  // fonts carry, so any further property read in ServesCharset has to be added there.
  std::unique_ptr<FcPattern, decltype(Fc.FcPatternDestroy)> Pattern(Fc.FcPatternCreate(), Fc.FcPatternDestroy);
  std::unique_ptr<FcObjectSet, decltype(Fc.FcObjectSetDestroy)> Objects(
      Fc.FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SYMBOL, nullptr), Fc.FcObjectSetDestroy);
  if (!Pattern || !Objects) return;
  // The null configuration means fontconfig's current one.
  std::unique_ptr<FcFontSet, decltype(Fc.FcFontSetDestroy)> Fonts(
      Fc.FcFontList(nullptr, Pattern.get(), Objects.get()), Fc.FcFontSetDestroy);
  if (!Fonts) return;

  // A family has one entry per face; it is reported once, in the order found.
  std::set<std::string> Reported;
  for (int I = 0; I < Fonts->nfont; ++I) {
    const FcPattern* Font = Fonts->fonts[I];
    FcChar8* Family = nullptr;
    // Index 0 is the font's first family name; a font with several names is reported only under
    // that one.
    if (Fc.FcPatternGetString(Font, FC_FAMILY, 0, &Family) != FcResultMatch || Family == nullptr) continue;
    // Filtering comes before the name is remembered, so a face that does not serve the character
    // set cannot block a later face of the same family that does.
    if (!ServesCharset(Fc, Font, Charset, Languages)) continue;
    std::string Name(reinterpret_cast<const char*>(Family));
    if (Reported.insert(Name).second) Found(Name);
  }
}
