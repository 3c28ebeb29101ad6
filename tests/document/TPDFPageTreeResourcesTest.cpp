/*
 * Loads small documents built in memory and checks what TPDFPageTree does to the resources and
 * entries of the selected page: entering fonts, images, optional content and widgets, replacing an
 * image, and reporting color spaces. A test calls Open, which loads into Doc and fetches the page
 * tree into Tree, then changes the page through Tree and reads the resulting dictionaries back.
 * Some tests call Open more than once, and Tree is fetched anew after each load.
 */
#include <gtest/gtest.h>

#include "PdfBuilder.h"
#include "document/TPDFDocument.h"
#include "document/TPDFFont.h"
#include "document/TPDFImage.h"
#include "document/TPDFPageTree.h"
#include "interactive/TPDFField.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

class PageResources : public ::testing::Test {
protected:
  // Catalog 1, root pages 2, page 3 (selected) with PageEntries; more objects after.
  void Open(const std::string& PageEntries, const std::vector<std::pair<int32_t, std::string>>& Objects = {},
            const std::string& RootEntries = "") {
    PdfBuilder B;
    B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + RootEntries + " >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + PageEntries + " >>");
    for (const auto& [Num, Text] : Objects) B.Obj(Num, Text);
    // The ASSERT macros return from the function they stand in and need it to be void, so the
    // result is handed over in Tree.
    ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
    Tree = Doc.PageTree();
    ASSERT_NE(Tree->ThisPage(), nullptr);
  }
  // Makes a reference by number alone; several tests use numbers with no object behind them.
  TPDFIndRef* Ref(int32_t Num) { return Doc.Structure()->NewIndirectRef(Num, 0); }
  TPDFDictionary* Category(const char* Name) { return Tree->GetResources()->GetDictFor(Name); }
  std::string Colors(const std::string& PageEntries, const std::vector<std::pair<int32_t, std::string>>& Objects = {}) {
    Open(PageEntries, Objects);
    return Tree->FindColorSpaces(0);
  }

  TPDFDocument Doc;
  TPDFPageTree* Tree = nullptr;
};

TEST_F(PageResources, FontsEnterOnceAndReplaceAStaleEntry) {
  Open("/Resources << /Font << /F1 9 0 R >> >>");
  TPDFFont* Font = Doc.NewStdFont(sfHelvetica);
  Tree->UseFont(Font);
  Tree->UseFont(Font);
  TPDFDictionary* Fonts = Category("Font");
  ASSERT_NE(Fonts, nullptr);
  EXPECT_EQ(Fonts->Count(), 2);
  // This font carries the name F1, which the page already maps to object 9. The name decides the
  // slot, so the count stays 2 and the entry now points at this font.
  TPDFFont Stale(Doc.Structure(), "F1");
  Stale.NewStandardFont("Courier", 1);
  Tree->UseFont(&Stale);
  EXPECT_EQ(Fonts->Count(), 2);
  EXPECT_EQ(Fonts->FindValueByKeyName("F1", false)->Output(), Stale.IndRef()->Output());
}

// A category held by reference is filled in the object it refers to, so /Old and Im1 make 2
// entries in object 5, seen by whoever else refers to it. A category that is no dictionary, such
// as the number 5, gives way to a new one with just the new entry.
TEST_F(PageResources, CategoryDictionariesSharedOrReplaced) {
  Open("/Resources << /XObject 5 0 R >>", {{5, "<< /Old 6 0 R >>"}});
  Tree->UseXObject("Im1", Ref(7));
  auto* Shared = As<TPDFDictionary>(Ref(5)->Obj());
  ASSERT_NE(Shared, nullptr);
  EXPECT_EQ(Shared->Count(), 2);

  Open("/Resources << /XObject 5 >>");
  Tree->UseXObject("Im1", Ref(7));
  ASSERT_NE(Category("XObject"), nullptr);
  EXPECT_EQ(Category("XObject")->Count(), 1);
}

