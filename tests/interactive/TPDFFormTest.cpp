/*
 * Exercises the form as a whole: how Load flattens the field tree into one indexed list, and how
 * later edits keep that list and the form dictionary in step. The walk is tested with widgets,
 * repeats, cycles, dangling references and chains of 100000 levels. The other tests look fields up
 * by reference or title, manage fonts and calculation order, and create, attach, detach and delete
 * fields. Load itself changes the dictionaries, so expectations describe the objects after loading
 * and not the source text.
 */
#include "interactive/TPDFForm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interactive/TPDFField.h"
#include "support/StandInObjects.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// Object 1 is the /AcroForm dictionary.
struct TFixture : StandInObjects {
  explicit TFixture(const std::map<int32_t, std::string>& Objects) : StandInObjects(Objects) { Form.Load(Dict(1)); }
  TPDFForm Form;
};

// Count is the length of the flat list, so a field reached twice may count twice.
struct TCountCase {
  const char* Name;
  std::map<int32_t, std::string> Objects;
  int32_t Count;
};

class FieldCountTest : public ::testing::TestWithParam<TCountCase> {};

TEST_P(FieldCountTest, CountsTheFieldsTheWalkReaches) {
  TFixture F(GetParam().Objects);
  EXPECT_EQ(F.Form.Count(), GetParam().Count);
}

// Widget kids count as fields under a text field (1 + 2 = 3) but not under the radio group or
// check box, which stay at 1. A repeated reference is listed again, though its kids are walked
// only once: 5, 6, 7, 5 makes 4. A kid that points back to itself or its parent adds nothing,
// which ends the cycle. Entries must be references that lead to dictionaries, so direct
// dictionaries, strings and dangling references are passed over.
INSTANTIATE_TEST_SUITE_P(
    Trees, FieldCountTest,
    ::testing::Values(
        TCountCase{"TwoTextFields", {{1, "<< /Fields [5 0 R 6 0 R] >>"}, {5, "<< /FT /Tx /T (a) >>"}, {6, "<< /FT /Tx /T (b) >>"}}, 2},
        TCountCase{"TextWithTwoWidgets",
                   {{1, "<< /Fields [5 0 R] >>"}, {5, "<< /FT /Tx /T (a) /Kids [6 0 R 7 0 R] >>"},
                    {6, "<< /Subtype /Widget /Parent 5 0 R >>"}, {7, "<< /Subtype /Widget /Parent 5 0 R >>"}},
                   3},
        TCountCase{"RadioGroupOfThree",
                   {{1, "<< /Fields [5 0 R] >>"}, {5, "<< /FT /Btn /Ff 32768 /Kids [6 0 R 7 0 R 8 0 R] >>"},
                    {6, "<< /Subtype /Widget >>"}, {7, "<< /Subtype /Widget >>"}, {8, "<< /Subtype /Widget >>"}},
                   1},
        TCountCase{"CheckBoxWithTwoWidgets",
                   {{1, "<< /Fields [5 0 R] >>"}, {5, "<< /FT /Btn /Kids [6 0 R 7 0 R] >>"},
                    {6, "<< /Subtype /Widget >>"}, {7, "<< /Subtype /Widget >>"}},
                   1},
        TCountCase{"KidNamingItsParent",
                   {{1, "<< /Fields [5 0 R] >>"}, {5, "<< /T (p) /Kids [6 0 R] >>"}, {6, "<< /T (k) /Kids [5 0 R 6 0 R] >>"}},
                   2},
        TCountCase{"SameReferenceTwice", {{1, "<< /Fields [5 0 R 5 0 R] >>"}, {5, "<< /FT /Tx >>"}}, 2},
        TCountCase{"SharedParentListedTwiceWalksItsKidsOnce",
                   {{1, "<< /Fields [5 0 R 5 0 R] >>"}, {5, "<< /T (p) /Kids [6 0 R 7 0 R] >>"}, {6, "<< >>"}, {7, "<< >>"}},
                   4},
        TCountCase{"FieldsAsReference", {{1, "<< /Fields 2 0 R >>"}, {2, "[5 0 R]"}, {5, "<< /FT /Tx >>"}}, 1},
        TCountCase{"DirectFieldDictionaries", {{1, "<< /Fields [<< /FT /Tx >> << /FT /Tx >>] >>"}}, 0},
        TCountCase{"DanglingAndNonDictionaries", {{1, "<< /Fields [5 0 R 6 0 R 9 0 R] >>"}, {5, "(x)"}, {6, "<< >>"}}, 1},
        TCountCase{"NoFields", {{1, "<< >>"}}, 0}));

