#include "platform/TFontconfig.h"

#include <dlfcn.h>

const TFontconfig* TFontconfig::Find() {
  static const TFontconfig* const Loaded = []() -> const TFontconfig* {
    void* Handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr) return nullptr;
    static TFontconfig Entries;
#define TFONTCONFIG_RESOLVE(Name)                                                    \
  Entries.Name = reinterpret_cast<decltype(Entries.Name)>(dlsym(Handle, #Name)); \
  if (Entries.Name == nullptr) return nullptr;
    FONTCONFIG_FUNCTIONS(TFONTCONFIG_RESOLVE)
#undef TFONTCONFIG_RESOLVE
    return &Entries;
  }();
  return Loaded;
}
