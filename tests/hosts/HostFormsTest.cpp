// The hosts' windows built without a display: every button pressed through its
// click handler shows what the library answers itself.
#include "hosts/THostForm.h"
#include "hosts/brisolt/BrisoltLayout.h"
#include "hosts/quendle/QuendleLayout.h"
#include "hosts/varnhelm/VarnhelmLayout.h"
#include "libraries/brisolt/Brisolt.h"
#include "libraries/quendle/Quendle.h"
#include "libraries/varnhelm/Varnhelm.h"
#include "support/TestFiles.h"
#include "syntax/text/UTFConverters.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using TDirectCall = std::function<std::u16string(const char16_t*)>;

// Gives a number the form it has in the answer field, so that numeric and text answers can be
// compared alike.
std::u16string Digits(int32_t Value) { return UTF8ToWide(std::to_string(Value)); }
// Turns a null answer into an empty text and copies the characters at once, because a later
// library call may replace the text behind the pointer.
std::u16string Copy(const char16_t* Text) { return Text ? std::u16string(Text) : std::u16string(); }

// Each button with its caption and the export the Part binds to it, called directly.
struct TExpectedButton {
  // Must match the layout's caption to the character, double spaces included.
  std::string Caption;
  // Takes the file name and returns the answer as the field should show it: numbers pass through
  // Digits, texts through Copy.
  TDirectCall Call;
};

// One host program with everything its window should show, written out here independently of the
// layout so that a change in the layout is noticed.
struct THostCase {
  std::string Name;
  std::function<THostLayout()> Layout;
  // The window caption without the bitness suffix, which the form adds itself.
  std::string Caption;
  TBounds Window;
  // The one control size in the shared part that differs by host. In Brisolt the label starts at
  // 80 and is 57 high, so it ends at 137, above the second label at 144.
  int Label1Height;
  // Keyed by control name and walked in string order, so Button10 is clicked before Button2. No
  // test may depend on the order in which the window shows them. Button1, which loads a file, is
  // not listed because it asks the library nothing.
  std::map<std::string, TExpectedButton> Buttons;
};

