#include <gtest/gtest.h>

#include <string>

#include "support/StandInDocument.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

class ArrayTest : public ::testing::Test {
protected:
  // [ 1 2 3 ], unchanged.
  TPDFArray* Make() {
    // HasChanged also looks at the items, so the flag is cleared on the array and on each number.
    // One left set would hide the difference between an edit that acts and one that is refused.
    TPDFArray* Array = Arena.NewIntArray({1, 2, 3});
    Array->SetChanged(false);
    for (TPDFObject* Item : Array->Items()) Item->SetChanged(false);
    return Array;
  }
  TPDFStructure Arena;
};

TEST_F(ArrayTest, EditingOperations) {
  struct Case {
    const char* Name;
    void (*Edit)(TPDFArray&, TPDFStructure&);
    std::string Expected;
    bool Changed;
  };
  // Insert takes positions 0 to Count, while Delete, Replace and Move stop at Count - 1, and a
  // refused call leaves the flag clear. Move's target is the final index: moving 0 to 2 gives 2 3
  // 1. DeleteObj with true matches equal output text, with false only the very object. ShiftIndRef
  // sets the flag even when there is no reference to shift.
  const Case Cases[] = {
      {"Add", [](TPDFArray& A, TPDFStructure& S) { A.Add(S.NewName("X")); }, "[ 1 2 3 /X ]", true},
      {"Insert at 0", [](TPDFArray& A, TPDFStructure& S) { A.Insert(0, S.NewName("X")); }, "[ /X 1 2 3 ]", true},
      {"Insert at Count", [](TPDFArray& A, TPDFStructure& S) { A.Insert(3, S.NewName("X")); }, "[ 1 2 3 /X ]", true},
      {"Insert past Count", [](TPDFArray& A, TPDFStructure& S) { A.Insert(4, S.NewName("X")); }, "[ 1 2 3 ]", false},
      {"Insert at -1", [](TPDFArray& A, TPDFStructure& S) { A.Insert(-1, S.NewName("X")); }, "[ 1 2 3 ]", false},
      {"Delete 1", [](TPDFArray& A, TPDFStructure&) { A.Delete(1); }, "[ 1 3 ]", true},
      {"Delete at Count", [](TPDFArray& A, TPDFStructure&) { A.Delete(3); }, "[ 1 2 3 ]", false},
      {"Replace", [](TPDFArray& A, TPDFStructure& S) { A.Replace(2, S.NewName("X")); }, "[ 1 2 /X ]", true},
      {"ReplaceNoKill", [](TPDFArray& A, TPDFStructure& S) { A.ReplaceNoKill(0, S.NewName("X")); }, "[ /X 2 3 ]", true},
      {"Replace out of range", [](TPDFArray& A, TPDFStructure& S) { A.Replace(3, S.NewName("X")); }, "[ 1 2 3 ]", false},
      {"Move forward", [](TPDFArray& A, TPDFStructure&) { A.Move(0, 2); }, "[ 2 3 1 ]", true},
      {"Move back", [](TPDFArray& A, TPDFStructure&) { A.Move(2, 0); }, "[ 3 1 2 ]", true},
      {"Move out of range", [](TPDFArray& A, TPDFStructure&) { A.Move(0, 3); }, "[ 1 2 3 ]", false},
      {"DeleteObj by output", [](TPDFArray& A, TPDFStructure& S) { A.DeleteObj(S.NewNumeric(2), true); }, "[ 1 3 ]", true},
      {"DeleteObj by identity only", [](TPDFArray& A, TPDFStructure& S) { A.DeleteObj(S.NewNumeric(2), false); },
       "[ 1 2 3 ]", false},
      {"DeleteObj nil", [](TPDFArray& A, TPDFStructure&) { A.DeleteObj(nullptr, true); }, "[ 1 2 3 ]", false},
      {"DeleteObj itself", [](TPDFArray& A, TPDFStructure&) { A.DeleteObj(A.GetItem(2), false); }, "[ 1 2 ]", true},
      {"Clear", [](TPDFArray& A, TPDFStructure&) { A.Clear(); }, "[ ]", true},
      {"ShiftIndRef without references", [](TPDFArray& A, TPDFStructure&) { A.ShiftIndRef(5); }, "[ 1 2 3 ]", true},
  };
  for (const Case& C : Cases) {
    // A fresh array for each case keeps one edit from feeding the next.
    TPDFArray* Array = Make();
    C.Edit(*Array, Arena);
    EXPECT_EQ(Array->Output(), C.Expected) << C.Name;
    EXPECT_EQ(Array->HasChanged(), C.Changed) << C.Name;
  }
}

TEST_F(ArrayTest, SpareSlots) {
  TPDFArray* Array = Arena.NewArray();
  Array->ReserveItems(3);
  EXPECT_EQ(Array->Reserved(), 3);
  // A smaller request does not lower the reserve.
  Array->ReserveItems(2);
  EXPECT_EQ(Array->Reserved(), 3);
  // Each add uses up one spare slot, and a delete hands its slot back as a spare. Clear drops
  // items and spares alike.
  for (int I = 0; I < 3; ++I) Array->Add(Arena.NewNumeric(I));
  EXPECT_EQ(Array->Count(), 3);
  EXPECT_EQ(Array->Reserved(), 0);
  Array->Delete(0);
  EXPECT_EQ(Array->Reserved(), 1);
  Array->Clear();
  EXPECT_EQ(Array->Reserved(), 0);
  EXPECT_EQ(Array->Count(), 0);
}

