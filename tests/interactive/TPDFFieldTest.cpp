/*
 * Exercises one form field at a time: how it derives its type, value, flags, page and bounds from
 * PDF dictionaries, and what its setters write back. Cases give PDF objects as source text keyed
 * by object number, and the fixture loads the field under test from object 5. Reads are checked
 * through the getters and writes through the printed dictionary entry, where an absent entry
 * prints as nil. Tests that need a whole form, several fields or a page tree build a document by
 * hand instead.
 */
#include "interactive/TPDFField.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interactive/TPDFForm.h"
#include "support/StandInObjects.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

namespace {

// Loads the field from object 5.
struct TFixture : StandInObjects {
  // The base class is constructed first, so all object texts are in place before Ref(5) is loaded.
  // Field is a member, so it is also destroyed before the document it reads from.
  explicit TFixture(const std::map<int32_t, std::string>& Objects) : StandInObjects(Objects) { Field.Load(Ref(5)); }
  TPDFField Field;
};

// Object 5 must be among the objects, since it is the field under test; the others exist only to
// be reached from it through /Kids or /Parent.
struct TTypeCase {
  std::map<int32_t, std::string> Objects;
  TPDFFieldType Type;
};

class FieldTypeTest : public ::testing::TestWithParam<TTypeCase> {};

TEST_P(FieldTypeTest, Classifies) {
  TFixture F(GetParam().Objects);
  EXPECT_EQ(F.Field.FieldType(), GetParam().Type);
}

// Button kinds hang on two flag bits: 98304 is 65536 + 32768, and the push-button bit wins over
// the radio bit. With no flags of its own, a button takes the radio bit from a kid. /FT may come
// from the parent, but it must be a name, so the string (Tx) gives ftUnknown. In the last case 5
// and 6 are each other's parent, so the upward search has to end by itself.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldTypeTest,
    ::testing::Values(TTypeCase{{{5, "<< /FT /Tx >>"}}, ftText}, TTypeCase{{{5, "<< /FT /Ch >>"}}, ftChoice},
                      TTypeCase{{{5, "<< /FT /Sig >>"}}, ftSignature},
                      TTypeCase{{{5, "<< /FT /Btn /Ff 49152 >>"}}, ftRadioButton},
                      TTypeCase{{{5, "<< /FT /Btn /Ff 98304 >>"}}, ftPushButton},
                      TTypeCase{{{5, "<< /FT /Btn >>"}}, ftCheckbox},
                      TTypeCase{{{5, "<< /FT /Btn /Kids [6 0 R 7 0 R] >>"}, {6, "<< /Ff 32768 >>"}, {7, "<< >>"}},
                                ftRadioButton},
                      TTypeCase{{{5, "<< /Parent 6 0 R >>"}, {6, "<< /FT /Tx >>"}}, ftText},
                      TTypeCase{{{5, "<< /Kids [6 0 R] >>"}, {6, "<< >>"}}, ftUnknown},
                      TTypeCase{{{5, "<< /FT (Tx) >>"}}, ftUnknown},
                      TTypeCase{{{5, "<< /Parent 6 0 R >>"}, {6, "<< /Parent 5 0 R >>"}}, ftUnknown}));