// The numbers in the button names do not follow the order of the captions, so each name has to be
// paired with its export by hand. Calls that need a page pass 1, in line with what Brisolt's
// second label tells the user.
std::vector<THostCase> HostCases() {
  return {
      {"Brisolt", BrisoltLayout, "H_Brisolt ... call-/test-program for Brisolt.dll", {243, 138, 638, 384}, 57,
       {
           {"Button2", {"printformat", [](const char16_t* F) { return Digits(GetPDFFormat(F, 1)); }}},
           {"Button4", {"width", [](const char16_t* F) { return Digits(GetPDFPageWidth(F, 1)); }}},
           {"Button5", {"height", [](const char16_t* F) { return Digits(GetPDFPageHeight(F, 1)); }}},
           {"Button6", {"colour scheme", [](const char16_t* F) { return Digits(GetPDFColourStyle(F)); }}},
           {"Button7", {"documentlayers count", [](const char16_t* F) { return Digits(GetPDFLayerCount(F)); }}},
           {"Button8", {"page layout", [](const char16_t* F) { return Digits(GetPDFPageLayout(F)); }}},
           {"Button3", {"page mode", [](const char16_t* F) { return Digits(GetPDFPageMode(F)); }}},
           {"Button9", {"embedded fonts", [](const char16_t* F) { return Copy(GetPDFeFonts(F)); }}},
           {"Button10", {"PDF/A?  version?", [](const char16_t* F) { return Copy(GetPDFA(F)); }}},
           {"Button11", {"PDF/E?", [](const char16_t* F) { return Copy(GetPDFE(F)); }}},
           {"Button12", {"PDF/X? version?", [](const char16_t* F) { return Copy(GetPDFX(F)); }}},
           {"Button14", {"PDF/VT? version?", [](const char16_t* F) { return Copy(GetPDFVT(F)); }}},
           {"Button13", {"PDF/UA? version?", [](const char16_t* F) { return Copy(GetPDFUA(F)); }}},
           {"Button15", {"ZUGFeRD? version?", [](const char16_t* F) { return Copy(GetFERD(F)); }}},
       }},
      {"Quendle", QuendleLayout, "H_Quendle... call-/test-program for Quendle.dll", {243, 138, 647, 513}, 113,
       {
           {"Button13", {"attachment count", [](const char16_t* F) { return Digits(GetAttCount(F)); }}},
           {"Button2", {"page count", [](const char16_t* F) { return Digits(GetPDFPageCount(F)); }}},
           {"Button4", {"javascript content?", [](const char16_t* F) { return Digits(GetPDFjs(F)); }}},
           {"Button5", {"rdf-/xml-content?", [](const char16_t* F) { return Digits(GetPDFrdf(F)); }}},
           {"Button6", {"image count", [](const char16_t* F) { return Digits(GetPDFImageCount(F)); }}},
           {"Button7", {"bookmark count", [](const char16_t* F) { return Digits(GetPDFbmCount(F)); }}},
           {"Button8", {"formfield count", [](const char16_t* F) { return Digits(GetPDFffCount(F)); }}},
           {"Button3", {"linearized?", [](const char16_t* F) { return Digits(GetPDFfwView(F)); }}},
           {"Button9", {"are there images?", [](const char16_t* F) { return Digits(GetPDFImages(F)); }}},
           {"Button10", {"doc-id", [](const char16_t* F) { return Copy(GetPDFDocid(F)); }}},
           {"Button11", {"are there www-links?", [](const char16_t* F) { return Copy(GetPDFwwwlinks(F)); }}},
           {"Button12", {"type of compression", [](const char16_t* F) { return Copy(GetPDFCompression(F)); }}},
       }},
      {"Varnhelm", VarnhelmLayout, "H_Varnhelm ... call-/test-program for Varnhelm.dll", {188, 114, 647, 504}, 105,
       {
           {"Button2", {"printing allowed?", [](const char16_t* F) { return Digits(GetPDFPrintA(F)); }}},
           {"Button4", {"copying allowed?", [](const char16_t* F) { return Digits(GetPDFCopyA(F)); }}},
           {"Button5", {"changing allowed?", [](const char16_t* F) { return Digits(GetPDFChangeA(F)); }}},
           {"Button6", {"using formfields allowed?", [](const char16_t* F) { return Digits(GetPDFFFieldA(F)); }}},
           {"Button7", {"comments allowed?", [](const char16_t* F) { return Digits(GetPDFCommentA(F)); }}},
           {"Button3", {"content access allowed?", [](const char16_t* F) { return Digits(GetPDFContentA(F)); }}},
           {"Button9", {"document assembling?", [](const char16_t* F) { return Digits(GetPDFDocAssemblyA(F)); }}},
           {"Button10", {"main password?", [](const char16_t* F) { return Digits(GetPDFMPassw(F)); }}},
           {"Button11", {"user password?", [](const char16_t* F) { return Digits(GetPDFUPassw(F)); }}},
           {"Button12", {"security level", [](const char16_t* F) { return Digits(GetPDFSecMethod(F)); }}},
           {"Button13", {"encryption level", [](const char16_t* F) { return Digits(GetPDFEncLevel(F)); }}},
           {"Button8", {"with signature?", [](const char16_t* F) { return Digits(PDFSignature(F)); }}},
       }},
  };
}

// GoogleTest finds this by argument lookup and prints the host's name; without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const THostCase& Host, std::ostream* Out) { *Out << Host.Name; }

// Compares the sides one by one and carries on after a mismatch, so a failure lists every side
// that is off, with What naming the control.
void ExpectBounds(const TBounds& Actual, const TBounds& Expected, const std::string& What) {
  EXPECT_EQ(Actual.Left, Expected.Left) << What;
  EXPECT_EQ(Actual.Top, Expected.Top) << What;
  EXPECT_EQ(Actual.Width, Expected.Width) << What;
  EXPECT_EQ(Actual.Height, Expected.Height) << What;
}

