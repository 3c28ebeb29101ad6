/*
 * Checks how a document finds its interactive form through the catalog, keeps it, reloads it and
 * creates a new one. Each test builds a one-page document from a few objects and a piece of
 * catalog text. HasFormData does the searching, so the tests call it before they look at AcroForm
 * or at a repaired catalog.
 */
#include "document/TPDFDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interactive/TPDFForm.h"
#include "support/OnePageDocument.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

struct TFixture : OnePageDocument {
  using OnePageDocument::OnePageDocument;
  // The value is taken unresolved, so a reference prints as "3 0 R" and not as its target. An
  // absent key gives "nil".
  std::string CatalogEntry(const char* Key) {
    const TPDFObject* Value = Doc.GetRootDict()->FindValueByKeyName(Key, false);
    return Value != nullptr ? Value->Output() : "nil";
  }
};

TEST(TPDFDocumentFormsTest, NoFormWithoutAnAcroFormDictionary) {
  TFixture F({}, "");
  EXPECT_FALSE(F.Doc.HasFormData());
  EXPECT_EQ(F.Doc.AcroForm(), nullptr);
}

TEST(TPDFDocumentFormsTest, LoadsTheFormOnceFromAReference) {
  TFixture F({{3, "<< /Fields [5 0 R 6 0 R] >>"}, {5, "<< /FT /Tx /T (a) >>"}, {6, "<< /FT /Tx /T (b) >>"}},
             "/AcroForm 3 0 R");
  ASSERT_TRUE(F.Doc.HasFormData());
  TPDFForm* Form = F.Doc.AcroForm();
  EXPECT_EQ(Form->Count(), 2);
  EXPECT_TRUE(F.Doc.HasFormData());
  EXPECT_EQ(F.Doc.AcroForm(), Form);  // searched once
}

TEST(TPDFDocumentFormsTest, MisspeltKeyIsRepaired) {
  TFixture F({{3, "<< /Fields [5 0 R] >>"}, {5, "<< /FT /Tx >>"}}, "/Acroform 3 0 R");
  // This call moves the entry to the correctly spelt key, so it has to come before the catalog is
  // read.
  ASSERT_TRUE(F.Doc.HasFormData());
  EXPECT_EQ(F.CatalogEntry("AcroForm"), "3 0 R");
  EXPECT_EQ(F.CatalogEntry("Acroform"), "nil");
  EXPECT_EQ(F.Doc.AcroForm()->Count(), 1);
}

TEST(TPDFDocumentFormsTest, ReloadDropsAFormWhoseDictionaryIsGone) {
  TFixture F({{3, "<< /Fields [5 0 R] >>"}, {5, "<< /FT /Tx >>"}}, "/AcroForm 3 0 R");
  ASSERT_TRUE(F.Doc.HasFormData());
  // The form is already loaded here, so the reload must let go of an existing object.
  F.Doc.GetRootDict()->PurgeKey("AcroForm");
  EXPECT_FALSE(F.Doc.ReloadFormData());
  EXPECT_EQ(F.Doc.AcroForm(), nullptr);
}

TEST(TPDFDocumentFormsTest, NewAcroFormGivesAnEmptyForm) {
  TFixture F({}, "");
  EXPECT_FALSE(F.Doc.HasFormData());
  F.Doc.NewAcroForm();
  ASSERT_TRUE(F.Doc.HasFormData());
  EXPECT_EQ(F.Doc.AcroForm()->Count(), 0);
  const std::string Ref = F.CatalogEntry("AcroForm");
  // Only the ending is compared: it proves a reference without fixing the object number.
  EXPECT_EQ(Ref.substr(Ref.size() - 2), " R");
}

TEST(TPDFDocumentFormsTest, StandardFontsComeFromTheDocument) {
  TFixture F({{3, "<< /Fields [] >>"}}, "/AcroForm 3 0 R");
  ASSERT_TRUE(F.Doc.HasFormData());
  TPDFIndRef* Font = F.Doc.AcroForm()->GetFontRef("HeBo");
  ASSERT_NE(Font, nullptr);
  const auto* Dict = As<TPDFDictionary>(Font->Obj());
  ASSERT_NE(Dict, nullptr);
  EXPECT_EQ(Dict->GetNameFor("BaseFont", ""), "Helvetica-Bold");
  // Font names are matched with their case.
  EXPECT_EQ(F.Doc.AcroForm()->GetFontRef("hebo"), nullptr);
}

}  // namespace