TEST_F(PageResources, ResourcesComeFromTheParentOnlyOneLevelUp) {
  Open("", {}, "/Resources << /Font << /P 9 0 R >> >>");
  TPDFDictionary* Parent = As<TPDFDictionary>(Ref(2)->Obj())->GetDictFor("Resources");
  // The page uses its parent's dictionary itself, not a copy, so a change made through it reaches
  // the sibling pages.
  EXPECT_EQ(Tree->GetResources(), Parent);

  PdfBuilder B;
  B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 /Resources << /Font << /G 9 0 R >> >> >>")
      .Obj(4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 100 100] >>");
  TPDFDocument Deep;
  ASSERT_EQ(Deep.LoadFromString(B.Finish(), u""), lrOkay);
  TPDFDictionary* Own = Deep.PageTree()->GetResources();
  ASSERT_NE(Own, nullptr);
  // The grandparent's /G is not taken over. The page gets an empty dictionary of its own, which is
  // also stored as its /Resources.
  EXPECT_EQ(Own->Count(), 0);
  EXPECT_EQ(Deep.PageTree()->ThisPage()->GetDictFor("Resources"), Own);

  Open("/Resources 42");
  EXPECT_EQ(Tree->GetResources()->Count(), 0);
}

TEST_F(PageResources, OptionalContentNamesAreStable) {
  Open("", {{7, "<< /Type /OCG /Name (Layer 1) >>"}});
  const std::string Name = Tree->UseOCG(Ref(7));
  // Ten characters of prefix and eight hexadecimal digits make 18.
  EXPECT_EQ(Name.size(), 18u);
  EXPECT_EQ(Name.rfind("TrelliqOCG", 0), 0u);
  EXPECT_EQ(Name.find_first_not_of("0123456789abcdef", 10), std::string::npos);
  EXPECT_EQ(Tree->UseOCG(Ref(7)), Name);
  EXPECT_EQ(Category("Properties")->Count(), 1);
}

TEST_F(PageResources, FieldWidgetsEnterOnceAndLeave) {
  Open("", {{8, "<< /FT /Tx /T (a) /Kids [9 0 R] >>"}, {9, "<< /Subtype /Widget /Parent 8 0 R >>"}});
  TPDFField Field;
  Field.Load(Ref(8));
  ASSERT_NE(Field.FieldRef(), nullptr);
  Tree->UseField(&Field);
  Tree->UseField(&Field);
  TPDFArray* Annots = Tree->ThisPage()->GetArrayFor("Annots");
  ASSERT_NE(Annots, nullptr);
  EXPECT_EQ(Annots->Count(), 1);
  // A second entry for widget 9, put in by hand, so that ReleaseField has to remove both and may
  // not stop at the first.
  Annots->Add(Ref(9));
  Tree->ReleaseField(&Field);
  EXPECT_EQ(Annots->Count(), 0);
}

TEST_F(PageResources, ColorSpaceReportLines) {
  // The report puts this pair of characters, a backslash and a quote, around the names it
  // encloses.
  const std::string B = "\\\"";
  EXPECT_EQ(Colors("/Resources << /ColorSpace << /CS0 [/ICCBased 5 0 R] >> >>"),
            "Resource," + B + "CS0" + B + ",ICCBased,,,0,0,0\r\n");
  // The four numbers are the /C1 array, the color at full tint. The other kinds tested here show 0
  // or -1 in the number columns.
  EXPECT_EQ(Colors("/Resources << /ColorSpace << /CS1 [/Separation /Gold /DeviceCMYK << /C1 [0 0.2 0.8 0] >>] >> >>"),
            "Resource," + B + "CS1" + B + ",Separation," + B + "Gold" + B + ",DeviceCMYK,0,0.2,0.8,0\r\n");
  // One image gives two lines: its soft mask has no resource name of its own and is reported under
  // the name of the image.
  EXPECT_EQ(Colors("/Resources << /XObject << /Im1 5 0 R >> >>",
                   {{5, "<< /Subtype /Image /ColorSpace /DeviceRGB /SMask 6 0 R /Length 0 >>\nstream\n\nendstream"},
                    {6, "<< /Subtype /Image /ColorSpace /DeviceGray /Length 0 >>\nstream\n\nendstream"}}),
            "XObject," + B + "Im1" + B + ",Image,," + B + "DeviceRGB" + B + ",-1,-1,-1,-1\r\n" + "XObject," + B +
                "Im1" + B + ",ImageSMask,," + B + "DeviceGray" + B + ",-1,-1,-1,-1\r\n");
  // An /Indexed space whose lookup table is a string gives no line; the same space with its table
  // in a stream gives one.
  EXPECT_EQ(Colors("/Resources << /ColorSpace << /I [/Indexed /DeviceRGB 1 (abcdef)] >> >>"), "");
  EXPECT_EQ(Colors("/Resources << /ColorSpace << /I [/Indexed /DeviceRGB 1 5 0 R] >> >>",
                   {{5, "<< /Length 6 >>\nstream\nabcdef\nendstream"}}),
            "Resource," + B + "I" + B + ",Indexed," + B + "DeviceRGB" + B + ",,-1,-1,-1,-1\r\n");
  // A form that lists itself and a DeviceN whose colorants refer back end.
  const std::string Cyclic = Colors(
      "/Resources 5 0 R",
      {{5, "<< /XObject << /Fm 6 0 R >> /ColorSpace << /N [/DeviceN [/Cyan /None] /DeviceCMYK 9 0 R 7 0 R] >> >>"},
       {6, "<< /Subtype /Form /Resources 5 0 R /Length 0 >>\nstream\n\nendstream"},
       {7, "<< /Colorants << /Spot 8 0 R >> >>"},
       {8, "[/DeviceN [/Spot] /DeviceCMYK 9 0 R 7 0 R]"}});
  // The search must end although form 6 leads back to object 5, and object 8 to 7. Spot is reached
  // through /Colorants, and the colorant /None leaves no trace.
  EXPECT_NE(Cyclic.find("Cyan,Colorant"), std::string::npos);
  EXPECT_NE(Cyclic.find("Spot,Colorant"), std::string::npos);
  EXPECT_EQ(Cyclic.find("None"), std::string::npos);
}

