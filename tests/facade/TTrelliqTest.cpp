/*
 * Exercises the library facade through its public calls and through the handle lookups that
 * TOpenFacade exposes. Each test builds its own facade, whose blank document has handle
 * 0x58000000, so the literal handles below depend on the order in which documents enter the table.
 * The tests follow a load into the selection, and from there into page sizes, units and fonts,
 * since those calls act on the selected document. LastErrorCode clears the code it returns, so the
 * order of its calls matters.
 */
#include "facade/TTrelliq.h"
#include "facade/TVelmoraPDFLibrary1115.h"
#include "document/TPDFDocument.h"
#include "platform/TStringStream.h"
#include "support/PDFFileText.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Opens the handle table to the tests.
class TOpenFacade : public TVelmoraPDFLibrary1115 {
public:
  using TTrelliq::CastFromID;
  using TTrelliq::CastToID;
  using TTrelliq::DocumentFromID;
  using TTrelliq::FontFromID;
};

// Copies each byte into one UTF-16 unit without decoding UTF-8, so a path must be plain ASCII to
// come out right.
std::u16string Wide(const std::string& Path) { return std::u16string(Path.begin(), Path.end()); }

// A file of Pages pages with the given /MediaBox text (the second page A4
// landscape).
std::string PageFile(const std::string& MediaBox, int Pages = 1) {
  std::vector<std::string> pages;
  for (int i = 0; i < Pages; ++i) {
    // Index 1 is the second page, so a one-page file never gets the A4 size. MediaBox is pasted in
    // as raw text, which lets a caller append further page entries after the box, as the font test
    // does with /Resources.
    pages.push_back("/MediaBox " + (i == 1 ? std::string("[0 0 842 595]") : MediaBox));
  }
  return MakePagesFileText(pages);
}

TEST(TTrelliqTest, NewFacadeHoldsTheSelectedBlankDocument) {
  TOpenFacade facade;
  EXPECT_EQ(facade.DocumentCount(), 1);
  ASSERT_NE(facade.SelectedDocument(), nullptr);
  EXPECT_EQ(facade.DocumentFromID(0x58000000), facade.SelectedDocument());
  EXPECT_EQ(facade.CastToID(facade.SelectedDocument()), 0x58000000);
  EXPECT_EQ(facade.LastErrorCode(), 0);
  EXPECT_EQ(facade.SelectedFont(), 0);
  EXPECT_EQ(facade.FontName(), u"");
  EXPECT_EQ(facade.SelectedImage(), nullptr);
  const std::u16string producer = facade.SelectedDocument()->GetInfo("Producer");
  // rfind with start 0 can match only at the beginning, so this is a prefix test. The text after
  // the bracket is left open.
  EXPECT_EQ(producer.rfind(u"Velmora Trelliq Library 11.15 (", 0), 0u);
  EXPECT_EQ(facade.SelectedDocument()->GetInfo("Creator"), producer);
  // Only the prefix is compared, because the time itself differs from run to run.
  EXPECT_EQ(facade.SelectedDocument()->GetRawInfo("CreationDate").rfind("D:", 0), 0u);
  EXPECT_EQ(facade.SelectedDocument()->GetRawInfo("ModDate").rfind("D:", 0), 0u);
}

