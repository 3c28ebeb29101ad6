/*
 * Checks how single PDF objects convert, print, compare and report changes, with no file behind
 * them. Objects come from a TPDFStructure arena, either through its New... factories or by
 * decoding PDF text, and the two routes differ for numbers: a decoded number is written back from
 * what was read, a computed one with the arena's decimals. The table tests build a new arena per
 * case, so a setting or change flag cannot leak into the next. The last tests cover change flags,
 * checked casts, indirect identity and the lookup handler behind references.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// Rounding comes first, ties going to the even neighbour, and then the low 32 bits are kept:
// 4294967297 is 2^32 + 1 and gives 1, while 2^31 wraps to the smallest int32_t. Infinity, NaN and
// 1e300 give 0 instead of wrapping.
TEST(Numeric, AsIntegerRoundsHalfToEven) {
  struct Case {
    double Value;
    int32_t Expected;
  };
  const double Inf = std::numeric_limits<double>::infinity();
  for (const Case& C : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-0.4, 0}, Case{1e300, 0}, Case{Inf, 0},
                        Case{std::nan(""), 0}, Case{4294967297.0, 1}, Case{2147483648.0, -2147483647 - 1}}) {
    TPDFStructure Arena;
    EXPECT_EQ(Arena.NewNumeric(C.Value)->AsInteger(), C.Expected) << C.Value;
  }
}

TEST(Numeric, AsInt64KeepsOffsetsPastTwoGiB) {
  struct Case {
    double Value;
    int64_t Expected;
  };
  const double Inf = std::numeric_limits<double>::infinity();
  // Ties go to even here too, so 4294967297.5 becomes 4294967298. The int64_t range ends near
  // 9.22e18, and 9.3e18 lies beyond it: the result is 0, not the nearest limit.
  for (const Case& C : {Case{2500000000.0, 2500000000}, Case{-2500000000.0, -2500000000}, Case{2.5, 2},
                        Case{4294967297.5, 4294967298}, Case{9.3e18, 0}, Case{-9.3e18, 0}, Case{Inf, 0},
                        Case{std::nan(""), 0}}) {
    TPDFStructure Arena;
    EXPECT_EQ(Arena.NewNumeric(C.Value)->AsInt64(), C.Expected) << C.Value;
  }
  TPDFStructure Arena;
  const auto* Dict = As<TPDFDictionary>(Arena.Decode("<< /Prev 2500000000 /Size 3 >>"));
  ASSERT_NE(Dict, nullptr);
  // 2500000000 is above the int32_t maximum of 2147483647, so a 32-bit getter could not return it.
  // The second argument comes back when the key is missing.
  EXPECT_EQ(Dict->GetInt64For("Prev", -1), 2500000000);
  EXPECT_EQ(Dict->GetInt64For("Missing", -1), -1);
}

TEST(Numeric, OutputUsesThePrecisionAndStaysFinite) {
  struct Case {
    double Value;
    int32_t Decimals;
    std::string Expected;
  };
  const double Inf = std::numeric_limits<double>::infinity();
  // Trailing zeros are dropped, and a value that rounds to zero loses its sign, so -0.00001 prints
  // as 0. With no decimals 2.5 prints as 2, again a tie to even. Huge and infinite values are held
  // at 9.2e18 with their sign, unlike the integer conversions, which give 0 for them.
  for (const Case& C : {Case{2, 4, "2"}, Case{1.5, 4, "1.5"}, Case{-0.25, 4, "-0.25"}, Case{123.456789, 4, "123.4568"},
                        Case{0.00004, 4, "0"}, Case{-0.00001, 4, "0"}, Case{1000000, 4, "1000000"},
                        Case{2.5, 0, "2"}, Case{1.23456, 2, "1.23"}, Case{1e15, 4, "1000000000000000"},
                        Case{1e300, 4, "9200000000000000000"}, Case{-Inf, 4, "-9200000000000000000"},
                        Case{std::nan(""), 4, "0"}}) {
    TPDFStructure Arena;
    Arena.PDFPrecNum = C.Decimals;
    EXPECT_EQ(Arena.NewNumeric(C.Value)->Output(), C.Expected) << C.Value;
  }
}

TEST(Numeric, ANumberReadKeepsItsValueWhenWritten) {
  struct Case {
    const char* Text;
    const char* Written;
  };
  // Integers digit for digit; reals as the shortest text of their value,
  // whatever the precision of computed numbers.
  for (const Case& C : {Case{"0.00048828125", "0.00048828125"}, Case{"12345678901234567", "12345678901234567"},
                        Case{"9223372036854775807", "9223372036854775807"},
                        Case{"-9223372036854775808", "-9223372036854775808"},
                        Case{"9223372036854775808", "9223372036854775808"}, Case{"123.456789", "123.456789"},
                        Case{"0.000001", "0.000001"}, Case{"1.50", "1.5"}, Case{"-.5", "-0.5"}, Case{"5.", "5"},
                        Case{"+7", "7"}, Case{"-0", "0"}, Case{"-0.0", "0"}, Case{"007", "7"},
                        Case{"0.1000000000000000055511151231257827", "0.1"},
                        Case{"3.14159265358979323846", "3.141592653589793"}}) {
    TPDFStructure Arena;
    // Two decimals would turn 0.00048828125 into 0 if the setting reached numbers that were read,
    // so a low precision makes such a mistake visible.
    Arena.PDFPrecNum = 2;
    const auto* Number = As<TPDFNumeric>(Arena.Decode(C.Text));
    ASSERT_NE(Number, nullptr) << C.Text;
    EXPECT_EQ(Number->Output(), C.Written) << C.Text;
    // Reading the written text again shows that shortening lost nothing:
    // 0.1000000000000000055511151231257827 and 0.1 are the same double.
    const auto* Again = As<TPDFNumeric>(Arena.Decode(Number->Output()));
    ASSERT_NE(Again, nullptr) << C.Text;
    EXPECT_EQ(Again->AsDouble(), Number->AsDouble()) << C.Text;
    EXPECT_EQ(Again->AsInt64(), Number->AsInt64()) << C.Text;
  }
}

TEST(Numeric, IntegersAreKeptExactlyAndComputedValuesKeepTheirFormat) {
  TPDFStructure Arena;
  auto* Big = As<TPDFNumeric>(Arena.Decode("12345678901234567"));
  ASSERT_NE(Big, nullptr);
  EXPECT_TRUE(Big->IsExactInteger());
  EXPECT_EQ(Big->AsInt64(), 12345678901234567);
  EXPECT_EQ(As<TPDFNumeric>(Arena.Decode("4294967297"))->AsInteger(), 1);  // the low 32 bits
  // The decimal point decides, not the value: 2.0 is whole but still counts as a real.
  EXPECT_FALSE(As<TPDFNumeric>(Arena.Decode("2.0"))->IsExactInteger());
  // A value set by the engine is written with the arena's decimals again.
  auto* Real = As<TPDFNumeric>(Arena.Decode("0.00048828125"));
  // Setting a number to its own value leaves the value alone but drops the link to the text read,
  // so the output is rounded to 0.0005.
  Real->SetTo(Real->AsDouble());
  EXPECT_EQ(Real->Output(), "0.0005");
  Big->SetTo(1.5);
  EXPECT_FALSE(Big->IsExactInteger());
  EXPECT_EQ(Big->Output(), "1.5");
  const auto* Matrix = As<TPDFArray>(Arena.Decode("[0.00048828125 0 0 0.00048828125 0 0]"));
  ASSERT_NE(Matrix, nullptr);
  // Elements of an array keep their digits as well, so a scaling matrix is not rounded when it is
  // written again.
  EXPECT_EQ(Matrix->Output(), "[ 0.00048828125 0 0 0.00048828125 0 0 ]");
}

TEST(Name, OutputEscapesDelimitersAndControlBytes) {
  struct Case {
    std::string Value, Expected;
  };
  // An escaped byte becomes # and two uppercase hex digits, as in #20 for a space. The # itself
  // must be escaped or a reader would take it for the start of an escape. The explicit length 6 is
  // needed because the literal begins with a zero byte.
  for (const Case& C : {Case{"A B", "/A#20B"}, Case{"a/b", "/a#2Fb"}, Case{"", "/"}, Case{"Type", "/Type"},
                        Case{"#()%[]{}<>", "/#23#28#29#25#5B#5D#7B#7D#3C#3E"},
                        Case{std::string("\x00\x7F\x80\xFF~!", 6), "/#00#7F#80#FF~!"}}) {
    TPDFStructure Arena;
    EXPECT_EQ(Arena.NewName(C.Value)->Output(), C.Expected);
  }
}

TEST(String, OutputInBothModes) {
  struct Case {
    std::string Value;
    TPDFStringMode Mode;
    std::string Expected;
  };
  // Literal mode puts a backslash before parentheses and backslashes and uses letter escapes for
  // five control characters; other bytes, even 0x00 and 0xC8, go out raw. Hex mode writes two
  // uppercase digits per byte.
  for (const Case& C : {Case{"a(b", smLiteral, "(a\\(b)"}, Case{"\xC8", smLiteral, "(\xC8)"},
                        Case{"\b\t\n\f\r()\\", smLiteral, "(\\b\\t\\n\\f\\r\\(\\)\\\\)"},
                        Case{std::string("\x00\x01", 2), smLiteral, std::string("(\x00\x01)", 4)},
                        Case{"\n", smHex, "<0A>"}, Case{"\xAB\xcd", smHex, "<ABCD>"}, Case{"", smHex, "<>"}}) {
    TPDFStructure Arena;
    EXPECT_EQ(Arena.NewString(C.Value, C.Mode)->Output(), C.Expected);
  }
}

TEST(String, TextStrings) {
  TPDFStructure Arena;
  // U+00E9 fits the one-byte form E9. U+4E2D does not, so it is stored as big-endian UTF-16 behind
  // the mark FE FF, and setting it also moves the string from hex to literal mode.
  TPDFString* Plain = Arena.NewTextString(u"Caf\u00E9");
  EXPECT_EQ(Plain->AsString(), "Caf\xE9");
  EXPECT_EQ(Plain->AsTextString(), u"Caf\u00E9");
  TPDFString* Wide = Arena.NewString("x", smHex);
  Wide->SetToTextString(u"\u4E2D");
  EXPECT_EQ(Wide->AsString(), "\xFE\xFF\x4E\x2D");
  EXPECT_EQ(Wide->StringMode, smLiteral);
  EXPECT_EQ(Wide->AsTextString(), u"\u4E2D");
}

TEST(Objects, ChangeFlagsOfFactoriesAndSetters) {
  TPDFStructure Arena;
  EXPECT_FALSE(Arena.NewNull()->HasChanged());
  EXPECT_FALSE(Arena.NewBoolean(true)->HasChanged());
  EXPECT_FALSE(Arena.NewIndirectRef(1, 0)->HasChanged());
  EXPECT_FALSE(Arena.NewDictionary()->HasChanged());
  EXPECT_FALSE(Arena.NewArray()->HasChanged());
  // Numbers, names and strings start out changed, while the objects above start unchanged. An
  // integer array follows its content: empty it is unchanged, with one element it is changed.
  EXPECT_TRUE(Arena.NewNumeric(1)->HasChanged());
  EXPECT_TRUE(Arena.NewName("A")->HasChanged());
  EXPECT_TRUE(Arena.NewString("A", smLiteral)->HasChanged());
  EXPECT_FALSE(Arena.NewIntArray({})->HasChanged());
  EXPECT_TRUE(Arena.NewIntArray({1})->HasChanged());

  TPDFBoolean* Flag = Arena.NewBoolean(false);
  // Setting a boolean changes its value without raising the flag, so the flag cannot be used to
  // detect this edit.
  Flag->SetTo(true);
  EXPECT_TRUE(Flag->AsBoolean());
  EXPECT_FALSE(Flag->HasChanged());

  TPDFIndRef* Ref = Arena.NewIndirectRef(3, 5);
  // Shifting adds to the object number, 3 + 10 = 13, and leaves the generation at 5. It does not
  // count as a change, whereas copying another reference does; copying from null leaves the flag
  // down.
  Ref->ShiftIndRef(10);
  EXPECT_EQ(Ref->Output(), "13 5 R");
  EXPECT_FALSE(Ref->HasChanged());
  Ref->CopyRef(nullptr);
  EXPECT_FALSE(Ref->HasChanged());
  Ref->CopyRef(Arena.NewIndirectRef(7, 1));
  EXPECT_EQ(Ref->Output(), "7 1 R");
  EXPECT_TRUE(Ref->HasChanged());
}

TEST(Objects, CheckedCastsAndIndirectIdentity) {
  TPDFStructure Arena;
  TPDFObject* Number = Arena.NewNumeric(1);
  EXPECT_NE(As<TPDFNumeric>(Number), nullptr);
  EXPECT_EQ(As<TPDFName>(Number), nullptr);
  // A null pointer casts to null, so the result of a failed search can be cast without a check of
  // its own.
  EXPECT_EQ(As<TPDFDictionary>(static_cast<TPDFObject*>(nullptr)), nullptr);
  EXPECT_EQ(As<TPDFNull>(Arena.NewNull())->Output(), "null");
  EXPECT_FALSE(Number->IsIndirect());
  // Own gives a direct object its object and generation number, which makes it indirect.
  Number->Own(12, 3);
  EXPECT_TRUE(Number->IsIndirect());
  EXPECT_EQ(Number->IndObjNum(), 12);
  EXPECT_EQ(Number->IndGenNum(), 3);
  EXPECT_EQ(Number->Owner(), &Arena);
}

TEST(IndRef, ObjAsksTheLookupEveryTime) {
  TPDFStructure Arena;
  TPDFIndRef* Ref = Arena.NewIndirectRef(5, 0);
  EXPECT_EQ(Ref->Obj(), nullptr);  // no handler bound
  TPDFObject* Target = Arena.NewNumeric(9);
  int Calls = 0;
  // The handler returns its answer through the Obj parameter and learns from Sender which
  // reference is asking.
  Arena.OnIndObjLookup = [&](const void* Sender, int32_t ObjNum, int32_t GenNum, TPDFObject*& Obj) {
    ++Calls;
    EXPECT_EQ(Sender, Ref);
    Obj = ObjNum == 5 && GenNum == 0 ? Target : nullptr;
  };
  EXPECT_EQ(Ref->Obj(), Target);
  EXPECT_EQ(Ref->Obj(), Target);
  // Two calls for two requests prove that the reference keeps no cached target, so a different
  // answer from the handler would be seen at the next call.
  EXPECT_EQ(Calls, 2);
}

}  // namespace
