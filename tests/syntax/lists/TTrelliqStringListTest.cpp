/*
 * Checks the string list whose comparisons ignore ASCII letter case: sorted adding with its
 * duplicates rule, binary search, plain index access, attached objects, name=value items and the
 * text form in memory, streams and files. Rules with many variants are tables of cases run through
 * a parameterised test, where the case name becomes part of the test name. Items turns a list into
 * a vector for comparison, and Fill adds strings through Add, so a sorted list places them itself.
 */
#include "syntax/lists/TTrelliqStringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TStringStream.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"
#include "platform/EFCreateError.h"
#include "syntax/lists/EListError.h"
#include "platform/WideFiles.h"

namespace {

using Strings = std::vector<std::string>;

Strings Items(const TTrelliqStringList& L) {
  Strings Result;
  for (int32_t I = 0; I < L.Count(); ++I) Result.push_back(L.Get(I));
  return Result;
}

void Fill(TTrelliqStringList& L, const Strings& S) {
  for (const auto& Item : S) L.Add(Item);
}

// --- sorted mode and the duplicates rule -----------------------------------

struct SortedAddCase {
  const char* Name;
  TDuplicates Dup;
  Strings Added;
  // The index each Add gives at that moment; later inserts may shift the item.
  std::vector<int32_t> Returned;
  Strings Final;
};

class SortedAdd : public testing::TestWithParam<SortedAddCase> {};

TEST_P(SortedAdd, InsertsInOrderAndAppliesTheDuplicatesRule) {
  const auto& C = GetParam();
  TTrelliqStringList L;
  // Both settings come before the first Add, because the rule is applied as each string goes in.
  L.SetSorted(true);
  L.SetDuplicates(C.Dup);
  std::vector<int32_t> Returned;
  for (const auto& S : C.Added) Returned.push_back(L.Add(S));
  EXPECT_EQ(Returned, C.Returned);
  EXPECT_EQ(Items(L), C.Final);
}

// In the Accept case the second b is put at 1, before the equal b already there, and B then also
// lands at 1, pushing both back. The result is a, B, b, b, so newer equals come first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortedAdd,
    testing::Values(
        SortedAddCase{"Distinct", dupIgnore, {"m", "c", "x", "a"}, {0, 0, 2, 0}, {"a", "c", "m", "x"}},
        // The existing index comes back, whatever the letter case.
        SortedAddCase{"IgnoreAnyCase", dupIgnore, {"b", "Key", "KEY", "key"}, {0, 1, 1, 1}, {"b", "Key"}},
        SortedAddCase{"Accept", dupAccept, {"b", "a", "b", "B"}, {0, 0, 1, 1}, {"a", "B", "b", "b"}},
        // dupError raises nothing and inserts like dupAccept would, at Find's index.
        SortedAddCase{"ErrorIsSilent", dupError, {"b", "a", "b"}, {0, 0, 1}, {"a", "b", "b"}},
        SortedAddCase{"EmptyString", dupIgnore, {"a", "", ""}, {0, 0, 0}, {"", "a"}}),
    [](const testing::TestParamInfo<SortedAddCase>& I) { return std::string(I.param.Name); });

struct FindCase {
  const char* Name;
  TDuplicates Dup;
  std::string Sought;
  bool Found;
  int32_t Index;
};

class FindPosition : public testing::TestWithParam<FindCase> {};

TEST_P(FindPosition, BinarySearchGivesTheInsertionPoint) {
  const auto& C = GetParam();
  TTrelliqStringList L;
  L.SetDuplicates(dupAccept);
  // The list is not in sorted mode, so these strings must be given in order already, or the binary
  // search would have no meaning.
  Fill(L, {"b", "d", "D", "d", "f"});
  L.SetDuplicates(C.Dup);
  // A value Find cannot return, so an Index left untouched fails the test.
  int32_t Index = -99;
  EXPECT_EQ(L.Find(C.Sought, Index), C.Found);
  EXPECT_EQ(Index, C.Index);
}