TEST(TTrelliqTest, HandlesNameEachObjectOnceAndIgnoreTwoHighBits) {
  TOpenFacade facade;
  TPDFDocument* blank = facade.SelectedDocument();
  // Null maps to 0, and DocumentFromID(0) maps back to null, so 0 can serve as "no object" in both
  // directions.
  EXPECT_EQ(facade.CastToID(static_cast<TPDFDocument*>(nullptr)), 0);
  // Asking twice must not use up a number: the next new document still gets 0x58000001.
  EXPECT_EQ(facade.CastToID(blank), facade.CastToID(blank));
  TPDFDocument outside;
  const int32_t outsideHandle = facade.CastToID(&outside);
  EXPECT_EQ(outsideHandle, 0x58000001);
  // The leading hex digit shows the ignored bits: 5 is 0101, 7 is 0111 and D is 1101, so bits 29
  // and 31 may be set freely. The two lookups after these each lack a bit that is required, and
  // find nothing.
  EXPECT_EQ(facade.DocumentFromID(0x78000001), &outside);
  EXPECT_EQ(facade.DocumentFromID(static_cast<int32_t>(0xD8000001u)), &outside);
  EXPECT_EQ(facade.DocumentFromID(0x08000001), nullptr);
  EXPECT_EQ(facade.DocumentFromID(0x50000001), nullptr);
  EXPECT_EQ(facade.DocumentFromID(0x58000002), nullptr);
  EXPECT_EQ(facade.DocumentFromID(0), nullptr);
  EXPECT_EQ(facade.FontFromID(0x58000000), nullptr);  // a document is no font
  // A document the facade does not hold cannot be selected.
  EXPECT_EQ(facade.SelectDocument(outsideHandle), 0);
  // The refused handle was known to the table, yet the selection stays as it was.
  EXPECT_EQ(facade.SelectedDocument(), blank);
  EXPECT_EQ(facade.SelectDocument(0), 0);
  EXPECT_EQ(facade.SelectDocument(0x58000000), 1);
  EXPECT_EQ(facade.SelectFont(0), 0);
  EXPECT_EQ(facade.SelectFont(0x58000000), 0);
  // Font positions count from 1, so 0 is out of range, and 1 is too while the document has no
  // fonts.
  EXPECT_EQ(facade.GetFontID(0), 0);
  EXPECT_EQ(facade.GetFontID(1), 0);
}

// An encrypted file that needs a password gives 404, the other failures 401. The row's What text
// names the case in a failure message.
TEST(TTrelliqTest, FailedLoadsGiveTheirCodeOnceAndKeepTheSelection) {
  TempFolder folder("facade");
  const std::string junk = folder.Write("junk.pdf", "no PDF here");
  const std::string empty = folder.Write("empty.pdf", "");
  const struct {
    const char* What;
    std::u16string Path;
    int32_t Code;
  } cases[] = {
      {"missing file", Wide(folder.PathOf("none.pdf")), 401},
      {"folder", Wide(folder.Dir()), 401},
      {"empty path", u"", 401},
      {"no PDF", Wide(junk), 401},
      {"empty file", Wide(empty), 401},
      {"user password needed", Wide(CorpusPath("qpdf-20-pages.pdf")), 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // A new facade for each row keeps an error code or a document of one case out of the next.
    TTrelliq facade;
    TPDFDocument* blank = facade.SelectedDocument();
    EXPECT_EQ(facade.LoadFromFile(c.Path, u""), 0);
    EXPECT_EQ(facade.LastErrorCode(), c.Code);
    // The second read gives 0 because the first one reset the code.
    EXPECT_EQ(facade.LastErrorCode(), 0);
    EXPECT_EQ(facade.SelectedDocument(), blank);
    EXPECT_EQ(facade.DocumentCount(), 1);
  }
}

TEST(TTrelliqTest, LoadedDocumentIsSelectedUnderTheNextHandle) {
  TempFolder folder("facade");
  const std::string file = folder.Write("a.pdf", PageFile("[0 0 612 792]"));
  TOpenFacade facade;
  ASSERT_EQ(facade.LoadFromFile(Wide(file), u""), 1);
  EXPECT_EQ(facade.LastErrorCode(), 0);
  EXPECT_EQ(facade.DocumentCount(), 2);
  // The blank document already holds the first handle, although this test never asked for it.
  EXPECT_EQ(facade.CastToID(facade.SelectedDocument()), 0x58000001);
  EXPECT_EQ(facade.SelectedDocument()->SourceFileName(), Wide(file));
  // Loading adds a document and does not replace the blank one, so both handles can still be
  // selected.
  EXPECT_EQ(facade.SelectDocument(0x58000000), 1);
  EXPECT_EQ(facade.SelectDocument(0x58000001), 1);

  TStringStream stream(PageFile("[0 0 612 792]"));
  EXPECT_EQ(facade.LoadFromStream(stream, u""), 1);
  EXPECT_EQ(facade.CastToID(facade.SelectedDocument()), 0x58000002);
  TStringStream junk("junk");
  EXPECT_EQ(facade.LoadFromStream(junk, u""), 0);
  EXPECT_EQ(facade.LastErrorCode(), 401);
}

TEST(TTrelliqTest, MeasurementUnitsScaleTheSelectedDocument) {
  TTrelliq facade;
  const struct {
    int32_t Units;
    // Factor from points to the unit: 25.4 / 72 for millimetres, 1 / 72 for inches. A unit outside
    // 0 to 2 counts as points.
    double Scale;
  } cases[] = {{0, 1.0}, {1, 0.3527777777777778}, {2, 0.013888888888888888}, {-1, 1.0}, {3, 1.0}};
  for (const auto& c : cases) {
    // The facade is shared by all rows on purpose: -1 comes right after inches, so a scale of 1.0
    // there shows that an unknown unit resets the scale and does not keep the last one.
    EXPECT_EQ(facade.SetMeasurementUnits(c.Units), 1);
    EXPECT_EQ(facade.SelectedDocument()->Scale(), c.Scale) << c.Units;
  }
}

TEST(TTrelliqTest, SecurityInfoOfAPlainDocumentClearsTheErrorCode) {
  TempFolder folder("facade");
  TTrelliq facade;
  // Fails in order to leave an error code pending, which the next call has to clear. The blank
  // document stays selected and is the one asked below.
  facade.LoadFromFile(Wide(folder.PathOf("none.pdf")), u"");
  EXPECT_EQ(facade.SecurityInfo(0), 0);
  EXPECT_EQ(facade.LastErrorCode(), 0);
  EXPECT_EQ(facade.SecurityInfo(3), 4);
  EXPECT_EQ(facade.SecurityInfo(10), 11);
  EXPECT_EQ(facade.SecurityInfo(14), 11);
}

}  // namespace

