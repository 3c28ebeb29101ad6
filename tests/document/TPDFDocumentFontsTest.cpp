/*
 * Builds small PDF files in memory, loads them and checks how a document finds, creates, replaces
 * and assigns fonts. PdfBuilder writes the objects, and TwoPages puts a catalog and two pages
 * around the font objects a test has added. Font scans and HasFontResources are checked apart,
 * because the scan goes through the indirect objects while HasFontResources looks at page
 * resources. The expected numbers depend on call order: a second FindFonts reports only what is
 * not yet in the list, and created fonts are appended in the order they are made.
 */
#include <gtest/gtest.h>

#include "PdfBuilder.h"
#include "document/TPDFDocument.h"
#include "document/TPDFFont.h"
#include "document/TPDFPageTree.h"
#include "document/TPDFToUnicodeCache.h"
#include "interactive/TPDFForm.h"
#include "syntax/lists/TTrelliqStringList.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"



namespace {

// These three texts form a chain by object number: the font names descriptor 6, and the descriptor
// names program 7. A test has to add them as 6 and 7, and the font as 5, because the page
// resources below say 5 0 R.
const char* kTrueType = "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FontDescriptor 6 0 R >>";
const char* kDescriptor = "<< /Type /FontDescriptor /FontName /Arial /FontFile2 7 0 R >>";
const char* kProgram = "<< /Length 4 >>\nstream\nabcd\nendstream";

// Catalog 1, pages 2 with kids 3 and 4, then Extra.
std::string TwoPages(const std::string& Page3, const std::string& Page4, PdfBuilder B = PdfBuilder()) {
  // The builder comes in by value with the caller's objects already added, so those must use
  // numbers from 5 up. Numbers 1 to 4 are taken here.
  B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R " + Page3 + " >>")
      .Obj(4, "<< /Type /Page /Parent 2 0 R " + Page4 + " >>");
  return B.Finish();
}

TEST(DocumentFonts, OneFontUsedTwiceIsFoundOnce) {
  PdfBuilder B;
  B.Obj(5, kTrueType).Obj(6, kDescriptor).Obj(7, kProgram);
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(TwoPages("/Resources << /Font << /F1 5 0 R >> >>",
                                        "/Resources << /Font << /F1 5 0 R >> >>", B),
                               u""),
            lrOkay);
  // Both pages name object 5, yet it is one font, so the first scan reports 1. The second scan
  // meets the same object, knows it already and reports 0.
  EXPECT_EQ(Doc.FindFonts(), 1);
  EXPECT_EQ(Doc.FindFonts(), 0);
  ASSERT_EQ(Doc.GetFontCount(), 1);
  TPDFFont* F = Doc.GetFont(0);
  EXPECT_EQ(F->FontName(), "Arial");
  EXPECT_EQ(F->GetFontIsEmbedded(), 1);
  EXPECT_EQ(F->FontType(), TPDFFontType::ftTrueTypeRef);
  // A search backwards from position 0 can match only at the start, so this tests the prefix. The
  // prefix has 8 characters, and 8 more make up the 16 checked next.
  EXPECT_EQ(F->Name().rfind("TrelliqF", 0), 0u);
  EXPECT_EQ(F->Name().size(), 16u);
  EXPECT_TRUE(Doc.IsFont(F));
  EXPECT_FALSE(Doc.IsFont(nullptr));
  EXPECT_TRUE(Doc.FontExists(5, 0));
  // The generation counts here: object 5 exists, but only as generation 0.
  EXPECT_FALSE(Doc.FontExists(5, 1));
  EXPECT_EQ(Doc.GetFont(1), nullptr);
  EXPECT_EQ(Doc.GetFont(-1), nullptr);
}

TEST(DocumentFonts, Type0CountsBothButKeepsTheDescendant) {
  PdfBuilder B;
  // Object 5 is the wrapper and object 8 its descendant. Object 10 is named by no page and is
  // still found, which shows that the scan does not start from the page resources.
  B.Obj(5, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Gothic /Encoding /Identity-H "
           "/DescendantFonts [8 0 R] /ToUnicode 9 0 R >>")
      .Obj(8, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Gothic /W [ 1 [ 500 ] ] >>")
      .Obj(9, "<< /Length 36 >>\nstream\nbegincmap 2 beginbfchar endbfchar \nendstream")
      .Obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      // A direct font dictionary inside resources is not found.
      ;
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(TwoPages("/Resources << /Font << /F0 5 0 R /F2 << /Type /Font /Subtype /Type1 "
                                        "/BaseFont /Courier >> >> >>",
                                        "", B),
                               u""),
            lrOkay);
  // Objects 5, 8 and 10 count as three. The wrapper 5 is then dropped in favour of 8, which leaves
  // two in the list, and the direct Courier dictionary adds nothing.
  EXPECT_EQ(Doc.FindFonts(), 3);
  ASSERT_EQ(Doc.GetFontCount(), 2);
  EXPECT_EQ(Doc.GetFont(0)->FontType(), TPDFFontType::ftTrueTypeCID);
  EXPECT_EQ(Doc.GetFont(0)->FontName(), "ABCDEF+Gothic");
  EXPECT_EQ(Doc.GetFont(1)->FontType(), TPDFFontType::ftStandard);
  // The dropped wrapper counts again; its /ToUnicode is never parsed.
  EXPECT_EQ(Doc.FindFonts(), 1);
  EXPECT_EQ(Doc.GetFontCount(), 2);
}