// Load writes the empty containers into the form dictionary itself, so code that adds fields,
// fonts or calculation entries afterwards finds them in place.
TEST(TPDFFormTest, LoadAddsMissingEntries) {
  TFixture F({{1, "<< >>"}});
  EXPECT_EQ(F.Entry(1, "Fields"), "[ ]");
  EXPECT_EQ(F.Entry(1, "CO"), "[ ]");
  EXPECT_EQ(F.Entry(1, "DR"), "<<\n>>\n");
  EXPECT_NE(F.Form.FieldsArray, nullptr);
  EXPECT_NE(F.Form.COArray, nullptr);
  EXPECT_NE(F.Form.DRDict, nullptr);
}

TEST(TPDFFormTest, RepeatedKidsAreFieldsAgainButWalkedOnce) {
  // /Kids [X X] nested 30 deep: the root, then two fields per level.
  std::map<int32_t, std::string> Objects{{1, "<< /Fields [100 0 R] >>"}};
  // Each level names the next one twice, so walking every repeat would reach 2^30 paths. Walking
  // each object's kids once gives 1 + 2 * 30 = 61 fields.
  for (int32_t Level = 0; Level < 30; ++Level)
    Objects[100 + Level] = "<< /Kids [" + std::to_string(101 + Level) + " 0 R " + std::to_string(101 + Level) + " 0 R] >>";
  Objects[130] = "<< /FT /Tx >>";
  TFixture F(Objects);
  EXPECT_EQ(F.Form.Count(), 61);
  // The repeat of a parent has kids as the first does, so both answer the same type.
  EXPECT_EQ(F.Form.GetField(1)->FieldType(), ftParent);
  // In depth-first order the second mention of object 101 comes last, after everything below the
  // first one.
  EXPECT_EQ(F.Form.GetField(F.Form.Count() - 1)->FieldType(), ftParent);
}

TEST(TPDFFormTest, DeepKidsChainLoadsWithoutRecursion) {
  // One call frame per level would risk exhausting the stack at this depth, so the walk, the
  // inheritance lookup and the title all have to work in loops.
  constexpr int32_t Depth = 100000;
  StandInDocument Doc;
  Doc.SetObjectText(1, "<< /Fields [10 0 R] >>");
  Doc.SetObjectText(10, "<< /FT /Btn /Ff 65536 /T (r) /Kids [11 0 R] >>");
  // The loop stops one short of the end: the last object, 10 + Depth, is added separately without
  // /Kids. With the root that makes Depth + 1 fields.
  for (int32_t I = 11; I < 10 + Depth; ++I)
    Doc.SetObjectText(I, "<< /Parent " + std::to_string(I - 1) + " 0 R /Kids [" + std::to_string(I + 1) + " 0 R] >>");
  Doc.SetObjectText(10 + Depth, "<< /Parent " + std::to_string(9 + Depth) + " 0 R >>");
  TPDFForm Form;
  Form.Load(As<TPDFDictionary>(Doc.Lookup(1)));
  ASSERT_EQ(Form.Count(), Depth + 1);
  // Every kid inherits the push-button type from the root.
  EXPECT_EQ(Form.GetField(Depth)->FieldType(), ftPushButton);
  EXPECT_EQ(Form.GetField(Depth)->Flags(), 65536);
  // None of the kids has a /T, so each level adds only its dot to the root's title.
  EXPECT_EQ(Form.GetField(Depth)->Title(), u"r" + std::u16string(Depth, u'.'));
}

TEST(TPDFFormTest, DeepChainTypedOnlyAtItsEndLoadsWithoutRewalkingIt) {
  // Every field above the last has no type of its own or inherited, so its
  // type is asked for again while the form loads; the memo answers it.
  constexpr int32_t Depth = 100000;
  StandInDocument Doc;
  Doc.SetObjectText(1, "<< /Fields [10 0 R] >>");
  // Objects 10 to 100009 form the chain, and only the last has /FT. A search from the top passes
  // through all 100000 fields; repeating it from each one would take about 5 billion steps.
  for (int32_t I = 10; I < 10 + Depth; ++I) {
    std::string Field = "<< /T (f)";
    if (I > 10) Field += " /Parent " + std::to_string(I - 1) + " 0 R";
    Field += I + 1 < 10 + Depth ? " /Kids [" + std::to_string(I + 1) + " 0 R] >>" : " /FT /Tx >>";
    Doc.SetObjectText(I, Field);
  }
  TPDFForm Form;
  Form.Load(As<TPDFDictionary>(Doc.Lookup(1)));
  ASSERT_EQ(Form.Count(), Depth);
  EXPECT_EQ(Form.GetField(0)->FieldType(), ftParent);
  EXPECT_EQ(Form.GetField(Depth - 1)->FieldType(), ftText);
}