namespace {

TEST(TTrelliqPagesTest, BlankDocumentHasOneLetterPage) {
  TTrelliq facade;
  EXPECT_EQ(facade.PageCount(), 1);
  EXPECT_EQ(facade.PageWidth(), 612);
  EXPECT_EQ(facade.PageHeight(), 792);
  EXPECT_EQ(facade.GetTextSize(), 0);
}

TEST(TTrelliqPagesTest, SelectPageOutsideTheDocumentKeepsTheCurrentPage) {
  TempFolder folder("facade");
  const std::string file = folder.Write("two.pdf", PageFile("[0 0 612 792]", 2));
  TTrelliq facade;
  ASSERT_EQ(facade.LoadFromFile(Wide(file), u""), 1);
  EXPECT_EQ(facade.PageCount(), 2);
  EXPECT_EQ(facade.SelectPage(2), 1);
  // The two pages differ in width, so the width tells which page is current.
  EXPECT_EQ(facade.PageWidth(), 842);
  // Pages count from 1: 0 lies just before the first page and 3 just after the last.
  for (int32_t page : {0, 3, -1}) {
    EXPECT_EQ(facade.SelectPage(page), 0) << page;
    EXPECT_EQ(facade.PageWidth(), 842) << page;
  }
  EXPECT_EQ(facade.SelectPage(1), 1);
  EXPECT_EQ(facade.PageWidth(), 612);
  // A failed load leaves the loaded document selected.
  EXPECT_EQ(facade.LoadFromFile(Wide(folder.PathOf("none.pdf")), u""), 0);
  EXPECT_EQ(facade.PageCount(), 2);
}

// The size is the distance between the corners, whichever comes first: [612 792 0 0] still gives
// 612 by 792, and [-100 -50 100 50] gives 100 - (-100) = 200 by 50 - (-50) = 100.
TEST(TTrelliqPagesTest, PageSizesFollowTheUnitsAndTheBoxCorners) {
  const struct {
    const char* MediaBox;
    int32_t Units;
    double Width;
    double Height;
  } cases[] = {
      {"[0 0 612 792]", 0, 612, 792},
      {"[0 0 612 792]", 1, 215.9, 279.4},
      {"[0 0 612 792]", 2, 8.5, 11},
      {"[612 792 0 0]", 0, 612, 792},
      {"[0 0 595.3 841.9]", 0, 595.3, 841.9},
      {"[-100 -50 100 50]", 0, 200, 100},
  };
  TempFolder folder("facade");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.MediaBox);
    const std::string file = folder.Write("page.pdf", PageFile(c.MediaBox));
    TTrelliq facade;
    ASSERT_EQ(facade.LoadFromFile(Wide(file), u""), 1);
    // Set after the load, because the scale is kept by the selected document.
    facade.SetMeasurementUnits(c.Units);
    EXPECT_NEAR(facade.PageWidth(), c.Width, 1e-9);
    EXPECT_NEAR(facade.PageHeight(), c.Height, 1e-9);
  }
}

}  // namespace