// Loading through the form changes the answer: object 5 has /FT /Tx, yet it is ftParent once its
// kids are loaded as fields. Object 8 shows that an empty /Kids array is enough for that.
TEST(TPDFFieldTest, ParentTypeComesFromLoadedKids) {
  StandInDocument Doc;
  Doc.SetObjectText(1, "<< /Fields [5 0 R 8 0 R] >>");
  Doc.SetObjectText(5, "<< /FT /Tx /T (address) /Kids [6 0 R 7 0 R] >>");
  Doc.SetObjectText(6, "<< /T (street) /Parent 5 0 R >>");
  Doc.SetObjectText(7, "<< /Parent 5 0 R >>");
  Doc.SetObjectText(8, "<< /T (group) /Kids [] >>");
  TPDFForm Form;
  Form.Load(As<TPDFDictionary>(Doc.Lookup(1)));
  // The list is depth first, so indexes 0 to 3 are objects 5, 6, 7 and 8.
  ASSERT_EQ(Form.Count(), 4);
  EXPECT_EQ(Form.GetField(0)->FieldType(), ftParent);
  EXPECT_EQ(Form.GetField(1)->FieldType(), ftText);
  EXPECT_EQ(Form.GetField(1)->Title(), u"address.street");
  // Object 7 has no /T, but its level still adds the separator, which leaves a trailing dot.
  EXPECT_EQ(Form.GetField(2)->Title(), u"address.");
  EXPECT_EQ(Form.GetField(3)->FieldType(), ftParent);
}

struct TValueCase {
  const char* Field;
  const char* Value;  // UTF-8
};

class FieldValueTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(FieldValueTest, ReadsTheValueByType) {
  // Object 9 is there for the case whose /V is a reference to a stream; its three bytes become the
  // value.
  TFixture F({{5, GetParam().Field}, {9, "<< /Length 3 >>\nstream\nabc\nendstream"}});
  EXPECT_EQ(WideToUTF8(F.Field.Value()), GetParam().Value);
}

// Buttons accept only a name as /V, so a string or no entry reads as "Off". State name bytes are
// tried as UTF-8 first: C3 A4 is valid and gives ä, while a lone E4 is not and falls back to
// PDFDocEncoding, which gives the same letter. Choice arrays are joined with a carriage return,
// and empty items add neither text nor separator. Without a type the value is empty even though /V
// is set.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldValueTest,
    ::testing::Values(TValueCase{"<< /FT /Tx /V (text) >>", "text"}, TValueCase{"<< /FT /Tx /V 9 0 R >>", "abc"},
                      TValueCase{"<< /FT /Tx /V <FEFF00E9> >>", "\xC3\xA9"}, TValueCase{"<< /FT /Btn >>", "Off"},
                      TValueCase{"<< /FT /Btn /V /Yes >>", "Yes"},
                      TValueCase{"<< /FT /Btn /V /Ja#C3#A4 >>", "Ja\xC3\xA4"},  // UTF-8 state name
                      TValueCase{"<< /FT /Btn /V /Ja#E4 >>", "Ja\xC3\xA4"},     // PDFDocEncoding state name
                      TValueCase{"<< /FT /Btn /V (Yes) >>", "Off"},
                      TValueCase{"<< /FT /Ch /V [(a) (c)] >>", "a\rc"},
                      TValueCase{"<< /FT /Ch /V <FEFF00E9> >>", "\xC3\xA9"},  // a text string, not UTF-8
                      TValueCase{"<< /FT /Ch /V (\xE9) >>", "\xC3\xA9"},
                      TValueCase{"<< /FT /Ch /V [() (b)] >>", "b"},
                      TValueCase{"<< /FT /Sig /V << /A 1 >> >>", "<<\n/A 1\n>>\n"},
                      TValueCase{"<< /V (x) >>", ""}));

TEST(TPDFFieldTest, ChoiceValuesAreWrittenAsTextStrings) {
  TFixture F({{5, "<< /FT /Ch /Opt [(a) (b) [(c) (Cee)] <FEFF00E9>] >>"}});
  EXPECT_EQ(F.Field.SubCount(), 4);
  EXPECT_EQ(F.Field.GetDisplayName(2), "Cee");
  // Matching ignores case, but the option's own spelling is stored: "B" finds option 1 and writes
  // (b). /I has to follow /V so that both name the same option.
  F.Field.SetValue(u"B");
  EXPECT_EQ(F.Entry(5, "V"), "(b)");
  EXPECT_EQ(F.Entry(5, "I"), "[ 1 ]");
  F.Field.SetValue(u"\u00e9");
  EXPECT_EQ(F.Entry(5, "V"), "(\xE9)");  // PDFDocEncoding, not UTF-8
  EXPECT_EQ(WideToUTF8(F.Field.Value()), "\xC3\xA9");
  // The field is not editable, so text that matches no option clears the selection, and both
  // entries go.
  F.Field.SetValue(u"none");
  EXPECT_EQ(F.Entry(5, "V"), "nil");
  EXPECT_EQ(F.Entry(5, "I"), "nil");
}