TEST(TPDFFormTest, TopLevelFieldsLoseTheirParentKey) {
  TFixture F({{1, "<< /Fields [5 0 R] >>"}, {5, "<< /FT /Tx /Parent 6 0 R /Kids [7 0 R] >>"}, {6, "<< >>"},
              {7, "<< /Parent 5 0 R >>"}});
  // Object 5 is listed in /Fields, so its /Parent is removed and nothing can be inherited from
  // object 6 any more. Kids keep theirs, as object 7 shows.
  EXPECT_EQ(F.Entry(5, "Parent"), "nil");
  EXPECT_EQ(F.Entry(7, "Parent"), "5 0 R");
  // Parent points to the very object held in the form's list, not to a second field for the same
  // dictionary.
  EXPECT_EQ(F.Form.GetField(1)->Parent, F.Form.GetField(0));
}

TEST(TPDFFormTest, LookupByReferenceAndTitle) {
  TFixture F({{1, "<< /Fields [5 0 R 6 0 R] >>"}, {5, "<< /FT /Tx /T (a) /V (one) /Kids [7 0 R] >>"},
              {6, "<< /FT /Tx /T (b) /V (two) >>"}, {7, "<< /T (c) /Parent 5 0 R >>"}});
  // Object 7 sits between 5 and 6 because kids follow their parent directly, so object 6 has index
  // 2.
  EXPECT_EQ(F.Form.GetFormFieldIndex(F.Ref(6)), 2);
  EXPECT_EQ(F.Form.FindFormField(F.Ref(9)), nullptr);
  // The lookup returns the field's value and not the field. Object 7 has no /V of its own, so
  // "one" is inherited from object 5.
  EXPECT_EQ(F.Form.GetFormFieldByTitle(u"a.c"), u"one");
  EXPECT_EQ(F.Form.GetFormFieldByTitle(u"b"), u"two");
  // An unknown title reads as an empty string, the same as an empty value; only the setter's false
  // result tells them apart.
  EXPECT_EQ(F.Form.GetFormFieldByTitle(u"x"), u"");
  EXPECT_TRUE(F.Form.SetFormFieldByTitle(u"b", u"three"));
  EXPECT_EQ(F.Entry(6, "V"), "(three)");
  EXPECT_FALSE(F.Form.SetFormFieldByTitle(u"zz", u"three"));
}

TEST(TPDFFormTest, FontsOfTheDefaultResources) {
  TFixture F({{1, "<< /Fields [] /DR << /Font << /Helv 5 0 R /F2 << /BaseFont /Times-Roman >> >> >> >>"},
              {5, "<< /Type /Font /BaseFont /Helvetica >>"}});
  EXPECT_EQ(F.Form.FontCount(), 2);
  EXPECT_EQ(F.Form.GetFontName("Helv"), "Helvetica");
  // Font positions count from 1, unlike field indexes, and a position past the end gives an empty
  // key.
  EXPECT_EQ(F.Form.GetFormFontName(2), "Times-Roman");
  EXPECT_EQ(F.Form.GetFontKey(2), "F2");
  EXPECT_EQ(F.Form.GetFontKey(3), "");
  EXPECT_EQ(F.Form.GetDefaultFontKey(), "Helv");
  EXPECT_EQ(F.Form.GetFontRef("Helv")->Output(), "5 0 R");
  int32_t Asked = -1;
  // The handler is asked for a standard font key that /DR does not hold, and the reference it
  // returns is passed on. Keys are case-sensitive: "HeBo" arrives as 5, but "hebo" gives null even
  // with the handler set.
  F.Form.OnStandardFont = [&](int32_t ID) {
    Asked = ID;
    return F.Ref(77);
  };
  EXPECT_EQ(F.Form.GetFontRef("HeBo")->Output(), "77 0 R");
  EXPECT_EQ(Asked, 5);
  EXPECT_EQ(F.Form.GetFontRef("hebo"), nullptr);
  EXPECT_EQ(F.Form.GetFontRef("F2"), nullptr);  // a direct font dictionary is no reference
}

TEST(TPDFFormTest, AddFontResourceWritesADefaultAppearanceOnce) {
  TFixture F({{1, "<< /Fields [] >>"}});
  // The first font also creates /DA. The second finds that entry and leaves it, so the default
  // appearance goes on naming F1.
  EXPECT_EQ(F.Form.AddFontResource("F1", F.Ref(9)), 1);
  EXPECT_EQ(F.Entry(1, "DA"), "(/F1 0 Tf 0 0 0 rg)");
  EXPECT_EQ(F.Form.AddFontResource("F2", F.Ref(10)), 2);
  EXPECT_EQ(F.Entry(1, "DA"), "(/F1 0 Tf 0 0 0 rg)");
}

