#include "platform/TLibXml2.h"

#include <dlfcn.h>

#include "platform/EEngineError.h"

const TLibXml2* TLibXml2::Find() {
  static const TLibXml2* const Loaded = []() -> const TLibXml2* {
    void* Handle = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr) return nullptr;
    static TLibXml2 Entries;
#define TLIBXML2_RESOLVE(Name)                                                    \
  Entries.Name = reinterpret_cast<decltype(Entries.Name)>(dlsym(Handle, #Name)); \
  if (Entries.Name == nullptr) return nullptr;
    LIBXML2_FUNCTIONS(TLIBXML2_RESOLVE)
#undef TLIBXML2_RESOLVE
    return &Entries;
  }();
  return Loaded;
}

const TLibXml2& TLibXml2::Get() {
  const TLibXml2* Lib = Find();
  if (Lib == nullptr) throw EEngineError("libxml2 cannot be loaded");
  return *Lib;
}