TEST(TPDFFieldTest, MultipleSelectionWritesAnArrayAndIndexes) {
  TFixture F({{5, "<< /FT /Ch /Ff 2097152 /Opt [(a) (b) (c)] >>"}});
  // Input is split at line feeds, although Value() joins with carriage returns. The result follows
  // the order of /Opt and not of the input: c and a are options 2 and 0, written as (a) (c) with
  // indexes 0 and 2.
  F.Field.SetValue(u"c\na");
  EXPECT_EQ(F.Entry(5, "V"), "[ (a) (c) ]");
  EXPECT_EQ(F.Entry(5, "I"), "[ 0 2 ]");
  // A single selection is stored as a plain string, even with the multiple-selection flag set.
  F.Field.SetValue(u"b");
  EXPECT_EQ(F.Entry(5, "V"), "(b)");
  // The default value leaves the current selection alone, so /I still points at b.
  F.Field.SetDefaultValue(u"a");
  EXPECT_EQ(F.Entry(5, "DV"), "(a)");
  EXPECT_EQ(F.Entry(5, "I"), "[ 1 ]");
}

// Flag 262144 permits free text, so an unmatched value is kept here. The old /I [0] must go,
// because it would still select option (a).
TEST(TPDFFieldTest, EditableChoiceKeepsAnUnlistedValue) {
  TFixture F({{5, "<< /FT /Ch /Ff 262144 /Opt [(a)] /V (a) /I [0] >>"}});
  F.Field.SetValue(u"free \u00e9");
  EXPECT_EQ(WideToUTF8(F.Field.Value()), "free \xC3\xA9");
  EXPECT_EQ(F.Entry(5, "I"), "nil");
}

TEST(TPDFFieldTest, SetSubNameRewritesOptions) {
  TFixture F({{5, "<< /FT /Ch /Opt [(a) [(b) (Bee)] [(c)]] >>"}});
  // A plain string option becomes a pair, and an empty display name is replaced by the export
  // value, hence (x) (x). The result is 1 when the option was changed and 0 when it was not.
  EXPECT_EQ(F.Field.SetSubName(0, u"x", u""), 1);
  EXPECT_EQ(F.Entry(5, "Opt"), "[ [ (x) (x) ] [ (b) (Bee) ] [ (c) ] ]");
  EXPECT_EQ(F.Field.SetSubName(1, u"y", u"Why"), 1);
  EXPECT_EQ(F.Field.GetSubName(1), "y");
  EXPECT_EQ(F.Field.GetDisplayName(1), "Why");
  EXPECT_EQ(F.Field.SetSubName(2, u"z", u"Zed"), 0);  // a one-element array is left alone
  EXPECT_EQ(F.Field.SetSubName(3, u"z", u"Zed"), 0);
}

TEST(TPDFFieldTest, CheckBoxValueWritesTheStateNameBytes) {
  TFixture F({{5, "<< /FT /Btn /V /Off /AS /Off /AP << /N << /Ja#C3#A4 6 0 R /Off 7 0 R >> >> >>"},
              {6, "<< /Length 0 >>\nstream\n\nendstream"}, {7, "<< /Length 0 >>\nstream\n\nendstream"}});
  EXPECT_EQ(F.Field.SubCount(), 2);
  EXPECT_EQ(F.Field.GetSubName(1), "Ja\xC3\xA4");
  // The state is matched as text and written as the UTF-8 bytes of the appearance key, so /V and
  // /AS name the same entry under /N.
  F.Field.SetValue(u"Ja\u00e4");
  EXPECT_EQ(F.Entry(5, "V"), "/Ja#C3#A4");
  EXPECT_EQ(F.Entry(5, "AS"), "/Ja#C3#A4");
  EXPECT_EQ(As<TPDFDictionary>(F.Doc.Lookup(6)) == nullptr, true);
  // No appearance has this name, so /AS falls back to /Off.
  F.Field.SetValue(u"Nope");
  EXPECT_EQ(F.Entry(5, "AS"), "/Off");
}

