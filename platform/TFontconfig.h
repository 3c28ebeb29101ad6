#pragma once

#include <fontconfig/fontconfig.h>

// fontconfig, loaded when first needed rather than with the library: loading it
// and what it depends on costs more than most calls take.
#define FONTCONFIG_FUNCTIONS(X) \
  X(FcFontList) \
  X(FcFontSetDestroy) \
  X(FcLangSetGetLangs) \
  X(FcLangSetHasLang) \
  X(FcObjectSetBuild) \
  X(FcObjectSetDestroy) \
  X(FcPatternCreate) \
  X(FcPatternDestroy) \
  X(FcPatternGetBool) \
  X(FcPatternGetLangSet) \
  X(FcPatternGetString) \
  X(FcStrListCreate) \
  X(FcStrListDone) \
  X(FcStrListNext) \
  X(FcStrSetDestroy)

class TFontconfig {
public:
#define TFONTCONFIG_ENTRY(Name) decltype(&::Name) Name = nullptr;
  FONTCONFIG_FUNCTIONS(TFONTCONFIG_ENTRY)
#undef TFONTCONFIG_ENTRY

  // The loaded library, nullptr when the system has none.
  static const TFontconfig* Find();
};
