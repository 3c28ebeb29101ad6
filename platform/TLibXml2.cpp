/*
 * Binds the libxml2 functions into one shared table on first use and remembers the outcome. Find
 * reports a failed load as nullptr, while Get turns it into an exception.
 */
#include "platform/TLibXml2.h"

#include "platform/EEngineError.h"
#include "platform/TLateLibrary.h"

const TLibXml2* TLibXml2::Find() {
  static TLibXml2 Entries;
#define TLIBXML2_BIND(Name) {#Name, reinterpret_cast<void**>(&Entries.Name)},
  static const bool Bound = TLateLibrary::Bind("libxml2.so.2", {LIBXML2_FUNCTIONS(TLIBXML2_BIND)});
#undef TLIBXML2_BIND
  return Bound ? &Entries : nullptr;
}

const TLibXml2& TLibXml2::Get() {
  const TLibXml2* Lib = Find();
  if (Lib == nullptr) throw EEngineError("libxml2 cannot be loaded");
  return *Lib;
}