// The run of equal strings covers indexes 1 to 3. Under dupIgnore any match will do, and the
// search settles on 2, the middle of the five items; under dupAccept it has to go on to the first,
// at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPosition,
    testing::Values(FindCase{"BeforeAll", dupIgnore, "a", false, 0},
                    FindCase{"Between", dupIgnore, "c", false, 1},
                    FindCase{"AfterRun", dupIgnore, "e", false, 4},
                    FindCase{"AfterAll", dupIgnore, "z", false, 5},
                    FindCase{"OneOfTheRun", dupIgnore, "D", true, 2},
                    FindCase{"FirstOfTheRunWhenAccepting", dupAccept, "d", true, 1},
                    FindCase{"Last", dupAccept, "F", true, 4}),
    [](const testing::TestParamInfo<FindCase>& I) { return std::string(I.param.Name); });

TEST(TTrelliqStringList, FindOnAnEmptyListGivesIndexZero) {
  TTrelliqStringList L;
  int32_t Index = -1;
  EXPECT_FALSE(L.Find("a", Index));
  EXPECT_EQ(Index, 0);
}

// --- the compare rule ---------------------------------------------------------

struct CompareCase {
  const char* Name;
  std::string A;
  std::string B;
  int Order;  // -1 A before B, 0 equal, 1 after
};

class CompareRule : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareRule, FoldsAsciiLettersOverTheFullLength) {
  const auto& C = GetParam();
  TTrelliqStringList L;
  L.Add(C.A);
  L.Add(C.B);
  // A is at 0 and B at 1, so searching for B yields 0 exactly when the two compare equal.
  EXPECT_EQ(L.IndexOf(C.B) == 0, C.Order == 0);
  // Switching sorted mode on sorts the items already present. Equal strings get no order check
  // below.
  L.SetSorted(true);
  if (C.Order < 0) {
    EXPECT_EQ(Items(L), (Strings{C.A, C.B}));
  } else if (C.Order > 0) {
    EXPECT_EQ(Items(L), (Strings{C.B, C.A}));
  }
}

// Strings holding a zero byte are built with an explicit length, as the plain constructor would
// stop at it. The bytes 0xC9 and 0xE9 differ by 32, just like an ASCII letter pair, yet must not
// be folded together.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareRule,
    testing::Values(CompareCase{"CaseIgnored", "Width", "WIDTH", 0},
                    CompareCase{"ZeroByteCounts", std::string("a\0b", 3), std::string("a\0c", 3), -1},
                    CompareCase{"PrefixFirst", "a", std::string("a\0", 2), -1},
                    CompareCase{"HighBytesUnsigned", "z", "\xE9", -1},
                    CompareCase{"HighBytesNotFolded", "\xC9", "\xE9", -1},
                    CompareCase{"LettersBeforeLowerCaseOnly", "b", "A", 1}),
    [](const testing::TestParamInfo<CompareCase>& I) { return std::string(I.param.Name); });

// --- unsorted lists and range checks -------------------------------------------

TEST(TTrelliqStringList, UnsortedListKeepsOrderAndFindsTheFirstEqualItem) {
  TTrelliqStringList L;
  EXPECT_EQ(L.Add("b"), 0);
  EXPECT_EQ(L.Add("a"), 1);
  EXPECT_EQ(L.Add("B"), 2);
  // The search meets "b" first, and it equals "B" when case is ignored.
  EXPECT_EQ(L.IndexOf("B"), 0);
  EXPECT_EQ(L.IndexOf("c"), -1);
  L.Insert(0, "x");
  L.Insert(L.Count(), "y");
  EXPECT_EQ(Items(L), (Strings{"x", "b", "a", "B", "y"}));
}

