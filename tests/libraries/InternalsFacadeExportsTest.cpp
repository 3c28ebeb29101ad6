#include "libraries/QueryLibraryLoader.h"
#include "support/PDFFileText.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The internals library's exports that open the document, loaded by name as
// an outside program loads them.

namespace {

const TQueryLibrary& Quendle() {
  static const TQueryLibrary Library(QueryLibraryPath("Quendle"));
  return Library;
}

bool IsTextExport(const std::string& Name) { return Name == "GetPDFwwwlinks"; }

std::string Ask(const std::string& Export, const std::string& Path) {
  return Quendle().Call(Export, IsTextExport(Export), ToU16(Path));
}

// A catalog (object 1) and a pages node (object 2) over Pages, plus Extra.
std::string Document(const std::string& Catalog, const std::string& PagesNode, std::map<int32_t, std::string> Extra) {
  Extra[1] = "<< /Type /Catalog /Pages 2 0 R " + Catalog + " >>";
  Extra[2] = PagesNode;
  return MakePDFFileText(Extra);
}

std::string Link(const std::string& URI) { return "<< /Type /Annot /Subtype /Link /A << /S /URI /URI (" + URI + ") >> >>"; }

class InternalsFacadeExports : public ::testing::Test {
protected:
  std::string Write(const std::string& Content) {
    return Folder.Write("doc" + std::to_string(++FCount) + ".pdf", Content);
  }
  TempFolder Folder{"internals"};
  int FCount = 0;
};

TEST_F(InternalsFacadeExports, PageCountFromTheDocumentOrTheFirstCountInTheText) {
  const struct {
    const char* Name;
    std::string Catalog;
    std::string Pages;
    const char* Expected;
  } Cases[] = {
      {"Tree", "", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", "2"},
      {"SlashRightBehind", "/X << /Count 3/Kids [] >>", "<< /Type /Pages /Kids [] /Count 0 >>", "3"},
      {"LowerCase", "/X << /count 7/Kids [] >>", "<< /Type /Pages /Kids [] /Count 0 >>", "7"},
      {"HexDigits", "/X << /Count $1F/Kids [] >>", "<< /Type /Pages /Kids [] /Count 0 >>", "31"},
      {"BlankBeforeSlash", "/X << /Count 3 /Kids [] >>", "<< /Type /Pages /Kids [] /Count 0 >>", "0"},
      {"NoSlashInReach", "/X << /Count 3 [ 1 2 3 4 5 6 7 8 9 10 11 ] >>", "<< /Type /Pages /Kids [] /Count 0 >>", "0"},
      // A negative root /Count is no page; no "/Count " with its blank follows.
      {"NoCountBlank", "", "<< /Type /Pages /Kids [] /Count -4>>", "0"},
  };
  for (const auto& C : Cases) {
    const std::string Path = Write(Document(C.Catalog, C.Pages,
                                            {{3, "<< /Type /Page /Parent 2 0 R >>"}, {4, "<< /Type /Page /Parent 2 0 R >>"}}));
    EXPECT_EQ(Ask("GetPDFPageCount", Path), C.Expected) << C.Name;
  }
}

TEST_F(InternalsFacadeExports, CountsOfOutlinesAttachmentsAndFields) {
  const std::string Path = Write(Document(
      "/Outlines 5 0 R /Names << /EmbeddedFiles << /Names [(a) 8 0 R (b) 8 0 R] >> >> /AcroForm << /Fields [9 0 R 10 0 R] >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      {{3, "<< /Type /Page /Parent 2 0 R >>"},
       {5, "<< /First 6 0 R /Last 7 0 R /Count 2 >>"},
       {6, "<< /Title (one) /Parent 5 0 R /Next 7 0 R >>"},
       {7, "<< /Title (two) /Parent 5 0 R /Prev 6 0 R /Next 6 0 R >>"},
       {8, "<< /Type /Filespec /F (x.txt) >>"},
       {9, "<< /FT /Tx /T (a) /Kids [11 0 R 12 0 R] >>"},
       {10, "<< /FT /Btn /Ff 32768 /T (r) /Kids [11 0 R 12 0 R] >>"},
       {11, "<< /Subtype /Widget >>"},
       {12, "<< /Subtype /Widget >>"}}));
  EXPECT_EQ(Ask("GetPDFbmCount", Path), "2");
  EXPECT_EQ(Ask("GetAttCount", Path), "2");
  EXPECT_EQ(Ask("GetPDFffCount", Path), "4");  // a text field with two widgets, a radio group
  const std::string Bare = Write(Document("", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {{3, "<< /Type /Page >>"}}));
  for (const char* Export : {"GetPDFbmCount", "GetAttCount", "GetPDFffCount"}) EXPECT_EQ(Ask(Export, Bare), "0");
}

TEST_F(InternalsFacadeExports, WebLinksInPageAndArrayOrder) {
  const std::string Path = Write(Document(
      "", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      {{3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R 12 0 R 13 0 R] >>"},
       {4, "<< /Type /Page /Parent 2 0 R /Annots [14 0 R 15 0 R] >>"},
       {10, Link("u1")},
       {11, "<< /Subtype /link /A << /S /URI /URI (lower) >> >>"},
       {12, "<< /Subtype /Text /A << /S /URI /URI (text) >> >>"},
       {13, Link("u2")},
       {14, "<< /Subtype /Link /A << /S /GoTo /D [3 0 R /Fit] >> >>"},
       {15, Link("u3")}}));
  EXPECT_EQ(Ask("GetPDFwwwlinks", Path), "u1;u2;;u3");
  // A link without a URI adds nothing while the list is empty.
  const std::string First = Write(Document(
      "", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      {{3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R 11 0 R] >>"},
       {10, "<< /Subtype /Link /Dest [3 0 R /Fit] >>"},
       {11, Link("http://x/y")}}));
  EXPECT_EQ(Ask("GetPDFwwwlinks", First), "http://x/y;http://x/y");
  const std::string None = Write(Document("", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {{3, "<< /Type /Page >>"}}));
  EXPECT_EQ(Ask("GetPDFwwwlinks", None), "");
}

TEST_F(InternalsFacadeExports, WebLinksVisitOnlyThePagesTheTreeHolds) {
  // /Count claims two billion pages of a one-page tree.
  const std::string Path = Write(Document("", "<< /Type /Pages /Kids [3 0 R] /Count 2000000000 >>",
                                          {{3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R] >>"}, {10, Link("only")}}));
  EXPECT_EQ(Ask("GetPDFwwwlinks", Path), "only");
  // One page listed twice in the tree is visited once.
  const std::string Twice = Write(Document("", "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>",
                                           {{3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R] >>"}, {10, Link("once")}}));
  EXPECT_EQ(Ask("GetPDFwwwlinks", Twice), "once");
}

TEST_F(InternalsFacadeExports, WebLinksFollowThePageNumbersWhateverTheTreeShape) {
  // Pages 3, 4 and 5 link to a, b and c; each tree holds them its own way.
  const auto Page = [](const std::string& Annot, const std::string& Extra = "") {
    return "<< /Type /Page /Parent 2 0 R /Annots [" + Annot + "] " + Extra + " >>";
  };
  const struct {
    const char* Name;
    std::string Root;
    std::map<int32_t, std::string> Extra;
    const char* Expected;
  } Cases[] = {
      {"Nested", "<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 3 >>",
       {{8, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"}}, "a;b;c"},
      {"FlatWithAPageTwice", "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>", {}, "a;b"},
      {"FlatWithANonPage", "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R] /Count 3 >>", {{9, "<< /Foo 1 >>"}}, "a;b"},
      {"FlatWithANull", "<< /Type /Pages /Kids [3 0 R null 4 0 R] /Count 3 >>", {}, "a;b"},
      // The kids of a page are walked, but no page numbered there.
      {"PageWithKids", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", {{3, Page("10 0 R", "/Kids [5 0 R]")}},
       "a;b"},
      // An inner node in a flat-looking root numbers its page second.
      {"InnerNode", "<< /Type /Pages /Kids [3 0 R 8 0 R 4 0 R] /Count 3 >>",
       {{8, "<< /Type /Pages /Kids [5 0 R] /Count 1 >>"}}, "a;c;b"},
  };
  for (const auto& C : Cases) {
    std::map<int32_t, std::string> Objects{{3, Page("10 0 R")}, {4, Page("11 0 R")}, {5, Page("12 0 R")},
                                           {10, Link("a")},      {11, Link("b")},      {12, Link("c")}};
    for (const auto& [Num, Text] : C.Extra) Objects[Num] = Text;
    EXPECT_EQ(Ask("GetPDFwwwlinks", Write(Document("", C.Root, Objects))), C.Expected) << C.Name;
  }
}

TEST_F(InternalsFacadeExports, WebLinksAreThoseOfAPageSetUpForDrawing) {
  // The links are read without setting a page up for drawing; where that
  // setting up would change the page's annotations, the answer stays the one
  // it gives. Page 1 (object 4) links to b; page 2 (object 3), which the
  // opening of the document leaves as it is, is each case's own.
  const struct {
    const char* Name;
    std::map<int32_t, std::string> Extra;
    const char* Expected;
  } Cases[] = {
      // /Contents names the /Annots array: its link gives way to layers.
      {"ContentsIsTheAnnotsArray",
       {{3, "<< /Type /Page /Parent 2 0 R /Annots 20 0 R /Contents 20 0 R >>"}, {20, "[10 0 R]"}}, "b"},
      {"ContentsIsTheAnnotsArrayByAnotherGeneration",
       {{3, "<< /Type /Page /Parent 2 0 R /Annots 20 0 R /Contents 20 1 R >>"}, {20, "[10 0 R]"}}, "b"},
      // Layers replace entries of the /Contents array only.
      {"ContentsHoldsTheAnnotation",
       {{3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R] /Contents [10 0 R] >>"}}, "b;a"},
      {"ContentsHoldsTheAnnotsArray",
       {{3, "<< /Type /Page /Parent 2 0 R /Annots 20 0 R /Contents [20 0 R] >>"}, {20, "[10 0 R]"}}, "b;a"},
      {"ContentsIsThePage", {{3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R] /Contents 3 0 R >>"}}, "b;a"},
  };
  for (const auto& C : Cases) {
    std::map<int32_t, std::string> Objects{{4, "<< /Type /Page /Parent 2 0 R /Annots [11 0 R] >>"},
                                           {10, Link("a")},
                                           {11, Link("b")}};
    for (const auto& [Num, Text] : C.Extra) Objects[Num] = Text;
    const std::string Path = Write(Document("", "<< /Type /Pages /Kids [4 0 R 3 0 R] /Count 2 >>", Objects));
    EXPECT_EQ(Ask("GetPDFwwwlinks", Path), C.Expected) << C.Name;
  }
}

TEST_F(InternalsFacadeExports, FailuresAnswerTheirCodes) {
  const std::string NotPDF = Write("this is no PDF at all");
  for (const char* Export : {"GetPDFPageCount", "GetAttCount", "GetPDFbmCount", "GetPDFffCount", "GetPDFwwwlinks"}) {
    EXPECT_EQ(Ask(Export, NotPDF), "9004") << Export;
    EXPECT_EQ(Ask(Export, Folder.PathOf("missing.pdf")), "9001") << Export;
    EXPECT_EQ(Ask(Export, Folder.Write("named.txt", "%PDF-1.4")), "9002") << Export;
  }
  // Both passwords set: the empty password opens nothing.
  const std::string Locked = CorpusPath("pysample-libreoffice-writer-password.pdf");
  EXPECT_EQ(Ask("GetPDFwwwlinks", Locked), "9005");
  EXPECT_EQ(Ask("GetPDFPageCount", Locked), "9005");
}

// The counts and URI lists against outside references made once with
// "qpdf --json --json-key=outlines --json-key=attachments --json-key=acroform"
// (qpdf 11, JSON version 2) and "pdfinfo -url" (poppler), kept in
// fixtures/internals-references.tsv; "?" marks a file those tools could not read
// without a password or at all.
struct TReference {
  std::string File;
  std::string Outlines;
  std::string Attachments;
  std::string Fields;
  std::string URIs;
};

std::vector<TReference> References() {
  std::vector<TReference> Rows;
  std::ifstream In(std::string(ENGINE_FIXTURE_DIR) + "/internals-references.tsv");
  std::string Line;
  std::getline(In, Line);
  while (std::getline(In, Line)) {
    std::vector<std::string> Fields;
    std::stringstream Split(Line);
    std::string Field;
    while (std::getline(Split, Field, '\t')) Fields.push_back(Field);
    Fields.resize(5);
    Rows.push_back({Fields[0], Fields[1], Fields[2], Fields[3], Fields[4]});
  }
  return Rows;
}

// Where these rules and the outside tools count differently, by file and why.
// qpdf lists one field entry per widget annotation; the form counts every
// field dictionary its walk reaches (parents included) and not the widget kids
// of check boxes and radio buttons.
const char* const FieldRule = "fields";
const std::map<std::string, std::string> KnownDifferences = {
    {"pdfjs-acroform_calculation_order.pdf", FieldRule},
    {"pdfjs-annotation-choice-widget.pdf", FieldRule},
    {"pdfjs-annotation-text-widget.pdf", FieldRule},
    {"pdfjs-bug1922766.pdf", FieldRule},
    {"pdfjs-issue12706.pdf", FieldRule},
    {"pdfjs-issue15092.pdf", FieldRule},
    {"pdfjs-opt_demo.pdf", FieldRule},
    {"pdfjs-signed_verified.pdf", FieldRule},
    {"qpdf-direct-dr-out.pdf", FieldRule},
    {"qpdf-fields-split-1.pdf", FieldRule},
    {"qpdf-form-fields-and-annotations.pdf", FieldRule},
    {"qpdf-kept-some-fields.pdf", FieldRule},
    {"qpdf-overlay-copy-annotations-p5.pdf", FieldRule},
    {"qpdf-overlay-copy-annotations.pdf", FieldRule},
    {"verapdf-PDF_UA-1-7.18.1-t03-pass-f.pdf", FieldRule},
    // qpdf gives up on the form at its loop check; the field walk loads a field met again off its path again.
    {"qpdf-shared-unnamed-field.pdf", "fields links"},
    // pdfinfo -url crashes on this file and lists nothing; the file has six link annotations.
    {"pdfjs-issue17730.pdf", "links"},
};

TEST(InternalsCorpus, CountsAndLinksAgreeWithOutsideReferences) {
  const std::vector<TReference> Rows = References();
  ASSERT_GT(Rows.size(), 300u);
  int32_t Compared = 0;
  for (const TReference& Row : Rows) {
    if (Row.Outlines == "?" || !InCorpusSample(Row.File)) continue;
    const std::string Path = CorpusPath(Row.File);
    SCOPED_TRACE(Row.File);
    const std::string Outlines = Ask("GetPDFbmCount", Path);
    if (Outlines == "9004" || Outlines == "9005") continue;
    const auto Known = KnownDifferences.find(Row.File);
    const std::string Why = Known != KnownDifferences.end() ? Known->second : "";
    auto Differs = [&](const char* What) { return Why.find(What) != std::string::npos; };
    if (!Differs("outlines")) {
      EXPECT_EQ(Outlines, Row.Outlines);
    }
    if (!Differs("attachments")) {
      EXPECT_EQ(Ask("GetAttCount", Path), Row.Attachments);
    }
    if (!Differs("fields")) {
      EXPECT_EQ(Ask("GetPDFffCount", Path), Row.Fields);
    }
    if (!Differs("links")) {
      EXPECT_EQ(Ask("GetPDFwwwlinks", Path), Row.URIs);
    }
    ++Compared;
  }
  EXPECT_GT(Compared, FullCorpus() ? 250 : 0);
}

}  // namespace
