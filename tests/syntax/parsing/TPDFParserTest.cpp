/*
 * Gives short texts to the object parser and checks which object comes out, how it is written and
 * how many bytes it took. The first checks are rows of ParseCase tables that share one test body;
 * the tests after them build longer or random texts in loops. Some of these compare a parse that
 * skips certain keys with a whole parse of the same text, and one compares numbers with
 * std::from_chars. Parsed objects belong to a TPDFStructure made inside the test, so no state
 * passes from one test to another.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNestingGuard.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"

namespace {

struct ParseCase {
  std::string Source;
  char Kind;             // kind letter of the result
  std::string Expected;  // the result's Output (one-line dictionaries)
  // Counts whitespace and comments ahead of the object but not what follows it: "  12 0 R  " gives
  // 2 + 6 = 8, and "%c\n42" gives 3 + 2 = 5.
  int32_t Length;        // ObjectLength
};

class ParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParserTest, ParsesOneObject) {
  const ParseCase& Case = GetParam();
  TPDFStructure Arena;
  // The expected texts depend on this setting: a dictionary with one entry is written on one line,
  // one with more entries gets a line for each.
  Arena.OldFormat = false;
  // Starts at a value no row expects, so a length of 0 must have been set by the call.
  int32_t Length = -1;
  TPDFObject* Obj = Arena.DecodeWithLength(Case.Source, Length, 1);
  ASSERT_NE(Obj, nullptr);
  EXPECT_EQ(Obj->SpyType(), Case.Kind);
  EXPECT_EQ(Obj->Output(), Case.Expected);
  EXPECT_EQ(Length, Case.Length);
  EXPECT_FALSE(Obj->HasChanged());
}

// Only a capital E starts an exponent, so "1.5e3" ends before the "e" with length 3. A second dot
// ends the number too, and a sign alone reads as 0. "1E-2" comes out as 0.01 rounded to single
// precision. "12.0 0 R" stays a number because an object number has no dot. "0E99999" fails like
// "1E99999", although its mathematical value is 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParserTest,
    ::testing::Values(ParseCase{"42", 'n', "42", 2}, ParseCase{"-17", 'n', "-17", 3},
                      ParseCase{"1.5E3", 'n', "1500", 5}, ParseCase{"1.5e3", 'n', "1.5", 3},
                      ParseCase{".5", 'n', "0.5", 2}, ParseCase{"5.", 'n', "5", 2}, ParseCase{"-", 'n', "0", 1},
                      ParseCase{"-.25", 'n', "-0.25", 4}, ParseCase{"2147483648", 'n', "2147483648", 10},
                      ParseCase{"1.2.3", 'n', "1.2", 3}, ParseCase{"1E-2", 'n', "0.009999999776482582", 4},
                      ParseCase{"+5", 'n', "5", 2}, ParseCase{"+90", 'n', "90", 3},
                      ParseCase{"+.5", 'n', "0.5", 3}, ParseCase{"+3.0", 'n', "3", 4}, ParseCase{"+", 'n', "0", 1}, ParseCase{"%c\n42", 'n', "42", 5},
                      ParseCase{"12 0 obj", 'n', "12", 2}, ParseCase{"12.0 0 R", 'n', "12", 4},
                      ParseCase{"1 2", 'n', "1", 1},
                      // Not finite: a parse error, the whole object is null.
                      ParseCase{"1E99999", '0', "null", 0}, ParseCase{"[1 " + std::string(400, '9') + ".5]", '0', "null", 0},
                      ParseCase{"0E99999", '0', "null", 0}));

// Whitespace and comments may stand between the three parts, and the length takes them in. A
// fraction in the generation number is dropped, so "7 3.9 R" is 7 3. The value 4294967301 is 2^32
// + 5: cut to 32 bits it would pass for object 5, so it has to stay a number. In such rows the
// length covers the first number alone, and the rest is left unread. Twenty nines exceed 64 bits
// and are written as the nearest double.
INSTANTIATE_TEST_SUITE_P(
    References, ParserTest,
    ::testing::Values(ParseCase{"  12 0 R  ", 'I', "12 0 R", 8}, ParseCase{"7 3 R", 'I', "7 3 R", 5},
                      ParseCase{"7 %gen\n 3 %x\nR", 'I', "7 3 R", 14}, ParseCase{"7 3.9 R", 'I', "7 3 R", 7},
                      ParseCase{"7 00000003 R", 'I', "7 3 R", 12},
                      // Object and generation numbers are 32-bit: anything larger
                      // is a number, not a reference.
                      ParseCase{"7 99999999999 R", 'n', "7", 1}, ParseCase{"4294967301 0 R", 'n', "4294967301", 10},
                      ParseCase{"2147483647 0 R", 'I', "2147483647 0 R", 14},
                      ParseCase{"99999999999999999999 0 R", 'n', "100000000000000000000", 20}));

// A keyword counts only if it ends there: the "]" after "false" is a delimiter, while the "x" in
// "truex" makes the whole word unreadable.
INSTANTIATE_TEST_SUITE_P(
    Keywords, ParserTest,
    ::testing::Values(ParseCase{"true", 'B', "true", 4}, ParseCase{"false]", 'B', "false", 5},
                      ParseCase{"null", '0', "null", 4}, ParseCase{"truex", '0', "null", 0},
                      ParseCase{"nullnull", '0', "null", 0}, ParseCase{"endobj", '0', "null", 0},
                      ParseCase{"", '0', "null", 0}, ParseCase{"   ", '0', "null", 0}, ParseCase{")", '0', "null", 0}));

// A raw CR, or CR with LF, becomes one \n, while a line break behind a backslash disappears. An
// octal escape takes at most three digits, so "\0053" is byte 5 and a "3"; "\777" is 511, of which
// the low byte 0xFF stays. The expected literal is split after \x05 because C++ would otherwise
// take the 3 into the escape. In hex strings a last single digit is filled up with 0, unless the
// string never closes: then it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Strings, ParserTest,
    ::testing::Values(ParseCase{"(a\\)b)", 's', "(a\\)b)", 6}, ParseCase{"(x\\101y)", 's', "(xAy)", 8},
                      ParseCase{"(\\8)", 's', "(8)", 4}, ParseCase{"(a\\qb)", 's', "(aqb)", 6},
                      ParseCase{"(line\\\r\nnext)", 's', "(linenext)", 13},
                      ParseCase{"(a\\\nb)", 's', "(ab)", 6}, ParseCase{"(a\r\nb)", 's', "(a\\nb)", 6},
                      ParseCase{"(a\rb)", 's', "(a\\nb)", 5}, ParseCase{"(\\0053)", 's', "(\x05" "3)", 7},
                      ParseCase{"(\\777)", 's', "(\xFF)", 6}, ParseCase{"(\\n\\t\\b\\f\\r)", 's', "(\\n\\t\\b\\f\\r)", 12},
                      ParseCase{"(a(b)c)", 's', "(a\\(b\\)c)", 7}, ParseCase{"(a\\(b)", 's', "(a\\(b)", 6},
                      ParseCase{"(abc", '0', "null", 0}, ParseCase{"(", '0', "null", 0},
                      ParseCase{"<48 65 6c6C6f>", 's', "<48656C6C6F>", 14},
                      ParseCase{"<41 42 43 5>", 's', "<41424350>", 12}, ParseCase{"<>", 's', "<>", 2},
                      ParseCase{"<4x1>", 's', "<41>", 5}, ParseCase{"<414", 's', "<41>", 4}));

// "#42" is decoded to "B". A "#" without two hex digits is an ordinary character and is written as
// "#23", which turns "/A#4" into "/A#234". A slash with nothing behind it is an empty name of
// length 1.
INSTANTIATE_TEST_SUITE_P(
    Names, ParserTest,
    ::testing::Values(ParseCase{"/A#42C", 'N', "/ABC", 6}, ParseCase{"/A#4", 'N', "/A#234", 4},
                      ParseCase{"/a}b", 'N', "/a", 2}, ParseCase{"/ ", 'N', "/", 1},
                      ParseCase{"/A#20B", 'N', "/A#20B", 6}, ParseCase{"/Type/Page", 'N', "/Type", 5}));

// A repeated key takes the last value but keeps its first place, so /A 3 comes before /B 2. A key
// without a value is dropped. An unclosed container keeps what it has, but "[" alone is null.
// Where a keyword or an open string stops the reading, the length runs up to its first byte: "[1 2
// stream" gives 5, with the space counted.
INSTANTIATE_TEST_SUITE_P(
    Containers, ParserTest,
    ::testing::Values(ParseCase{"<< /Type /Page /Count 3 >>", 'D', "<<\n/Type /Page\n/Count 3\n>>\n", 26},
                      ParseCase{"<</A 1/B 2/A 3>>", 'D', "<<\n/A 3\n/B 2\n>>\n", 16},
                      ParseCase{"<< /A 1 /B >>", 'D', "<< /A 1 >>\n", 13},
                      ParseCase{"<< 1 /A >>", 'D', "<< >>\n", 10}, ParseCase{"<< /A [1 2] ", 'D', "<< /A [ 1 2 ] >>\n", 12},
                      ParseCase{"<<>>", 'D', "<< >>\n", 4}, ParseCase{"[1 [2 (x)] /N]", 'A', "[ 1 [ 2 (x) ] /N ]", 14},
                      ParseCase{"[1 2", 'A', "[ 1 2 ]", 4}, ParseCase{"[1 R 2]", 'A', "[ 1 2 ]", 7},
                      ParseCase{"[", '0', "null", 0}, ParseCase{"[]", 'A', "[ ]", 2},
                      ParseCase{"<</K[1 0 R 2 0 R]>>", 'D', "<< /K [ 1 0 R 2 0 R ] >>\n", 19},
                      // A token that reads as nothing is passed over; in a
                      // dictionary it takes its key with it.
                      ParseCase{"<< /A 1 /B foo /C 3 >>", 'D', "<<\n/A 1\n/C 3\n>>\n", 22},
                      ParseCase{"<< /A ) /B } /C 3 ] >>", 'D', "<< /C 3 >>\n", 22},
                      ParseCase{"<< foo /A 1 >>", 'D', "<< /A 1 >>\n", 14},
                      ParseCase{"[1 ) 2 } foo >> 3]", 'A', "[ 1 2 3 ]", 18},
                      ParseCase{"[1 4294967301 0 R 2]", 'A', "[ 1 4294967301 0 2 ]", 20},
                      // Cut short: what was read is kept, up to a keyword
                      // that stands only outside objects or a string that
                      // never closes.
                      ParseCase{"<< /A 1 endobj 2 0 obj << /B 2 >>", 'D', "<< /A 1 >>\n", 8},
                      ParseCase{"[1 2 stream", 'A', "[ 1 2 ]", 5}, ParseCase{"[1 (a", 'A', "[ 1 ]", 3}));

TEST(Parser, SignedNumbersInAPage) {
  TPDFStructure Arena;
  const std::string Text = "<< /Type /Page /Rotate +90 /Parent 2 0 R /MediaBox [0 0 612 792] >>";
  int32_t Length = 0;
  const auto* Page = As<TPDFDictionary>(Arena.DecodeWithLength(Text, Length, 1));
  ASSERT_NE(Page, nullptr);
  // The full length shows that the signed number did not end the page early. Were "+90" passed
  // over as unreadable, /Rotate would go with it and three entries would remain.
  EXPECT_EQ(Length, static_cast<int32_t>(Text.size()));
  EXPECT_EQ(Page->Count(), 4);
  EXPECT_EQ(Page->GetIntegerFor("Rotate", 0), 90);
  EXPECT_NE(As<TPDFIndRef>(Page->FindValueByKeyName("Parent", false)), nullptr);
}

TEST(Parser, StartPosAndTrailingText) {
  TPDFStructure Arena;
  const std::string Text = "1 0 obj\n<< /Length 5 >>\nstream";
  int32_t Length = 0;
  // Positions count from 1, so 8 is the line break behind "obj": 1 byte for it and 15 for the
  // dictionary make 16.
  TPDFObject* Obj = Arena.DecodeWithLength(Text, Length, 8);
  ASSERT_NE(As<TPDFDictionary>(Obj), nullptr);
  EXPECT_EQ(Length, 16);  // the line break before it counts, the one after not
  EXPECT_EQ(As<TPDFDictionary>(Obj)->IntValue("Length", 0), 5);
  // Positions before the first byte or past the last give a null object of length 0.
  EXPECT_EQ(Arena.DecodeWithLength(Text, Length, 0)->SpyType(), '0');
  EXPECT_EQ(Arena.DecodeWithLength(Text, Length, 1000)->SpyType(), '0');
  EXPECT_EQ(Length, 0);
}

TEST(Parser, ReferenceArrayReservesSlots) {
  struct Case {
    std::string Source;
    int32_t Count, Reserved;
  };
  // After a first reference the array reserves one slot per "R" byte up to
  // its "]"; each further item takes one.
  for (const Case& C : {Case{"[1 0 R 2 0 R]", 2, 0}, Case{"[1 0 R (RRR) 2]", 3, 1}, Case{"[1 0 R]", 1, 0},
                        Case{"[5 (RR) 1 0 R]", 3, 0}}) {
    TPDFStructure Arena;
    auto* Array = As<TPDFArray>(Arena.Decode(C.Source));
    ASSERT_NE(Array, nullptr) << C.Source;
    EXPECT_EQ(Array->Count(), C.Count) << C.Source;
    // In "[1 0 R (RRR) 2]" three R bytes follow the first reference, though they lie in a string.
    // The string and the 2 take two of the three slots, so one is left. In the last case the R
    // bytes come before the first reference and reserve nothing.
    EXPECT_EQ(Array->Reserved(), C.Reserved) << C.Source;
  }
}

// Entries and items are read before they are set, a few at hand and the rest
// aside: every size keeps them all, in order, and a repeated key still takes
// its first place.
TEST(Parser, ContainersOfEverySizeKeepTheirEntriesInOrder) {
  for (int32_t N : {0, 1, 15, 16, 17, 40}) {
    std::string DictSource = "<<", ArraySource = "[";
    for (int32_t I = 0; I < N; ++I) {
      DictSource += " /K" + std::to_string(I) + " " + std::to_string(I);
      ArraySource += " " + std::to_string(I);
    }
    // Left out for N = 0, where it would add an entry instead of replacing the value of /K0.
    if (N > 0) DictSource += " /K0 99";
    TPDFStructure Arena;
    auto* Dict = As<TPDFDictionary>(Arena.Decode(DictSource + " >>"));
    auto* Array = As<TPDFArray>(Arena.Decode(ArraySource + " ]"));
    ASSERT_NE(Dict, nullptr) << N;
    ASSERT_NE(Array, nullptr) << N;
    ASSERT_EQ(Dict->Count(), N);
    ASSERT_EQ(Array->Count(), N);
    EXPECT_EQ(Array->Reserved(), 0);
    for (int32_t I = 0; I < N; ++I) {
      const TPDFEntry& Entry = Dict->Entries()[static_cast<size_t>(I)];
      EXPECT_EQ(Entry.Key->Name(), "K" + std::to_string(I));
      EXPECT_EQ(As<TPDFNumeric>(Entry.Value)->AsInteger(), I == 0 ? 99 : I);
      EXPECT_EQ(As<TPDFNumeric>(Array->GetItem(I))->AsInteger(), I);
      // Held by their containers, so the arena keeps them.
      Arena.RemoveObject(Entry.Value);
      Arena.RemoveObject(Array->GetItem(I));
      // If the parser filled a container without counting it as a holder, RemoveObject would have
      // taken the value off the registry here.
      EXPECT_TRUE(Entry.Value->Registered());
      EXPECT_TRUE(Array->GetItem(I)->Registered());
    }
    EXPECT_FALSE(Dict->HasChanged());
    EXPECT_FALSE(Array->HasChanged());
  }
}

TEST(Parser, NamesAreNeverShared) {
  TPDFStructure Arena;
  auto* Dict = As<TPDFDictionary>(Arena.Decode("<< /Type /Type >>"));
  ASSERT_NE(Dict, nullptr);
  // The key and the value have the same bytes but are two objects, so setting one does not rename
  // the other.
  EXPECT_NE(static_cast<TPDFObject*>(Dict->GetEntry(0).Key), Dict->GetEntry(0).Value);
  EXPECT_FALSE(Dict->GetEntry(0).Key->Common());
}

TEST(Parser, DeepNestingIsAParseError) {
  for (const char* Open : {"[", "<< /A "}) {
    TPDFStructure Arena;
    std::string Deep;
    for (int I = 0; I < 100000; ++I) Deep += Open;
    int32_t Length = -1;
    TPDFObject* Obj = Arena.DecodeWithLength(Deep, Length, 1);
    // Unlike a container that is merely cut short, one nested too deeply keeps nothing: the
    // outermost object is null as well.
    EXPECT_EQ(Obj->SpyType(), '0') << Open;
    EXPECT_EQ(Length, 0);
  }
}

TEST(Parser, NestingUpToTheLimitParsesAndWritesBack) {
  TPDFStructure Arena;
  for (const char* Open : {"[", "<</A "}) {
    const std::string Close = Open[0] == '[' ? "]" : ">>";
    std::string Deep;
    // In the dictionary form the innermost /A is followed by ">>" and is dropped, leaving an empty
    // dictionary that still counts as a level.
    for (int I = 0; I < kMaxPDFNestingDepth; ++I) Deep += Open;
    std::string Tail;
    for (int I = 0; I < kMaxPDFNestingDepth; ++I) Tail += Close;
    TPDFObject* Obj = Arena.Decode(Deep + Tail);
    ASSERT_NE(Obj->SpyType(), '0') << Open;
    const std::string Text = Obj->Output();
    EXPECT_EQ(Text.find("% bug"), std::string::npos);
    EXPECT_EQ(Arena.Decode(Text)->Output(), Text);
    // One level more than the limit must fail, which together with the parse above fixes the limit
    // exactly.
    EXPECT_EQ(Arena.Decode(Open + Deep + Tail + Close)->SpyType(), '0') << Open;
  }
}

// The skimmed parse of Text is its whole parse without the entries of
// Skipped, and ends at the same byte.
::testing::AssertionResult SkimReadsAsWholeWithout(const std::string& Text, std::span<const std::string_view> Skipped) {
  TPDFStructure Arena;
  Arena.OldFormat = false;
  int32_t WholeLength = -1, SkimLength = -1;
  TPDFObject* Whole = Arena.DecodeWithLength(Text, WholeLength, 1);
  TPDFObject* Skim = Arena.DecodeWithLength(Text, SkimLength, 1, Skipped);
  // If the whole parse failed there is no dictionary to delete from, and the skimmed parse must
  // then be the same null object with the same length.
  if (auto* Dict = As<TPDFDictionary>(Whole)) {
    // Deletes from the outermost dictionary only, so skipping must leave the same keys alone in
    // nested ones.
    for (const std::string_view Key : Skipped) Dict->DeleteEntryByKeyName(Key);
    Dict->SetChanged(false);
  }
  if (SkimLength == WholeLength && Skim->SpyType() == Whole->SpyType() && Skim->Output() == Whole->Output())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Text << "\nskimmed " << Skim->Output() << " (" << SkimLength
                                       << ")\nwhole " << Whole->Output() << " (" << WholeLength << ")";
}

// A skipped key's value is read past without being made: the dictionary is
// the whole parse's without those entries, it ends at the same byte, and a
// value that spoils the whole parse spoils the skimmed one alike.
TEST(Parser, SkippedValuesLeaveTheRestAsAWholeParseReadsIt) {
  const std::string_view Skipped[] = {"Resources", "MediaBox"};
  // Each value is pasted in as it stands, so ">>" closes the dictionary early and leaves the
  // entries behind it unread.
  const std::vector<std::string> Values = {
      "<< /Font << /F1 5 0 R /F2 6 0 R >> /ProcSet [/PDF /Text] >>",
      "[0 0 612 792]", "[41.759995 1.5E3 -.25 +3]", "12 0 R", "7 3.9 R", "true", "null", "(a\\)b)", "<41 42>",
      "/Name", "/A#42C", "(a(b)c)",
      // Values that end the dictionary early or read as nothing.
      "(abc", "[1 2", "[1 (a", "<414", "foo", ")", "endobj 2 0 obj << /B 2 >>", "<< /A 1 /B >>",
      "<< foo /A 1 >>", "[1 ) 2 } foo >> 3]", "[1 2 stream", ">>",
      // Values that make the whole object unreadable.
      "1E99999", "[1 " + std::string(400, '9') + ".5]", std::string(kMaxPDFNestingDepth + 5, '['),
      "[<< /A 1E99999 >>]"};
  for (const std::string& Value : Values) {
    // The first text has one skipped key. The second repeats a skipped key and spells another as
    // "/Resource#73", which is /Resources once decoded, so keys must be compared decoded. The
    // third has the key in a nested dictionary, where it must stay.
    for (const std::string& Text :
         {"<< /Type /Page /Resources " + Value + " /Annots [1 0 R] >>",
          "<< /MediaBox " + Value + " /Resource#73 " + Value + " /Rotate 90 /MediaBox [1 2] >>",
          "<< /Kids [<< /Resources " + Value + " >>] /Resources 3 >>"})
      EXPECT_TRUE(SkimReadsAsWholeWithout(Text, Skipped));
  }
}

// Skipped containers are passed over by pairing their brackets where that
// reads them as the parser does: token soups of what pairs and what does
// not, checked against the whole parse.
TEST(Parser, SkippedContainersEndWhereAWholeParseEndsThem) {
  const std::string_view Skipped[] = {"Resources"};
  // The order matters: the first 13 tokens, from "<<" to "..", are what half of the draws below
  // are limited to. A token added among them shifts that group.
  const std::vector<std::string> Tokens = {
      "<<", ">>", "[", "]", "/N", "/", "/A#42", "12", "0", "R", "1.5", ".", "..", "4294967301",
      std::string(250, '9'), "\n", "%c\n", "(s)", "<41>", "<", ">", "true", "null", "E", "1E5", "-2",
      "+3", "endobj", "stream", "Rx", "{", "}", ")", "0 R", "1 0 R", std::string(kMaxPDFNestingDepth, '[')};
  std::mt19937 Random(29);
  for (int Case = 0; Case < 4000; ++Case) {
    std::string Value = Random() % 2 == 0 ? "<<" : "[";
    for (uint32_t N = Random() % 12; N > 0; --N) {
      // One time in three no space is put in, so tokens run together: "12" and "0" become the
      // number 120.
      Value += Random() % 3 == 0 ? "" : " ";
      // Mostly what pairs up, so that whole containers are met.
      Value += Tokens[Random() % (Random() % 2 == 0 ? 13 : Tokens.size())];
    }
    Value += Value[0] == '<' ? " >>" : " ]";
    // One text in four ends without closing the outer dictionary, so both parses must also agree
    // on text that is cut short.
    const std::string Tail = Random() % 4 == 0 ? "" : " /Annots [1 0 R] >>";
    ASSERT_TRUE(SkimReadsAsWholeWithout("<< /Type /Page /Resources " + Value + Tail, Skipped));
  }
}

// Numbers are read by shortcuts where they can be: every value is the double
// nearest to the text, to the bit, so that the shortest text written for it
// reads back the same.
TEST(Parser, DecimalsReadAsTheNearestDouble) {
  std::vector<std::string> Texts = {"41.759995", "-0.1", "0.30000000000000004", "123456789012345.123456789012345",
                                    "1234567890123456.5", "0.1234567890123456789", "-.5", "5.", "-.", ".",
                                    "99999999999999.99", ".000000000000001", "7.0000000000000001", "12345678",
                                    "123456789", "-12345678", "00000000001.5"};
  std::mt19937 Random(17);
  for (int I = 0; I < 2000; ++I) {
    std::string Text = Random() % 4 == 0 ? "-" : "";
    for (uint32_t D = Random() % 19; D > 0; --D) Text += static_cast<char>('0' + Random() % 10);
    if (Random() % 5 != 0) Text += '.';
    for (uint32_t D = Random() % 19; D > 0; --D) Text += static_cast<char>('0' + Random() % 10);
    // Random texts without a digit are left out; the fixed list above covers those with "." and
    // "-.".
    if (Text.find_first_of("0123456789") != std::string::npos) Texts.push_back(Text);
  }
  for (const std::string& Text : Texts) {
    TPDFStructure Arena;
    // The space ends the number before the end of the text.
    const auto* Number = As<TPDFNumeric>(Arena.Decode(Text + " "));
    ASSERT_NE(Number, nullptr) << Text;
    double Expected = 0;
    // std::from_chars rounds to the nearest double and so serves as the measure. Its end pointer
    // is checked too, since it may stop before the end of the text.
    const auto Nearest = std::from_chars(Text.data(), Text.data() + Text.size(), Expected);
    // Texts without digits on either side of the dot read as 0.
    if (Nearest.ec != std::errc() || Nearest.ptr != Text.data() + Text.size()) Expected = ParseDecimal(Text);
    const double Read = Number->AsDouble();
    // Comparing bytes also tells -0 from 0, which == takes as equal.
    EXPECT_EQ(std::memcmp(&Read, &Expected, sizeof Read), 0) << Text << " " << Read << " " << Expected;
  }
}

TEST(Parser, DecodeStringAndDecodeHex) {
  struct Case {
    std::string Source, Expected;
  };
  // Unlike the parser, DecodeString keeps a raw CR LF as two bytes, and it returns "ab" for a
  // string whose only closing bracket is escaped.
  for (const Case& C : {Case{"(a\\(b\\))", "a(b)"}, Case{"(a\r\nb)", "a\r\nb"}, Case{"(ab\\)", "ab"},
                        Case{"(\\101\\n)", "A\n"}, Case{"(", ""}}) {
    EXPECT_EQ(TPDFStructure::DecodeString(C.Source), C.Expected) << C.Source;
  }
  // The single 5 is filled up to 0x50, which is "P". "<4G>" gives one zero byte, which needs the
  // counted constructor because a plain literal would end at it. Without the angle brackets the
  // result is empty.
  for (const Case& C : {Case{"<41 42 5>", "ABP"}, Case{"<4G>", std::string(1, '\0')}, Case{"4142", ""}}) {
    EXPECT_EQ(TPDFStructure::DecodeHex(C.Source), C.Expected) << C.Source;
  }
}

}  // namespace

namespace {

// Parse, write, parse again: the same objects, and the text is stable.
TEST(RoundTrip, OutputParsesBackToTheSameObjects) {
  const char* Sources[] = {
      "<< /Type /Page /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "[ (a\\(b\\)c) (\\r\\n\\t\\b\\f\\\\) <00FF10> /A#20B#2F#23 -0.5 .25 true false null [ ] << >> ]",
      "<< /S (line\r\nbreak) /N /#00#FF /E () /H <> >>",
      "[1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37]",
      "<< /K [<< /A 1 >> << /B [2 << /C 3 >>] >>] /Z 1 >>",
  };
  for (const bool OldFormat : {true, false}) {
    for (const char* Source : Sources) {
      TPDFStructure Arena;
      Arena.OldFormat = OldFormat;
      TPDFObject* First = Arena.Decode(Source);
      ASSERT_NE(First->SpyType(), '0') << Source;
      const std::string Text = First->Output();
      TPDFObject* Second = Arena.Decode(Text);
      EXPECT_EQ(Second->SpyType(), First->SpyType()) << Text;
      // The first output may differ from Source in spacing and escapes, so the second output is
      // compared with the first.
      EXPECT_EQ(Second->Output(), Text) << Source;
      EXPECT_EQ(Text.find('\r'), std::string::npos);  // LF is the only line break written
    }
  }
}

TEST(RoundTrip, ReadNumbersKeepTheirValueAndComputedOnesTakeThePrecision) {
  TPDFStructure Arena;
  auto* Obj = As<TPDFArray>(Arena.Decode("[1.23456789 -0.00004 1E3]"));
  ASSERT_NE(Obj, nullptr);
  EXPECT_EQ(Obj->Output(), "[ 1.23456789 -0.00004 1000 ]");
  Arena.PDFPrecNum = 1;
  // Changing the precision after the parse does not touch numbers that were read. Only the number
  // added below, made from a double, is cut to one decimal, giving 1.2.
  EXPECT_EQ(Obj->Output(), "[ 1.23456789 -0.00004 1000 ]");
  Obj->Add(Arena.NewNumeric(1.23456789));
  EXPECT_EQ(Obj->Output(), "[ 1.23456789 -0.00004 1000 1.2 ]");
}

TEST(KillWhitespace, OneTokenPerLine) {
  // Spaces inside round brackets are content and stay, while those in a hex string are removed. No
  // break follows "[", so the first item shares its line.
  EXPECT_EQ(TPDFStructure::KillWhitespace("  << /Type /Page /Kids [1 0 R] /T (a  b) /H <41 42> >>"),
            "<<\n/Type\n/Page\n/Kids\n[1\n0\nR\n]\n/T\n(a  b)\n/H\n<4142>\n>>\n");
  // From "stream" on the text is copied with its spaces and line breaks, and one line break is
  // added at the end.
  EXPECT_EQ(TPDFStructure::KillWhitespace("<< /L 3 >>\nstream\n a  b"), "<<\n/L\n3\n>>\nstream\n a  b\n");
}

}  // namespace
