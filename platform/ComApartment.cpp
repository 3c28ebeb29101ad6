/*
 * Start-up and shutdown here have no effect, and class names are looked up in a fixed list. Whole
 * names are compared with ASCII letters folded, so "msxml2.domdocument" is found but the same name
 * with a version suffix that is not listed is not.
 */
#include "platform/ComApartment.h"

#include <array>

int32_t CoInitializeThread() { return 0; }

void CoUninitializeThread() {}

bool ProgIDRegistered(const std::u16string& ProgID) {
  static const std::array<const char16_t*, 9> served = {
      u"MSXML2.DOMDocument.6.0", u"MSXML2.DOMDocument.3.0", u"MSXML2.DOMDocument",
      u"MSXML2.SAXXMLReader.6.0", u"MSXML2.SAXXMLReader.3.0", u"MSXML2.SAXXMLReader",
      u"MSXML2.MXXMLWriter.6.0", u"MSXML2.MXXMLWriter.3.0", u"MSXML2.MXXMLWriter"};
  // Class names are compared without regard to ASCII case, as the registry does.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (const char16_t* name : served) {
    const std::u16string candidate(name);
    // Equal lengths are required first because the loop below indexes ProgID by the candidate's
    // length.
    if (candidate.size() != ProgID.size()) {
      continue;
    }
    bool same = true;
    for (std::size_t i = 0; i < candidate.size() && same; ++i) {
      same = lower(candidate[i]) == lower(ProgID[i]);
    }
    if (same) {
      return true;
    }
  }
  return false;
}