TEST(TPDFFormTest, CalculationOrder) {
  TFixture F({{1, "<< /Fields [] /CO [5 0 R 6 0 R 7 0 R] >>"}});
  // A reference already in /CO is moved, not duplicated. Position 10 is past the end, so object 5
  // goes last.
  F.Form.SetCalcOrder(F.Ref(5), 10);
  EXPECT_EQ(F.Entry(1, "CO"), "[ 6 0 R 7 0 R 5 0 R ]");
  // Positions count from 0, so a new reference at 1 lands between 6 and 7.
  F.Form.SetCalcOrder(F.Ref(8), 1);
  EXPECT_EQ(F.Entry(1, "CO"), "[ 6 0 R 8 0 R 7 0 R 5 0 R ]");
  // A negative position appends.
  F.Form.SetCalcOrder(F.Ref(9), -1);
  EXPECT_EQ(F.Entry(1, "CO"), "[ 6 0 R 8 0 R 7 0 R 5 0 R 9 0 R ]");
}

TEST(TPDFFormTest, NewAttachDetachAndDeleteFields) {
  TFixture F({{1, "<< /Fields [5 0 R] /CO [5 0 R] >>"}, {5, "<< /T (p) /Kids [6 0 R] >>"}, {6, "<< /T (k) /FT /Tx >>"},
              {20, "<< >>"}, {21, "<< >>"}, {22, "<< /FT /Tx >>"}});
  // The dot separates levels in a full title, so it is dropped from the name: "a.box" becomes
  // "abox".
  TPDFField* Box = F.Form.NewField(u"a.box", ftCheckbox, F.Ref(20));
  EXPECT_EQ(Box->ChildTitle(), u"abox");
  EXPECT_EQ(Box->FieldType(), ftCheckbox);
  EXPECT_EQ(F.Entry(20, "Subtype"), "/Widget");
  EXPECT_EQ(Box->Value(), u"Off");
  EXPECT_EQ(Box->SubCount(), 2);
  TPDFField* Radio = F.Form.NewField(u"r", ftRadioButton, F.Ref(21));
  // A new check box is its own widget, but a new radio field gets no /Subtype.
  EXPECT_EQ(F.Entry(21, "Subtype"), "nil");
  EXPECT_EQ(Radio->FieldType(), ftRadioButton);
  EXPECT_EQ(F.Form.Count(), 4);
  EXPECT_EQ(F.Entry(1, "Fields"), "[ 5 0 R 20 0 R 21 0 R ]");
  // Object 22 becomes index 4 after 5, 6, 20 and 21. Attaching it again or attaching object 99,
  // which does not exist, answers false.
  EXPECT_TRUE(F.Form.AttachField(F.Ref(22)));
  EXPECT_FALSE(F.Form.AttachField(F.Ref(22)));
  EXPECT_FALSE(F.Form.AttachField(F.Ref(99)));
  // Detaching removes the reference from /Fields but keeps the field in the list, so the count
  // stays at 5.
  F.Form.DetachField(4);
  EXPECT_EQ(F.Entry(1, "Fields"), "[ 5 0 R 20 0 R 21 0 R ]");
  EXPECT_EQ(F.Form.Count(), 5);
  // Deleting the only kid empties the parent, which leaves the tree too.
  F.Form.DeleteField(1);
  EXPECT_EQ(F.Entry(5, "Kids"), "[ ]");
  EXPECT_EQ(F.Dict(6)->Count(), 0);
  EXPECT_EQ(F.Form.Count(), 4);
  // The list now holds objects 5, 20, 21 and the detached 22, so index 0 is the former parent. Its
  // /CO reference must be gone as well, or the calculation order would name a deleted field.
  F.Form.DeleteField(0);
  EXPECT_EQ(F.Entry(1, "Fields"), "[ 20 0 R 21 0 R ]");
  EXPECT_EQ(F.Entry(1, "CO"), "[ ]");
  // An index out of range changes nothing; 20, 21 and 22 remain.
  F.Form.DeleteField(99);
  EXPECT_EQ(F.Form.Count(), 3);
}

TEST(TPDFFormTest, NeedAppearances) {
  TFixture F({{1, "<< /Fields [] /NeedAppearances 4 0 R >>"}});
  // The getter prints the raw entry, so a reference comes back unresolved. Setting the flag
  // replaces that reference with a direct boolean.
  EXPECT_EQ(F.Form.GetNeedAppearances(), "4 0 R");
  F.Form.NeedAppearances(true);
  EXPECT_EQ(F.Form.GetNeedAppearances(), "true");
}

}  // namespace