TEST_F(ArrayTest, QueriesByOutputAndKind) {
  TPDFArray* Array = As<TPDFArray>(Arena.Decode("[1 0 R /N 2 0 R]"));
  ASSERT_NE(Array, nullptr);
  // Matching goes by written text, so 2 0 R is found at index 2 although this is a new object,
  // while generation 1 makes it a different text.
  EXPECT_EQ(Array->ItemIndexMatch(Arena.NewIndirectRef(2, 0)), 2);
  EXPECT_EQ(Array->ItemIndexMatch(Arena.NewIndirectRef(2, 1)), -1);
  // The slash belongs to a name's written form, so "N" alone does not match.
  EXPECT_TRUE(Array->HasMatchingChild("/N"));
  EXPECT_FALSE(Array->HasMatchingChild("N"));
  EXPECT_TRUE(Array->HasChild(Array->GetItem(1)));
  // HasChild compares identity: an equal name that is another object is no child.
  EXPECT_FALSE(Array->HasChild(Arena.NewName("N")));
  EXPECT_EQ(Array->GetItem(-1), nullptr);
  EXPECT_EQ(Array->GetItem(3), nullptr);
  EXPECT_FALSE(Array->AllItemsNumeric());
  // With no items there is nothing that fails the test, so an empty array counts as numeric.
  EXPECT_TRUE(Arena.NewArray()->AllItemsNumeric());
  EXPECT_TRUE(Arena.NewDoubleArray({0.5, 2})->AllItemsNumeric());
  // References move by the offset and keep their generation; the name between them is untouched.
  Array->ShiftIndRef(10);
  EXPECT_EQ(Array->Output(), "[ 11 0 R /N 12 0 R ]");
}

TEST_F(ArrayTest, ChangedLooksIntoItems) {
  auto* Outer = As<TPDFArray>(Arena.Decode("[[1 2] 3]"));
  ASSERT_NE(Outer, nullptr);
  EXPECT_FALSE(Outer->HasChanged());
  // Only the inner number is edited, two levels down, and the outer array must still notice.
  As<TPDFNumeric>(Outer->GetArrayAt(0)->GetItem(1))->SetTo(7);
  EXPECT_TRUE(Outer->HasChanged());
}

TEST_F(ArrayTest, OutputBreaksLongLines) {
  std::vector<int32_t> Values(40, 1234);
  const std::string Text = Arena.NewIntArray(Values)->Output();
  std::string Line;
  // The opening bracket and blank take two bytes, so the first line passes 80 with its 16th item,
  // at 82. The next line stands at exactly 80 after 16 items and takes a 17th. That leaves 40 - 16
  // - 17 = 7 for the last.
  for (int I = 0; I < 16; ++I) Line += "1234 ";
  const std::string Second = Line + "1234 ";  // 17 items: 85 bytes
  std::string Third;
  for (int I = 0; I < 7; ++I) Third += "1234 ";
  EXPECT_EQ(Text, "[ " + Line + "\n" + Second + "\n" + Third + "]");
  // A dictionary item ends with LF and gets no blank after it.
  Arena.OldFormat = true;
  EXPECT_EQ(As<TPDFArray>(Arena.Decode("[<</A 1>> 2]"))->Output(), "[ <<\n/A 1\n>>\n2 ]");
  EXPECT_EQ(Arena.NewArray()->Output(), "[ ]");
}

TEST_F(ArrayTest, TypedReadersFollowOneReference) {
  StandInDocument Doc;
  TPDFStructure& S = Doc.Structure();
  // Object 6 refers to itself and object 9 is not set, which covers a loop and a dangling
  // reference.
  Doc.SetObjectText(4, "<< /Type /Font >>");
  Doc.SetObjectText(5, "42");
  Doc.SetObjectText(6, "6 0 R");
  auto* Array = As<TPDFArray>(S.Decode("[4 0 R 5 0 R /Name 2.5 [1] 6 0 R 9 0 R]"));
  ASSERT_NE(Array, nullptr);
  EXPECT_EQ(Array->GetDictAt(0)->DictType(), "Font");
  EXPECT_EQ(Array->GetIntegerAt(1, -1), 42);
  // The reference resolves, but to a dictionary, so the integer reader gives its default.
  EXPECT_EQ(Array->GetIntegerAt(0, -1), -1);
  EXPECT_EQ(Array->GetNameAt(2, "none"), "Name");
  EXPECT_EQ(Array->GetNameAt(3, "none"), "none");
  EXPECT_DOUBLE_EQ(Array->GetNumberAt(3, 0), 2.5);
  EXPECT_NE(Array->GetArrayAt(4), nullptr);
  EXPECT_EQ(Array->GetDictAt(4), nullptr);
  // A reference to itself resolves once, to the reference.
  EXPECT_NE(As<TPDFIndRef>(Array->GetItemFollowed(5)), nullptr);
  EXPECT_EQ(Array->GetItemFollowed(6), nullptr);
  // An index past the end gives the default as well.
  EXPECT_EQ(Array->GetIntegerAt(99, 7), 7);
  EXPECT_DOUBLE_EQ(Array->GetNumberAt(1, 0), 42);
  EXPECT_DOUBLE_EQ(Array->GetNumberAt(0, -1), -1);
}

TEST_F(ArrayTest, ReferencesWithNothingToResolveThemGiveTheDefault) {
  // As in the cross-reference reader's own arena, which no document backs.
  TPDFStructure Alone;
  auto* Array = As<TPDFArray>(Alone.Decode("[1 0 R 2]"));
  ASSERT_NE(Array, nullptr);
  // The reference gives whichever default was passed, while the direct number 2 beside it still
  // reads normally.
  EXPECT_DOUBLE_EQ(Array->GetNumberAt(0, -1), -1);
  EXPECT_EQ(Array->GetIntegerAt(0, 0), 0);
  EXPECT_DOUBLE_EQ(Array->GetNumberAt(1, 0), 2);
}

}  // namespace