TEST_F(PageResources, ReplaceImageInNestedFormsAndCycles) {
  Open("/Resources << /XObject << /Fm 5 0 R >> >>",
       {{5, "<< /Subtype /Form /Resources 6 0 R /Length 0 >>\nstream\n\nendstream"},
        {6, "<< /XObject << /Self 5 0 R /Im7 7 0 R >> >>"},
        {7, "<< /Subtype /Image /Length 0 >>\nstream\n\nendstream"},
        {8, "<< /Subtype /Image /Length 0 >>\nstream\n\nendstream"}});
  TPDFImage Old;
  Old.FIndRef = Ref(7);
  TPDFImage New;
  New.FIndRef = Ref(8);
  // Image 7 is reached through form 5, whose resources list the form again. New takes over the
  // name found there, the form's entry turns to 8 0 R, and the page's own /XObject gains the same
  // entry although it had none.
  EXPECT_TRUE(Tree->ReplaceImage(&Old, &New));
  EXPECT_EQ(New.FName, "Im7");
  auto* Inner = As<TPDFDictionary>(Ref(6)->Obj())->GetDictFor("XObject");
  EXPECT_EQ(Inner->FindValueByKeyName("Im7", false)->Output(), "8 0 R");
  EXPECT_EQ(Category("XObject")->FindValueByKeyName("Im7", false)->Output(), "8 0 R");
  TPDFImage Missing;
  Missing.FIndRef = Ref(99);
  EXPECT_FALSE(Tree->ReplaceImage(&Missing, &New));
}

TEST_F(PageResources, ImagesThatIncludeEachOtherEnterOnce) {
  Open("");
  TPDFImage A, B;
  A.FName = "A";
  A.FIndRef = Ref(10);
  B.FName = "B";
  B.FIndRef = Ref(11);
  A.FIncludedBitmaps.push_back(&B);
  B.FIncludedBitmaps.push_back(&A);
  A.FIncludedGS.push_back({"GS1", Ref(12)});
  // Each image includes the other, so following the lists without noting what was already entered
  // would not end.
  Tree->UseImage(&A);
  EXPECT_EQ(Category("XObject")->Count(), 2);
  EXPECT_EQ(Category("ExtGState")->Count(), 1);
}

TEST_F(PageResources, ThumbAndTransparencyGroup) {
  Open("/Group << /S /Old >>");
  Tree->SetThumb(Ref(5));
  Tree->SetPageTransparencyGroup("DeviceRGB", true, false);
  EXPECT_EQ(Tree->ThisPage()->FindValueByKeyName("Thumb", false)->Output(), "5 0 R");
  const TPDFDictionary* Group = Tree->ThisPage()->GetDictFor("Group");
  ASSERT_NE(Group, nullptr);
  EXPECT_EQ(Group->GetNameFor("S", ""), "Transparency");
  EXPECT_EQ(Group->GetNameFor("CS", ""), "DeviceRGB");
  // The fallback passed is the opposite of the value expected, here and for /K, so a missing key
  // fails the test.
  EXPECT_TRUE(Group->GetBooleanFor("I", false));
  EXPECT_FALSE(Group->GetBooleanFor("K", true));
}

}  // namespace
