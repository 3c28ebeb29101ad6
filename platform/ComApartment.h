#pragma once

#include <cstdint>
#include <string>

// Component-object start-up per thread. Nothing on this platform needs it:
// starting answers 0 (started) and stopping does nothing, so callers keep the
// pairing without any effect.
int32_t CoInitializeThread();
void CoUninitializeThread();

// True for the class names whose objects this platform serves: the XML
// document, the SAX reader and the XML writer (our XML layer stands in for
// all three).
bool ProgIDRegistered(const std::u16string& ProgID);