TEST(DocumentFonts, HasFontResources) {
  {
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(TwoPages("", "/Resources << /Font << >> >>"), u""), lrOkay);
    // Argument 0 asks about the document as a whole, and 1 and 2 ask about single pages. Page 2
    // alone has a /Font entry, and even an empty one is enough for a yes.
    EXPECT_TRUE(Doc.HasFontResources(0));
    EXPECT_FALSE(Doc.HasFontResources(1));
    EXPECT_TRUE(Doc.HasFontResources(2));
  }
  {
    PdfBuilder B;
    B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 3 /Resources << /Font << >> >> >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>");
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
    // The only page has no resources, and the /Font on the root pages node does not stand in for
    // it. The /Count of 3 is larger than the tree, and page 5 is past both, so that answer is no
    // as well.
    EXPECT_FALSE(Doc.HasFontResources(0));
    EXPECT_FALSE(Doc.HasFontResources(5));
  }
  {
    // A huge /Count and a cyclic /Kids visit each page the tree holds once.
    PdfBuilder B;
    B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 2 0 R 3 0 R] /Count 2000000000 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 9 0 R >> >> >>");
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
    // Object 9 is not in the file, so the yes rests on the /Font entry itself and not on a font
    // that can be loaded.
    EXPECT_TRUE(Doc.HasFontResources(0));
    EXPECT_FALSE(Doc.HasFontResources(5));  // no page 5, no root /Font
  }
}

TEST(DocumentFonts, AnEmptyFirstKidHidesNoPage) {
  // qpdf and pdfinfo count 2 pages, pdffonts lists Helvetica and Courier.
  PdfBuilder B;
  // Kids 3 and 5 are /Pages nodes without kids, and 4 and 6 are the real pages. One empty node
  // stands before the first page and one between the two, so both FirstPage and NextPage have to
  // step over one.
  B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 2 >>")
      .Obj(3, "<< /Type /Pages /Parent 2 0 R /Kids [] /Count 0 >>")
      .Obj(4, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 9 0 R >> >> >>")
      .Obj(5, "<< /Type /Pages /Parent 2 0 R /Kids [] /Count 0 >>")
      .Obj(6, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F2 10 0 R >> >> >>")
      .Obj(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .Obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  std::string Text = B.Finish();
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(Text, u""), lrOkay);
  EXPECT_TRUE(Doc.HasFontResources(0));
  ASSERT_NE(Doc.FirstPage(), nullptr);
  EXPECT_EQ(Doc.FirstPage()->IndObjNum(), 4);
  // Stepping on from page 4 meets the empty node 5 first. A walk that stopped there would return
  // null and lose page 6.
  const TPDFDictionary* Next = Doc.NextPage(Doc.FirstPage());
  ASSERT_NE(Next, nullptr);
  EXPECT_EQ(Next->IndObjNum(), 6);
}

TEST(DocumentFonts, CreatingFonts) {
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(PdfBuilder().Pages().Finish(), u""), lrOkay);
  TPDFFont* Times = Doc.NewStdFont(sfTimesBold);
  ASSERT_NE(Times, nullptr);
  EXPECT_EQ(Times->FontName(), "Times-Bold");
  EXPECT_EQ(Times->Ascent(), 676);
  ASSERT_NE(Times->IndRef(), nullptr);
  // The new font is registered as an indirect object: looking up its number gives the very
  // dictionary the font works on, not a copy.
  EXPECT_EQ(Doc.Structure()->NewIndirectRef(Times->IndRef()->ObjNum, 0)->Obj(), Times->FontDict());
  EXPECT_EQ(Doc.GetFontCount(), 1);
  EXPECT_EQ(Doc.NewTrueTypeFont(u"Arial", true, false, false), nullptr);
  EXPECT_EQ(Doc.NewType1Font(u"a.pfb"), nullptr);
  // The two calls that returned null left no half-made entry in the list.
  EXPECT_EQ(Doc.GetFontCount(), 1);
  TPDFIndRef* Helv = Doc.StandardFont(20);
  ASSERT_NE(Helv, nullptr);
  // The font made through StandardFont goes to the end of the same list, at index 1 after
  // Times-Bold, and its indirect reference is the one returned.
  EXPECT_EQ(Doc.GetFont(1)->Name(), "Helv");
  EXPECT_EQ(Doc.GetFont(1)->FontName(), "Helvetica");
  EXPECT_EQ(Doc.GetFont(1)->IndRef(), Helv);
  EXPECT_EQ(Doc.GetFontCount(), 2);
}

TEST(DocumentFonts, ReplaceFontsByStandardOnes) {
  // Each call builds the same bytes again, so both modes start from an untouched file.
  auto File = [] {
    PdfBuilder B;
    B.Obj(5, kTrueType).Obj(6, kDescriptor).Obj(7, kProgram);
    return TwoPages("/Resources << /Font << /F1 5 0 R >> >>", "", B);
  };
  {
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(File(), u""), lrOkay);
    // Mode 0 rewrites object 5 in place as a Type1 Helvetica without a descriptor. Program object
    // 7 stays in the document, but its data is emptied.
    Doc.ReplaceFonts(0);
    auto* Font = As<TPDFDictionary>(Doc.Structure()->NewIndirectRef(5, 0)->Obj());
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Font->GetNameFor("Subtype", ""), "Type1");
    EXPECT_EQ(Font->GetNameFor("BaseFont", ""), "Helvetica");
    EXPECT_LT(Font->FindIndexByKeyName("FontDescriptor"), 0);
    auto* Program = As<TPDFStream>(Doc.Structure()->NewIndirectRef(7, 0)->Obj());
    ASSERT_NE(Program, nullptr);
    EXPECT_TRUE(Program->Stream().empty());
  }
  {
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(File(), u""), lrOkay);
    // Mode 10 keeps the TrueType font and its descriptor. It takes out only /FontFile2 and deletes
    // object 7 altogether.
    Doc.ReplaceFonts(10);
    auto* Font = As<TPDFDictionary>(Doc.Structure()->NewIndirectRef(5, 0)->Obj());
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Font->GetNameFor("Subtype", ""), "TrueType");
    EXPECT_EQ(Font->GetDictFor("FontDescriptor")->FindIndexByKeyName("FontFile2"), -1);
    EXPECT_EQ(Doc.FindObj(7), nullptr);
  }
}