class HostFormsTest : public testing::TestWithParam<THostCase> {};

TEST_P(HostFormsTest, WindowAndControlsStandWhereDesigned) {
  const THostCase& host = GetParam();
  const THostLayout layout = host.Layout();
  THostForm form(layout);
  // The suffix follows the pointer size of this build: 8 bytes give " - 64 bit", otherwise " - 32
  // bit".
  EXPECT_EQ(form.Form().Caption(), host.Caption + (sizeof(void*) == 8 ? " - 64 bit" : " - 32 bit"));
  ExpectBounds(form.Form().Bounds(), host.Window, "window");
  ExpectBounds(form.Edit1().Bounds(), {16, 16, 489, 21}, "Edit1");
  ExpectBounds(form.Edit2().Bounds(), {288, 48, 217, 21}, "Edit2");
  ExpectBounds(form.Button1().Bounds(), {16, 48, 129, 25}, "Button1");
  EXPECT_EQ(form.Button1().Caption(), "load a file ...");

  const TLabel& label1 = form.Label("Label1");
  ExpectBounds(label1.Bounds(), {288, 80, 217, host.Label1Height}, "Label1");
  // The host's name is also the name of its text file, for example Brisolt.txt.
  EXPECT_EQ(label1.Caption(), "If you want to know the meaning of the returned values please read the document " +
                                  host.Name + ".txt.");
  EXPECT_TRUE(label1.Font().Bold);
  EXPECT_EQ(label1.Font().Size, 12);

  // Equal counts together with the name check in the loop catch a missing button as well as an
  // extra one. It has to stop the test here, as the loop looks only at the layout's side.
  ASSERT_EQ(layout.Buttons.size(), host.Buttons.size());
  for (const auto& spec : layout.Buttons) {
    // Must come before the at() below, which throws for an unknown name.
    ASSERT_TRUE(host.Buttons.count(spec.Name)) << spec.Name;
    const TButton& button = form.Button(spec.Name);
    EXPECT_EQ(button.Caption(), host.Buttons.at(spec.Name).Caption) << spec.Name;
    EXPECT_EQ(button.Bounds().Width, 129) << spec.Name;
    EXPECT_EQ(button.Bounds().Height, 25) << spec.Name;
  }
}

// The export is called directly with the same file name after each click, so the expected value is
// whatever the library answers and no result is written down here. One form serves all paths, so
// anything left over from an earlier file would show up as a difference.
TEST_P(HostFormsTest, EveryButtonShowsTheLibrarysOwnAnswer) {
  const THostCase& host = GetParam();
  THostForm form(host.Layout());
  // An empty name, a missing file, a path without ".PDF", and real files of
  // several kinds (fonts, forms and links, encrypted, ZUGFeRD, damaged).
  const std::vector<std::string> paths = {
      "",
      "/no/such/file.pdf",
      CorpusPath("files.tsv"),
      CorpusPath("pdfjs-Embedded_font.pdf"),
      CorpusPath("pdfjs-freeculture.pdf"),
      CorpusPath("pysample-libreoffice-writer-password.pdf"),
      CorpusPath("qpdf-20-pages.pdf"),
  };
  for (const std::string& path : paths) {
    const std::u16string wide = UTF8ToWide(path);
    form.Edit1().SetText(wide);
    for (const auto& [name, expected] : host.Buttons) {
      // A handler that wrote nothing would leave this text standing. Without it, an unchanged
      // field could pass for a correct answer, above all when the answer is empty or repeats the
      // last one.
      form.Edit2().SetText(u"stale");
      form.Button(name).Click();
      // Both sides go through UTF-8 so that a failure prints readable text.
      EXPECT_EQ(WideToUTF8(form.Edit2().Text()), WideToUTF8(expected.Call(wide.c_str())))
          << host.Name << " " << name << " on '" << path << "'";
    }
  }
}