// Changes at a bad index are silently ignored and GetObject gives null, while Get raises. With one
// item, inserting at 1 would still be valid, so 2 is the first index refused.
TEST(TTrelliqStringList, OutOfRangeIndexesChangeNothing) {
  int Obj = 0;
  TTrelliqStringList L;
  L.AddObject("a", &Obj);
  L.Delete(-1);
  L.Delete(1);
  L.Put(1, "z");
  L.Put(-1, "z");
  L.PutObject(1, &Obj);
  L.InsertObject(2, "z", &Obj);
  L.InsertObject(-1, "z", &Obj);
  EXPECT_EQ(Items(L), (Strings{"a"}));
  EXPECT_EQ(L.GetObject(1), nullptr);
  EXPECT_EQ(L.GetObject(-1), nullptr);
  EXPECT_EQ(L.GetObject(0), &Obj);
  EXPECT_THROW(L.Get(1), EListError);
  EXPECT_THROW(L.Get(-1), EListError);
}

TEST(TTrelliqStringList, ObjectsAreBorrowedAndFollowTheirStrings) {
  int A = 1, B = 2, C = 3;
  TTrelliqStringList L;
  L.AddObject("c", &C);
  L.Add("none");
  L.AddObject("a", &A);
  L.AddObject("b", &B);
  // "none" was added without an object, so searching for null finds it.
  EXPECT_EQ(L.IndexOfObject(nullptr), 1);
  EXPECT_EQ(L.IndexOfObject(&B), 3);
  // Sorting has to move each object pointer along with its string; otherwise index 0 would still
  // hold the object of "c".
  L.Sort();
  EXPECT_EQ(Items(L), (Strings{"a", "b", "c", "none"}));
  EXPECT_EQ(L.GetObject(0), &A);
  EXPECT_EQ(L.GetObject(2), &C);

  TTrelliqStringList Copy;
  Copy.AddStrings(L);
  // The list grows while it is being read, so the copy must end after the original four items.
  // Index 5 is then the second copy of "b".
  Copy.AddStrings(Copy);  // a list may take its own items
  EXPECT_EQ(Items(Copy), (Strings{"a", "b", "c", "none", "a", "b", "c", "none"}));
  EXPECT_EQ(Copy.GetObject(5), &B);

  L.Delete(0);
  Copy.Clear();  // stack objects: freeing one would be caught by the sanitizers
  EXPECT_EQ(Copy.Count(), 0);
  // Clear gives up the storage as well as the items.
  EXPECT_EQ(Copy.Capacity(), 0);
  EXPECT_EQ(A + B + C, 6);
}

TEST(TTrelliqStringList, AddingItsOwnStringIsSafe) {
  TTrelliqStringList L;
  L.Add(std::string(40, 'q'));
  // The argument is taken from the same list that Insert shifts and enlarges, so growing must not
  // spoil the string being inserted.
  for (int I = 0; I < 100; ++I) L.Insert(0, L.Get(L.Count() - 1));
  EXPECT_EQ(L.Get(0), std::string(40, 'q'));
  EXPECT_EQ(L.Get(100), std::string(40, 'q'));
}

TEST(TTrelliqStringList, SortedAndDuplicatesSurviveClear) {
  TTrelliqStringList L;
  Fill(L, {"c", "a", "b"});
  // Sorted mode is already off, so this must leave the order alone.
  L.SetSorted(false);
  EXPECT_EQ(Items(L), (Strings{"c", "a", "b"}));
  L.SetSorted(true);
  EXPECT_EQ(Items(L), (Strings{"a", "b", "c"}));
  L.SetDuplicates(dupAccept);
  L.Clear();
  EXPECT_TRUE(L.Sorted());
  EXPECT_EQ(L.Duplicates(), dupAccept);
  // The second b is kept only because dupAccept outlived Clear.
  Fill(L, {"b", "a", "b"});
  EXPECT_EQ(Items(L), (Strings{"a", "b", "b"}));
  L.SetSorted(false);
  // With sorted mode off, "0" is appended at 3 although it compares lower than the letters.
  L.Add("0");
  EXPECT_EQ(L.Get(3), "0");
}

