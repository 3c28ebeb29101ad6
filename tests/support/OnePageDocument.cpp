/*
 * Writes a one-page PDF as text and loads it on construction, so that tests can make references
 * into it and compare objects as text.
 */
#include "support/OnePageDocument.h"

#include <gtest/gtest.h>

#include "support/PDFFileText.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

OnePageDocument::OnePageDocument(std::map<int32_t, std::string> Objects, const std::string& CatalogEntries) {
  // Bodies passed for 1, 2 and 4 are replaced; 3 is left to the caller.
  Objects[1] = "<< /Type /Catalog /Pages 2 0 R " + CatalogEntries + " >>";
  Objects[2] = "<< /Type /Pages /Kids [4 0 R] /Count 1 >>";
  Objects[4] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";
  EXPECT_EQ(Doc.LoadFromString(MakePDFFileText(Objects), u""), lrOkay);
}

TPDFIndRef* OnePageDocument::Ref(int32_t Num) { return Doc.Structure()->NewIndirectRef(Num, 0); }

std::string OnePageDocument::Out(const TPDFObject* Obj) { return Obj != nullptr ? Obj->Output() : "nil"; }