TEST(DocumentFonts, HTMLFontsAndNoEmbedList) {
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(PdfBuilder().Pages().Finish(), u""), lrOkay);
  TPDFFont* F = Doc.NewStdFont(sfCourier);
  TPDFFont* G = Doc.NewStdFont(sfSymbol);
  // The first font set fills all four styles, whichever style was named. Later calls change their
  // own style only, so 3 becomes G below while 2 keeps F.
  Doc.SetHTMLFont("", 2, F);
  for (int32_t I = 1; I <= 4; ++I) EXPECT_EQ(Doc.GetHTMLFont(I), F);
  Doc.SetHTMLFont("", 3, G);
  EXPECT_EQ(Doc.GetHTMLFont(3), G);
  EXPECT_EQ(Doc.GetHTMLFont(2), F);
  EXPECT_EQ(Doc.GetHTMLFont(5), nullptr);
  EXPECT_FALSE(Doc.SetHTMLOption("EquivalentTag", "B=Strong"));
  EXPECT_FALSE(Doc.SetHTMLOption("EquivalentTag", "nothing"));
  // The pair is stored in lower case, and the text without an equals sign adds nothing, so one
  // entry remains.
  ASSERT_EQ(Doc.HTMLEquivalentTags().size(), 1u);
  EXPECT_EQ(Doc.HTMLEquivalentTags()[0], "b=strong");

  TPDFDocument Fresh;
  ASSERT_EQ(Fresh.LoadFromString(PdfBuilder().Pages().Finish(), u""), lrOkay);
  Fresh.AddDefaultHTMLFonts();
  EXPECT_EQ(Fresh.GetFontCount(), 4);
  EXPECT_EQ(Fresh.GetHTMLFont(4)->FontName(), "Helvetica-BoldOblique");
  // The default fonts also go into the /Font resources of the page tree, one entry for each of the
  // four styles.
  const TPDFDictionary* Fonts = Fresh.PageTree()->GetResources()->GetDictFor("Font");
  ASSERT_NE(Fonts, nullptr);
  EXPECT_EQ(Fonts->Count(), 4);

  TTrelliqStringList List;
  List.Add("Arial");
  List.Add("Verdana");
  Doc.SetNoEmbedFontList(List);
  EXPECT_EQ(Doc.NoEmbedFontList(), (std::vector<std::string>{"Arial", "Verdana"}));
  Doc.ClearNoEmbedFontList();
  EXPECT_TRUE(Doc.NoEmbedFontList().empty());
}

}  // namespace
