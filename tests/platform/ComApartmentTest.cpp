/*
 * Checks which class names count as registered and that a thread can enter and leave COM.
 */
#include "platform/ComApartment.h"

#include <gtest/gtest.h>

namespace {

TEST(ComApartmentTest, ServesTheXmlClassNamesOnly) {
  for (const char16_t* name : {u"MSXML2.DOMDocument.6.0", u"MSXML2.DOMDocument.3.0", u"MSXML2.DOMDocument",
                               u"msxml2.saxxmlreader.6.0", u"MSXML2.SAXXMLReader", u"MSXML2.MXXMLWriter.3.0",
                               u"MSXML2.MXXMLWriter"}) {
    EXPECT_TRUE(ProgIDRegistered(name));
  }
  // Matching ignores case but is otherwise exact: another version number or a trailing space is
  // refused.
  for (const char16_t* name : {u"", u"MSXML2.DOMDocument.4.0", u"Excel.Application", u"MSXML2.DOMDocument "}) {
    EXPECT_FALSE(ProgIDRegistered(name));
  }
  EXPECT_EQ(CoInitializeThread(), 0);
  CoUninitializeThread();
}

}  // namespace