// Edit1 is never filled here, so the test relies on a new form starting with an empty file name.
// Buttons that normally answer with a text show the same code.
TEST_P(HostFormsTest, EmptyFileNameShowsNoSuchFileOnEveryButton) {
  const THostCase& host = GetParam();
  THostForm form(host.Layout());
  for (const auto& [name, expected] : host.Buttons) {
    form.Button(name).Click();
    EXPECT_EQ(form.Edit2().Text(), u"9001") << host.Name << " " << name;
  }
}

TEST_P(HostFormsTest, LoadButtonTakesAConfirmedFileAndKeepsTheNameOnCancel) {
  THostForm form(GetParam().Layout());
  form.Edit1().SetText(u"/before.pdf");
  // Chooser takes the place of the user: its result says whether the choice was confirmed, and the
  // name goes back through the reference. False is a cancel, which must leave the field alone.
  form.OpenDialog1().Chooser = [](std::u16string&) { return false; };
  form.Button1().Click();
  EXPECT_EQ(form.Edit1().Text(), u"/before.pdf");

  form.OpenDialog1().Chooser = [](std::u16string& Chosen) {
    // The space and the letter outside ASCII show that the name reaches the field unchanged.
    Chosen = u"/picked/\u00e4 file.pdf";
    return true;
  };
  form.Button1().Click();
  EXPECT_EQ(form.Edit1().Text(), u"/picked/\u00e4 file.pdf");
}

// The host's name becomes the end of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hosts, HostFormsTest, testing::ValuesIn(HostCases()),
                         [](const testing::TestParamInfo<THostCase>& Info) { return Info.param.Name; });

TEST(HostForms, BrisoltSecondLabelAndHint) {
  THostForm form(BrisoltLayout());
  const TLabel& label2 = form.Label("Label2");
  // The label ends at 144 + 35 = 179, just above the first row of buttons at 185.
  ExpectBounds(label2.Bounds(), {288, 144, 217, 35}, "Label2");
  EXPECT_EQ(label2.Caption(), "printformat, width and height are from page 1 of the selected documents...");
  EXPECT_TRUE(label2.Font().Bold);
  EXPECT_EQ(label2.Font().Size, 11);
  EXPECT_EQ(form.Button("Button15").Hint(), "FERD? conformance level? documenttype? version?");
  // The right column starts at 416 while the left one ends at 288 + 129 = 417, so neighbouring
  // buttons share one pixel column.
  ExpectBounds(form.Button("Button15").Bounds(), {416, 247, 129, 25}, "Button15");
  ExpectBounds(form.Button("Button10").Bounds(), {288, 185, 129, 25}, "Button10");
}

TEST(HostForms, ShownTextIsACopyThatLaterCallsLeaveAlone) {
  THostForm form(QuendleLayout());
  const std::u16string first = UTF8ToWide(CorpusPath("pdfjs-freeculture.pdf"));
  const std::u16string other = UTF8ToWide(CorpusPath("qpdf-20-pages.pdf"));
  form.Edit1().SetText(first);
  form.Button("Button12").Click();
  // Taken before the library is called again, to compare with the field afterwards.
  const std::u16string shown = form.Edit2().Text();
  EXPECT_EQ(shown, Copy(GetPDFCompression(first.c_str())));
  // Calls that replace the library's text answer do not change the field.
  GetPDFCompression(other.c_str());
  GetPDFDocid(other.c_str());
  EXPECT_EQ(form.Edit2().Text(), shown);
  // The next button shows its own answer.
  form.Button("Button10").Click();
  // Edit1 still holds the first file, so the answer belongs to that one and not to the file used
  // in the direct calls between.
  EXPECT_EQ(form.Edit2().Text(), Copy(GetPDFDocid(first.c_str())));
}

} // namespace