TEST(TPDFFieldTest, RadioKidsListTheirStates) {
  TFixture F({{5, "<< /Kids [6 0 R 7 0 R] /FT /Btn /Ff 32768 >>"}, {6, "<< /AP << /N << /one 8 0 R /Off 8 0 R >> >> >>"},
              {7, "<< /AP << /N << /two 8 0 R >> /D << /two 8 0 R /Off 8 0 R >> >> >>"}});
  // States are gathered from /N and /D of the kids, without repeats and with Off in front. Object
  // 6 gives one and Off, object 7 gives two twice and Off again, which leaves Off, one, two.
  ASSERT_EQ(F.Field.SubCount(), 3);
  EXPECT_EQ(F.Field.GetSubName(0), "Off");
  EXPECT_EQ(F.Field.GetSubName(1), "one");
  EXPECT_EQ(F.Field.GetSubName(2), "two");
  EXPECT_EQ(F.Field.GetSubName(3), "");
}

TEST(TPDFFieldTest, FlagsSetAndClearFromTheInheritedFlags) {
  TFixture F({{5, "<< /FT /Tx /Parent 6 0 R >>"}, {6, "<< /Ff 3 >>"}, {8, "<< /FT /Tx >>"}});
  EXPECT_TRUE(F.Field.ReadOnly());
  EXPECT_TRUE(F.Field.Required());
  // The change starts from the inherited value but is written to the field itself: 3 without bit 1
  // is 2. Adding the no-export bit 4 then gives 6, and the parent keeps its own entry.
  F.Field.SetReadOnly(false);
  EXPECT_EQ(F.Entry(5, "Ff"), "2");
  F.Field.SetNoExport(true);
  EXPECT_EQ(F.Entry(5, "Ff"), "6");
  TPDFField Plain;
  Plain.Load(F.Ref(8));
  Plain.SetReadOnly(true);
  EXPECT_EQ(F.Entry(8, "Ff"), "1");
  Plain.SetReadOnly(true);
  EXPECT_EQ(F.Entry(8, "Ff"), "1");  // setting twice keeps the bit
  // SetFlags replaces the whole value; had the earlier bit 1 been kept, the result would be 4097.
  Plain.SetFlags(4096);
  EXPECT_EQ(Plain.Flags(), 4096);
}

// /F 6 is 4 + 2 and /F 36 is 32 + 4; either bit 2 or bit 32 hides the field. Pages count from 1,
// and a field without /P answers -1.
TEST(TPDFFieldTest, VisibilityAndPage) {
  StandInDocument Doc;
  Doc.SetObjectText(1, "<< /Type /Pages /Kids [2 0 R 3 0 R 4 0 R] /Count 3 >>");
  for (int32_t P = 2; P <= 4; ++P) Doc.SetObjectText(P, "<< /Type /Page /Parent 1 0 R >>");
  Doc.SetObjectText(5, "<< /FT /Tx /F 4 /P 4 0 R >>");
  Doc.SetObjectText(6, "<< /FT /Tx /F 6 >>");
  Doc.SetObjectText(7, "<< /FT /Tx /F 36 >>");
  TPDFField A, B, C;
  A.Load(Doc.Structure().NewIndirectRef(5, 0));
  B.Load(Doc.Structure().NewIndirectRef(6, 0));
  C.Load(Doc.Structure().NewIndirectRef(7, 0));
  EXPECT_TRUE(A.Visible());
  EXPECT_FALSE(B.Visible());
  EXPECT_FALSE(C.Visible());
  EXPECT_EQ(A.Page(), 3);
  EXPECT_EQ(B.Page(), -1);
}