TEST(TTrelliqStringList, CapacityIsNeverBelowTheCount) {
  TTrelliqStringList L;
  Fill(L, {"a", "b", "c"});
  EXPECT_GE(L.Capacity(), 3);
  // A request below Count is raised to Count, so no item is lost; the negative one further down
  // ends the same way.
  L.SetCapacity(1);
  EXPECT_EQ(L.Capacity(), 3);
  L.SetCapacity(100);
  EXPECT_EQ(L.Capacity(), 100);
  L.SetCapacity(-5);
  EXPECT_EQ(L.Capacity(), 3);
  EXPECT_EQ(Items(L), (Strings{"a", "b", "c"}));
}

// Random strings with many case-variant duplicates, and already ordered input.
TEST(TTrelliqStringList, SortOrdersLargeListsAndKeepsEveryItem) {
  std::mt19937 Rng(7);
  const char Alphabet[] = "aAbB0_";
  for (int Shape = 0; Shape < 3; ++Shape) {
    TTrelliqStringList L;
    Strings Added;
    for (int I = 0; I < 20000; ++I) {
      std::string S;
      // Shape 0 draws up to three characters from six, which allows only 259 different strings, so
      // 20000 of them repeat heavily. Shapes 1 and 2 are ascending and descending numbers, padded
      // with zeros so that text order matches numeric order.
      if (Shape == 0) {
        const int Len = static_cast<int>(Rng() % 4);
        for (int K = 0; K < Len; ++K) S += Alphabet[Rng() % 6];
      } else {
        char Buf[16];
        snprintf(Buf, sizeof Buf, "%08d", Shape == 1 ? I : 20000 - I);
        S = Buf;
      }
      Added.push_back(S);
      L.AddObject(S, &Added);
    }
    L.Sort();
    // Folding goes to lower case, which matters for the underscore: it sorts before "a" but would
    // come after "A".
    auto Folded = [](std::string S) {
      for (auto& Ch : S)
        if (Ch >= 'A' && Ch <= 'Z') Ch = static_cast<char>(Ch + 32);
      return S;
    };
    Strings Got = Items(L);
    // Neighbours may be equal here, since strings differing only in case have no fixed order among
    // themselves.
    for (size_t I = 1; I < Got.size(); ++I) ASSERT_LE(Folded(Got[I - 1]), Folded(Got[I])) << I;
    // Ordering both sides by exact bytes removes that freedom, so the comparison shows whether an
    // item was lost, doubled or altered.
    std::sort(Got.begin(), Got.end());
    std::sort(Added.begin(), Added.end());
    EXPECT_EQ(Got, Added);
  }
}

// --- name=value items ---------------------------------------------------------------

struct ValueCase {
  const char* Name;
  Strings Items;
  std::string Key;
  // Where the first item with that name stands, or -1 if there is none.
  int32_t Index;
  std::string Value;
};

class NameValue : public testing::TestWithParam<ValueCase> {};

TEST_P(NameValue, FindsTheFirstItemWithThatName) {
  const auto& C = GetParam();
  TTrelliqStringList L;
  Fill(L, C.Items);
  EXPECT_EQ(L.IndexOfName(C.Key), C.Index);
  EXPECT_EQ(L.GetValue(C.Key), C.Value);
}

// The name ends at the first equals sign, so a=b=c has the value b=c, and an item without the sign
// has no name at all. A missing name and an empty value both read as an empty string; only the
// index tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameValue,
    testing::Values(ValueCase{"CaseIgnored", {"KEY=5"}, "key", 0, "5"},
                    ValueCase{"NoEqualsSign", {"key"}, "key", -1, ""},
                    ValueCase{"FirstWins", {"a=1", "x", "a=2"}, "A", 0, "1"},
                    ValueCase{"ValueKeepsEqualsSigns", {"a=b=c"}, "a", 0, "b=c"},
                    ValueCase{"EmptyName", {"x", "=v"}, "", 1, "v"},
                    ValueCase{"EmptyValue", {"a="}, "a", 0, ""},
                    ValueCase{"NameIsAPrefix", {"ab=1"}, "a", -1, ""}),
    [](const testing::TestParamInfo<ValueCase>& I) { return std::string(I.param.Name); });

