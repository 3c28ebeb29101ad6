/*
 * Binds the fontconfig functions into one shared table on the first call; the outcome, failure
 * included, is kept for later calls.
 */
#include "platform/TFontconfig.h"

#include "platform/TLateLibrary.h"

const TFontconfig* TFontconfig::Find() {
  static TFontconfig Entries;
#define TFONTCONFIG_BIND(Name) {#Name, reinterpret_cast<void**>(&Entries.Name)},
  static const bool Bound = TLateLibrary::Bind("libfontconfig.so.1", {FONTCONFIG_FUNCTIONS(TFONTCONFIG_BIND)});
#undef TFONTCONFIG_BIND
  return Bound ? &Entries : nullptr;
}