// Pages before a node are taken from /Count of its earlier siblings: object 2 has no kids but
// claims 4, so page 4 is number 4 + 1 = 5. The root names object 3 as its parent, so the climb
// must stop at a node it has already seen.
TEST(TPDFFieldTest, PageOfANestedTreeWithACycle) {
  StandInDocument Doc;
  Doc.SetObjectText(1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 5 /Parent 3 0 R >>");
  Doc.SetObjectText(2, "<< /Type /Pages /Kids [] /Count 4 /Parent 1 0 R >>");
  Doc.SetObjectText(3, "<< /Type /Pages /Kids [4 0 R] /Count 1 /Parent 1 0 R >>");
  Doc.SetObjectText(4, "<< /Type /Page /Parent 3 0 R >>");
  Doc.SetObjectText(5, "<< /FT /Tx /P 4 0 R >>");
  TPDFField A;
  A.Load(Doc.Structure().NewIndirectRef(5, 0));
  EXPECT_EQ(A.Page(), 5);
}

TEST(TPDFFieldTest, GeometryTitleBoundsAndActions) {
  TFixture F({{5, "<< /FT /Tx /T (name) /Rect [200 700 100 600] /Kids [6 0 R] >>"}, {6, "<< /Subtype /Widget >>"}});
  // The corners in /Rect are stored in reverse, so the getters must sort them: left is the smaller
  // x and top the larger y.
  EXPECT_DOUBLE_EQ(F.Field.Left(), 100);
  EXPECT_DOUBLE_EQ(F.Field.Top(), 700);
  EXPECT_DOUBLE_EQ(F.Field.Width(), 100);
  EXPECT_DOUBLE_EQ(F.Field.Height(), 100);
  EXPECT_EQ(F.Field.AnnotRef()->Output(), "6 0 R");
  EXPECT_FALSE(F.Field.MergedAnnot());
  F.Field.SetTitle(u"renamed");
  EXPECT_EQ(F.Entry(5, "T"), "(renamed)");
  EXPECT_EQ(F.Field.Title(), u"renamed");
  // The arguments are left, top, width and height. The bottom is 100 - 40 = 60 and the right edge
  // 10 + 30 = 40.
  F.Field.SetBounds(10, 100, 30, 40);
  EXPECT_EQ(F.Entry(5, "Rect"), "[ 10 60 40 100 ]");
  F.Field.AddJavaScriptAction("U", u"a()", true, false);
  EXPECT_EQ(F.Dict(5)->GetDictFor("A")->StringValue("JS"), "a()");
  // The U action went to /A, so /AA exists but is still empty. This must be read before the K
  // action is added, which goes into /AA.
  EXPECT_EQ(F.Entry(5, "AA"), "<<\n>>\n");
  F.Field.AddJavaScriptAction("K", u"k()", false, false);
  const std::string JS = F.Dict(5)->GetDictFor("AA")->GetDictFor("K")->FindValueByKeyName("JS", false)->Output();
  EXPECT_EQ(JS.substr(JS.size() - 2), " R");
}

TEST(TPDFFieldTest, NoDictionaryMeansEverythingMissing) {
  TFixture F({{5, "[1 2]"}});
  EXPECT_EQ(F.Field.SourceDict(), nullptr);
  EXPECT_EQ(F.Field.FieldType(), ftUnknown);
  EXPECT_EQ(F.Field.Value(), u"");
  EXPECT_EQ(F.Field.Page(), -1);
  F.Field.SetValue(u"x");
  // Neither setter has a dictionary to write to; both must simply return.
  F.Field.SetReadOnly(true);
  EXPECT_TRUE(F.Field.Visible());
}

}  // namespace