TEST(TTrelliqStringList, SetValueReplacesAppendsAndRemoves) {
  TTrelliqStringList L;
  Fill(L, {"a=1", "B=2", "c"});
  L.SetValue("b", "3");
  L.SetValue("d", "4");
  // Replacing rewrites the whole item with the name as passed, so B=2 becomes b=3 in the same
  // place.
  EXPECT_EQ(Items(L), (Strings{"a=1", "b=3", "c", "d=4"}));
  // An empty value removes the item instead of storing "A=", and does nothing when the name is
  // absent.
  L.SetValue("A", "");
  L.SetValue("zz", "");
  EXPECT_EQ(Items(L), (Strings{"b=3", "c", "d=4"}));
}

// --- the text form --------------------------------------------------------------------

TEST(TTrelliqStringList, TextEndsEveryItemWithCrLf) {
  TTrelliqStringList L;
  EXPECT_EQ(L.Text(), "");
  L.Add("");
  EXPECT_EQ(L.Text(), "\r\n");
  L.Add(std::string("a\0b", 3));
  // The length of 7 counts two line ends and the three bytes of the item, whose zero byte is
  // written like any other.
  EXPECT_EQ(L.Text(), std::string("\r\na\0b\r\n", 7));
}

struct TextCase {
  const char* Name;
  std::string Text;
  Strings Items;
};

class TextSplit : public testing::TestWithParam<TextCase> {};

TEST_P(TextSplit, CutsAtRunsOfNulLfAndCr) {
  const auto& C = GetParam();
  TTrelliqStringList L;
  // SetText has to replace this item, not add to it.
  L.Add("old");
  L.SetText(C.Text);
  EXPECT_EQ(Items(L), C.Items);
}

// A run of separators counts as one cut, so empty items written by Text do not come back through
// SetText. Empty text still gives one empty item, while text made only of breaks gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSplit,
    testing::Values(TextCase{"Empty", "", {""}},
                    TextCase{"OneLine", "abc", {"abc"}},
                    TextCase{"BlankLinesDropped", "a\r\n\r\nb", {"a", "b"}},
                    TextCase{"EverySeparator", std::string("a\0b\nc\rd", 7), {"a", "b", "c", "d"}},
                    TextCase{"TrailingBreak", "a\r\n", {"a"}},
                    TextCase{"OnlyBreaks", "\r\n\n", {}},
                    TextCase{"SpacesKept", " a \n", {" a "}}),
    [](const testing::TestParamInfo<TextCase>& I) { return std::string(I.param.Name); });

TEST(TTrelliqStringList, SaveToStreamWritesTheTextForm) {
  TTrelliqStringList L;
  TStringStream Empty;
  L.SaveToStream(Empty);
  EXPECT_EQ(Empty.DataString(), "");
  Fill(L, {"x", "", "yz"});
  TStringStream Out;
  // The marker shows that saving writes on from the current position and keeps what the stream
  // already holds.
  Out.WriteString("#");
  L.SaveToStream(Out);
  EXPECT_EQ(Out.DataString(), "#x\r\n\r\nyz\r\n");
}

TEST(TTrelliqStringList, SaveToFileReplacesTheFile) {
  TempFolder Folder("lists");
  const std::u16string Dir = Folder.Wide("");
  const std::u16string Path = Dir + u"lists-save-\u00e9.txt";
  std::string Utf8;
  ASSERT_TRUE(WidePathToUTF8(Path, Utf8));
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // list opens it. Its content is longer than the six bytes saved later, so a file not cut to size
  // would show a leftover tail.
  std::ofstream(Utf8, std::ios::binary) << "older and longer content";

  TTrelliqStringList L;
  Fill(L, {"a", "b"});
  L.SaveToFile(Path);
  EXPECT_EQ(ReadFileBytes(Utf8), "a\r\nb\r\n");
  EXPECT_TRUE(WideDeleteFile(Path));

  // A missing folder is not created; the save raises instead.
  EXPECT_THROW(L.SaveToFile(Dir + u"no-such-folder/x.txt"), EFCreateError);
}

}  // namespace