namespace {

TEST(TTrelliqFontsTest, TextSizeMakesHelveticaOnADocumentWithoutFonts) {
  TTrelliq facade;
  EXPECT_EQ(facade.GetFontID(1), 0);
  // With no font selected, setting a size has to create and select one first.
  EXPECT_EQ(facade.SetTextSize(10), 1);
  ASSERT_NE(facade.SelectedFont(), 0);
  EXPECT_EQ(facade.FontName(), u"Helvetica");
  EXPECT_EQ(facade.GetTextSize(), 10);
  EXPECT_EQ(facade.GetFontID(1), facade.SelectedFont());
  EXPECT_EQ(facade.GetFontID(1), facade.GetFontID(1));
  EXPECT_EQ(facade.GetFontID(2), 0);
  EXPECT_EQ(facade.GetFontIsEmbedded(), 0);
  // A size not above 0 counts as 1; re-selecting the page keeps the size.
  EXPECT_EQ(facade.SetTextSize(0), 1);
  EXPECT_EQ(facade.GetTextSize(), 1);
  EXPECT_EQ(facade.SelectPage(1), 1);
  EXPECT_EQ(facade.GetTextSize(), 1);
  const int32_t courier = facade.AddStandardFont(0);
  ASSERT_NE(courier, 0);
  // Adding a font also selects it, so Courier takes the place of Helvetica.
  EXPECT_EQ(facade.SelectedFont(), courier);
  EXPECT_EQ(facade.FontName(), u"Courier");
  // The standard fonts are numbered 0 to 13, so 14 and -1 fall just outside.
  EXPECT_EQ(facade.AddStandardFont(14), 0);
  EXPECT_EQ(facade.AddStandardFont(-1), 0);
}

TEST(TTrelliqFontsTest, FontsOfALoadedFileAreFoundInFileOrder) {
  const std::string file = PageFile("[0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>");
  // Two font objects appended after the page tree, the first referenced by the page.
  TempFolder folder("facade");
  // Cuts the file before its cross-reference table, so that the new objects follow the last page
  // object.
  std::string text = file.substr(0, file.find("xref"));
  const std::size_t f5 = text.size();
  text += "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
  const std::size_t f6 = text.size();
  text += "6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> endobj\n";
  (void)f5;
  (void)f6;
  text += "trailer << /Root 1 0 R >>\n%%EOF\n";  // no usable table: the objects are found by scanning
  const std::string path = folder.Write("fonts.pdf", text);
  TTrelliq facade;
  ASSERT_EQ(facade.LoadFromFile(Wide(path), u""), 1);
  // Loading selects no font, even when the page names one.
  EXPECT_EQ(facade.SelectedFont(), 0);
  EXPECT_EQ(facade.HasFontResources(), 1);
  EXPECT_GE(facade.FindFonts(), 2);
  const int32_t first = facade.GetFontID(1);
  ASSERT_NE(first, 0);
  EXPECT_EQ(facade.SelectFont(first), 1);
  EXPECT_EQ(facade.FontName(), u"Helvetica");
  // Position 2 is object 6, which no page refers to: fonts are collected from the objects of the
  // file, not only from page resources.
  EXPECT_EQ(facade.SelectFont(facade.GetFontID(2)), 1);
  EXPECT_EQ(facade.FontName(), u"Times-Roman");
  // A font of another document is not selected.
  EXPECT_EQ(facade.SelectDocument(0x58000000), 1);
  // The handle is still valid, but its font belongs to the loaded document while the blank one is
  // selected.
  EXPECT_EQ(facade.SelectFont(first), 0);
}

}  // namespace
