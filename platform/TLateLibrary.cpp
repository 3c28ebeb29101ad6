/*
 * Loads a shared library and stores its symbol addresses. The handle stays open because the stored
 * addresses depend on it.
 */
#include "platform/TLateLibrary.h"

#include <dlfcn.h>

bool TLateLibrary::Bind(const char* SoName, std::initializer_list<TEntry> Entries) {
  void* Handle = dlopen(SoName, RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr) return false;
  for (const TEntry& Entry : Entries) {
    *Entry.Slot = dlsym(Handle, Entry.Name);
    // Slots before the missing name are already filled, so only the result tells whether the table
    // is usable.
    if (*Entry.Slot == nullptr) return false;
  }
  return true;
}
