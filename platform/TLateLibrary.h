#pragma once

#include <initializer_list>

// A system library opened when first needed rather than with ours.
class TLateLibrary {
public:
  struct TEntry {
    const char* Name;
    void** Slot;  // where the function's address goes
  };
  // Opens SoName and fills every entry's slot; false when the library or one
  // of the names is missing.
  static bool Bind(const char* SoName, std::initializer_list<TEntry> Entries);
};
