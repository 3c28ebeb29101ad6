/*
 * Checks how PDF annotations are read and changed through numeric tags and through direct setters.
 * A fixture builds the /Annots array and its annotations from PDF text in an in-memory document
 * and attaches the array. Reads run AnalyseAnnot first and then a typed getter; writes are checked
 * by reading back or by printing the stored entry. The analysis of one annotation is kept between
 * calls, so a setter has to drop it before the next read can see the new value.
 */
#include "interactive/TPDFAnnots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/StandInDocument.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

namespace {

// Object 1 is the page's /Annots array; annotations are objects 10, 11, ...
struct TFixture {
  // Declared before Annots and therefore destroyed after it, since Annots works on an array that
  // belongs to this document.
  StandInDocument Doc;
  TPDFAnnots Annots;
  // Two texts give the array "[ 10 0 R 11 0 R ]". The numbers in Extra must stay clear of 1 and of
  // the annotations' own range from 10 up. Attach comes last, when all the objects it may reach
  // are in place.
  explicit TFixture(const std::vector<std::string>& AnnotTexts, const std::map<int32_t, std::string>& Extra = {}) {
    std::string Array = "[";
    for (size_t I = 0; I < AnnotTexts.size(); ++I) {
      Doc.SetObjectText(static_cast<int32_t>(10 + I), AnnotTexts[I]);
      Array += " " + std::to_string(10 + I) + " 0 R";
    }
    Doc.SetObjectText(1, Array + " ]");
    for (const auto& [Num, Text] : Extra) Doc.SetObjectText(Num, Text);
    Annots.Attach(As<TPDFArray>(Doc.Lookup(1)));
  }
  // Index counts from 0, like the indexes of TPDFAnnots, so index 2 is object 12.
  TPDFDictionary* Dict(int32_t Index) { return As<TPDFDictionary>(Doc.Lookup(10 + Index)); }
  // Prints the entry as it is stored, without following a reference: an indirect value shows as "n
  // 0 R". A missing entry gives "nil", which keeps it apart from an empty value.
  std::string Entry(int32_t Index, const char* Key) {
    const TPDFObject* Value = Dict(Index)->FindValueByKeyName(Key, false);
    return Value != nullptr ? Value->Output() : "nil";
  }
  // The getters take only a tag and answer for the annotation analysed last, so the analysis has
  // to come first. The same holds for Int and Num.
  std::string Str(int32_t Index, int32_t Tag) {
    Annots.AnalyseAnnot(Index);
    return WideToUTF8(Annots.GetStringProp(Tag));
  }
  int32_t Int(int32_t Index, int32_t Tag) {
    Annots.AnalyseAnnot(Index);
    return Annots.GetIntegerProp(Tag);
  }
  double Num(int32_t Index, int32_t Tag) {
    Annots.AnalyseAnnot(Index);
    return Annots.GetDoubleProp(Tag);
  }
};

// One annotation with one tag to read and the value it should give.
struct TTagCase {
  const char* Annot;
  int32_t Tag;
  const char* Text;  // nullptr: the tag is read as a number
  // Integer tags use this field too; a double holds every 32-bit integer exactly, -2147483648
  // included. It is ignored when Text is set.
  double Number;
};

class AnalyseTagTest : public ::testing::TestWithParam<TTagCase> {};

// The text rows also fix when a tag is withheld: an author needs the /Text subtype here, a URI
// needs a /URI action, and a /Type entry, if present, must be the name /Annot. Bytes that are not
// UTF-8 become U+FFFD in the subtype but are dropped from a URI.
TEST_P(AnalyseTagTest, ReadsTheTagAsTheTableSays) {
  const TTagCase& C = GetParam();
  TFixture F({C.Annot});
  if (C.Text != nullptr) {
    EXPECT_EQ(F.Str(0, C.Tag), C.Text);
  } else if (C.Tag == 109 || C.Tag == 116 || C.Tag == 128 || C.Tag == 131 || C.Tag == 133) {
    // These five tags are answered by the integer getter, the other numeric ones by the double
    // getter. A row for a further integer tag needs its number added to the condition above.
    EXPECT_EQ(F.Int(0, C.Tag), static_cast<int32_t>(C.Number));
  } else {
    EXPECT_DOUBLE_EQ(F.Num(0, C.Tag), C.Number);
  }
}

// Rectangles are put in order first: [200 700 100 600] gives left 100, top 700, width 200 - 100
// and height 700 - 600. Missing numbers count as 0, so [10 20] gives left 0, top 20, width 10,
// height 20. A remote page is stored from 0 and read from 1, so 4 reads as 5. /NewWindow reads 1
// for true, 2 for false and 0 when it is absent or the action is a /URI. The colour space follows
// from the number of components: 1, 3 or 4, with no answer for 2.
INSTANTIATE_TEST_SUITE_P(
    Tags, AnalyseTagTest,
    ::testing::Values(
        TTagCase{"<< /Subtype /Link >>", 101, "Link", 0},
        TTagCase{"<< /Subtype /L#E9nk >>", 101, "L\xEF\xBF\xBDnk", 0},
        TTagCase{"<< /Type /Annot /Subtype /Text /Contents (hi) /NM (n1) /M (D:2020) >>", 102, "hi", 0},
        TTagCase{"<< /Subtype /Text /NM (n1) >>", 103, "n1", 0},
        TTagCase{"<< /Subtype /Text /M (D:2020) >>", 104, "D:2020", 0},
        TTagCase{"<< /Subtype /Text /Subj (s) /OverlayText (o) >>", 127, "s", 0},
        TTagCase{"<< /Subtype /Text /OverlayText (o) >>", 140, "o", 0},
        TTagCase{"<< /Rect [200 700 100 600] >>", 105, nullptr, 100},
        TTagCase{"<< /Rect [200 700 100 600] >>", 106, nullptr, 700},
        TTagCase{"<< /Rect [200 700 100 600] >>", 107, nullptr, 100},
        TTagCase{"<< /Rect [200 700 100 600] >>", 108, nullptr, 100},
        TTagCase{"<< /Rect [10 20] >>", 105, nullptr, 0},
        TTagCase{"<< /Rect [10 20] >>", 106, nullptr, 20},
        TTagCase{"<< /Rect [10 20] >>", 107, nullptr, 10},
        TTagCase{"<< /Rect [10 20] >>", 108, nullptr, 20},
        TTagCase{"<< /F 4.4 >>", 109, nullptr, 4},
        TTagCase{"<< /Subtype /Text /T (author) >>", 110, "author", 0},
        TTagCase{"<< /Subtype /Link /T (author) >>", 110, "", 0},
        TTagCase{"<< /Subtype /Pop /T (author) >>", 110, "", 0},
        TTagCase{"<< /T (author) >>", 110, "", 0},
        TTagCase{"<< /A << /S /URI /URI (http://a.b/\xC3\xA9) >> >>", 111, "http://a.b/\xC3\xA9", 0},
        TTagCase{"<< /A << /S /URI /URI (http://a\xFF.b) >> >>", 111, "http://a.b", 0},
        TTagCase{"<< /A << /S /JavaScript /URI (x) >> >>", 111, "", 0},
        TTagCase{"<< /A << /S /Named >> >>", 112, "Named", 0},
        TTagCase{"<< /A << /S /Launch /Win << /F (w.exe) >> /F (f.pdf) >> >>", 113, "w.exe", 0},
        TTagCase{"<< /A << /S /Launch /F (f.pdf) >> >>", 114, "f.pdf", 0},
        TTagCase{"<< /A << /S /Launch /F << /F (g.pdf) /UF (u.pdf) >> >> >>", 114, "g.pdf", 0},
        TTagCase{"<< /A << /S /Launch /F << /F (g.pdf) /UF (u.pdf) >> >> >>", 129, "u.pdf", 0},
        TTagCase{"<< /A << /S /GoToR /F << /UF (r.pdf) >> /D [4 /Fit] >> >>", 130, "r.pdf", 0},
        TTagCase{"<< /A << /S /GoToR /F (r.pdf) /D [4 /Fit] >> >>", 115, "r.pdf", 0},
        TTagCase{"<< /A << /S /GoToR /F (r.pdf) /D [4 /Fit] >> >>", 116, nullptr, 5},
        // Plus 1 in 32 bits, without an overflow.
        TTagCase{"<< /A << /S /GoToR /F (r.pdf) /D [2147483647 /Fit] >> >>", 116, nullptr, -2147483648.0},
        TTagCase{"<< /A << /S /GoToR /F (r.pdf) /NewWindow false >> >>", 133, nullptr, 2},
        TTagCase{"<< /A << /S /Launch /F (r.pdf) /NewWindow true >> >>", 133, nullptr, 1},
        TTagCase{"<< /A << /S /Launch /F (r.pdf) >> >>", 133, nullptr, 0},
        TTagCase{"<< /A << /S /URI /NewWindow true >> >>", 133, nullptr, 0},
        TTagCase{"<< /C [0.5] >>", 118, "Gray", 0},
        TTagCase{"<< /C [0.5] >>", 119, nullptr, 0.5},
        TTagCase{"<< /C [1 0 0.25] >>", 118, "RGB", 0},
        TTagCase{"<< /C [1 0 0.25] >>", 122, nullptr, 0.25},
        TTagCase{"<< /C [0 0.1 0.2 0.3] >>", 118, "CMYK", 0},
        TTagCase{"<< /C [0 0.1 0.2 0.3] >>", 126, nullptr, 0.3},
        TTagCase{"<< /C [0 0] >>", 118, "", 0},
        TTagCase{"<< /BS << /W 3 >> >>", 132, nullptr, 3},
        TTagCase{"<< /BS << /W /Thick >> >>", 132, nullptr, 1},
        TTagCase{"<< /A << /S /JavaScript /JS (app.alert\\(1\\)) >> >>", 134, "app.alert(1)", 0},
        TTagCase{"<< /Type /XObject /Subtype /Text /Contents (hi) >>", 102, "", 0},
        TTagCase{"<< /Type (Annot) /Subtype /Text /Contents (hi) >>", 102, "", 0}));

// Attach is never called here: readers must give empty values and setters must refuse, without
// touching an array that is not there.
TEST(TPDFAnnotsTest, APageWithoutAnnotationsAnswersNothing) {
  TPDFAnnots Annots;
  EXPECT_EQ(Annots.Count(), 0);
  Annots.AnalyseAnnot(0);
  EXPECT_EQ(Annots.GetStringProp(101), u"");
  EXPECT_EQ(Annots.GetIntegerProp(109), 0);
  EXPECT_EQ(Annots.AnnotSubtype(0), "");
  EXPECT_FALSE(Annots.SetRect(0, 1, 2, 3, 4));
}

TEST(TPDFAnnotsTest, ReplyToAnswersTheFirstPositionOfTheReferenceInTheArray) {
  TFixture F({"<< /Subtype /Text /IRT 12 0 R >>", "<< /Subtype /Text /IRT 99 0 R >>", "<< /Subtype /Text >>",
              "<< /Subtype /Text /IRT 12 0 R >>"});
  // The array holds objects 10, 11, 12 and 13, so 12 is the third entry. Positions count from 1,
  // which leaves 0 to say that the reference, such as 99, is not in the array.
  EXPECT_EQ(F.Int(0, 128), 3);
  EXPECT_EQ(F.Int(1, 128), 0);
  EXPECT_EQ(F.Int(3, 128), 3);
  // A direct /IRT is no reference and gives no tag.
  TFixture G({"<< /Subtype /Text /IRT << >> >>"});
  EXPECT_EQ(G.Int(0, 128), 0);
}

TEST(TPDFAnnotsTest, GoToAsksTheFindPageHandler) {
  TFixture F({"<< /A << /S /GoTo /D [5 0 R /Fit] >> >>", "<< /A << /S /GoTo /D (named) >> >>"});
  EXPECT_EQ(F.Int(0, 131), 0);  // no handler: no tag
  F.Annots.OnFindPage = [](TPDFIndRef* Ref) { return Ref->ObjNum == 5 ? 7 : 0; };
  // Attaching the same array again drops the analysis kept from before the handler was set;
  // annotation 0 would otherwise still answer 0.
  F.Annots.Attach(F.Annots.Annots());
  EXPECT_EQ(F.Int(0, 131), 7);
  // A named destination holds no page reference to hand to the handler, yet the action type is
  // still read.
  EXPECT_EQ(F.Int(1, 131), 0);
  EXPECT_EQ(F.Str(1, 112), "GoTo");
}

TEST(TPDFAnnotsTest, AnalysisIsKeptUntilAnotherIndexOrASetter) {
  TFixture F({"<< /Subtype /Text /Contents (one) >>", "<< /Subtype /Text /Contents (two) >>"});
  EXPECT_EQ(F.Str(0, 102), "one");
  // The count of object lookups shows whether the second read went back to the document.
  const int32_t Calls = F.Doc.LookupCalls();
  EXPECT_EQ(F.Str(0, 102), "one");
  EXPECT_EQ(F.Doc.LookupCalls(), Calls);  // the kept lists answered
  EXPECT_TRUE(F.Annots.SetStringProp(0, 102, u"new"));
  EXPECT_EQ(F.Str(0, 102), "new");
  // Every setter forgets the kept analysis, not only the tag setters.
  EXPECT_TRUE(F.Annots.SetBorderColor(0, 1, 0, 0));
  // Three components were written, so the colour now reads as RGB.
  EXPECT_EQ(F.Str(0, 118), "RGB");
  F.Annots.SetRotation(0, 90);
  EXPECT_EQ(F.Annots.GetRotation(0), 90);
  EXPECT_TRUE(F.Annots.SetContents(0, "raw"));
  EXPECT_EQ(F.Str(0, 102), "raw");
  EXPECT_TRUE(F.Annots.SetMarkupAnnotStyle(0, 0, 0, 1, 50));
  // The third component was 0 after SetBorderColor, so 1.0 can come only from the style just set.
  EXPECT_DOUBLE_EQ(F.Num(0, 122), 1.0);
  EXPECT_EQ(F.Str(1, 102), "two");
}

TEST(TPDFAnnotsTest, StringSettersWriteTheirEntriesAndActionTypes) {
  TFixture F({"<< /Subtype /Link /A << /S /URI /URI (http://old) >> >>", "<< /Subtype /Text /A (not a dict) >>",
              "<< /Subtype /Text >>"});
  EXPECT_TRUE(F.Annots.SetStringProp(0, 102, u"note"));
  // Writing the contents must leave the action alone.
  EXPECT_EQ(F.Str(0, 112), "URI");
  EXPECT_TRUE(F.Annots.SetStringProp(0, 111, u"http://new"));
  EXPECT_EQ(F.Str(0, 111), "http://new");
  EXPECT_TRUE(F.Annots.SetStringProp(1, 115, u"other.pdf"));
  // The string under /A could not hold an action, so it was replaced by a dictionary that has both
  // the file and the matching action type.
  EXPECT_EQ(F.Entry(1, "A"), "<<\n/F <<\n/F (other.pdf)\n>>\n/S /GoToR\n>>\n");
  // The action type cannot be set directly. The refused call still leaves an empty /A behind, and
  // the script setter two steps on needs that dictionary.
  EXPECT_FALSE(F.Annots.SetStringProp(2, 112, u"x"));
  EXPECT_EQ(F.Entry(2, "A"), "<<\n>>\n");
  EXPECT_TRUE(F.Annots.SetStringProp(2, 134, u"js()"));
  EXPECT_EQ(F.Str(2, 134), "js()");
  EXPECT_EQ(F.Str(2, 112), "JavaScript");
  TFixture G({"<< /Subtype /Text >>"});
  EXPECT_FALSE(G.Annots.SetStringProp(0, 134, u"js()"));  // needs an /A dictionary
  EXPECT_FALSE(G.Annots.SetStringProp(0, 999, u"x"));
  // Unlike the script tag, this one makes the missing /A itself, and sets its type to Launch.
  EXPECT_TRUE(G.Annots.SetStringProp(0, 113, u"run.exe"));
  EXPECT_EQ(G.Str(0, 113), "run.exe");
  EXPECT_EQ(G.Str(0, 112), "Launch");
}

TEST(TPDFAnnotsTest, RectangleSettersMoveAndResize) {
  TFixture F({"<< /Rect [100 600 200 700] >>", "<< /Rect [1 2] >>", "<< >>"});
  EXPECT_TRUE(F.Annots.SetDoubleProp(0, 105, 150));  // moves, width kept
  EXPECT_EQ(F.Entry(0, "Rect"), "[ 150 600 250 700 ]");
  EXPECT_TRUE(F.Annots.SetDoubleProp(0, 106, 650));  // moves, height kept
  // The top goes to 650 and the height stays 100, so the bottom becomes 550.
  EXPECT_EQ(F.Entry(0, "Rect"), "[ 150 550 250 650 ]");
  EXPECT_TRUE(F.Annots.SetDoubleProp(0, 107, 50));
  EXPECT_TRUE(F.Annots.SetDoubleProp(0, 108, 20));
  // A new width keeps the left edge, 150 + 50 = 200; a new height keeps the top edge, 650 - 20 =
  // 630.
  EXPECT_EQ(F.Entry(0, "Rect"), "[ 150 630 200 650 ]");
  EXPECT_FALSE(F.Annots.SetDoubleProp(0, 109, 1));
  // An array that is too short counts as all zeros when written, so its old 1 and 2 are not kept.
  // Reading differs: there only the missing numbers are 0.
  EXPECT_TRUE(F.Annots.SetDoubleProp(1, 107, 10));
  EXPECT_EQ(F.Entry(1, "Rect"), "[ 0 0 10 0 ]");
  // Takes left, top, width and height: the right edge is 10 + 30 = 40 and the bottom 100 - 40 =
  // 60.
  EXPECT_TRUE(F.Annots.SetRect(2, 10, 100, 30, 40));
  EXPECT_EQ(F.Entry(2, "Rect"), "[ 10 60 40 100 ]");
}

TEST(TPDFAnnotsTest, IntegerAndReferenceSetters) {
  TFixture F({"<< /F 2 /A << /S /GoToR /D [3 /Fit] >> >>", "<< /A << /S /GoTo /D [5 0 R /Fit] >> >>",
              "<< /Subtype /Text >>"});
  EXPECT_TRUE(F.Annots.SetIntegerProp(0, 109, 36));
  EXPECT_EQ(F.Int(0, 109), 36);
  EXPECT_TRUE(F.Annots.SetIntegerProp(0, 116, 9));
  // Reading adds 1 to the stored page, so the setter has to take 1 off for the same number to come
  // back.
  EXPECT_EQ(F.Int(0, 116), 9);
  EXPECT_FALSE(F.Annots.SetIntegerProp(2, 116, 9));
  EXPECT_EQ(F.Entry(2, "A"), "<<\n>>\n");
  TPDFIndRef* Page = F.Doc.Structure().NewIndirectRef(8, 0);
  EXPECT_TRUE(F.Annots.SetIndRefProp(1, 131, Page));
  // Only the page in the destination is replaced; the /Fit after it stays.
  EXPECT_EQ(F.Dict(1)->GetDictFor("A")->FindValueByKeyName("D", false)->Output(), "[ 8 0 R /Fit ]");
  // Annotation 0 has a /GoToR action, which names its page by number, so a page reference is
  // refused.
  EXPECT_FALSE(F.Annots.SetIndRefProp(0, 131, Page));
  EXPECT_FALSE(F.Annots.SetIndRefProp(1, 131, nullptr));
}

TEST(TPDFAnnotsTest, ColorAndStyleSetters) {
  TFixture F({"<< /C [0 0 0 0] >>", "<< /C [1 2 3] >>", "<< /CA 1 >>", "<< /BS 5 >>"});
  EXPECT_TRUE(F.Annots.SetBorderColorCMYK(0, 0.1, 0.2, 0.3, 0.4));
  EXPECT_EQ(F.Entry(0, "C"), "[ 0.1 0.2 0.3 0.4 ]");
  EXPECT_TRUE(F.Annots.SetBorderColorCMYK(1, 0.1, 0.2, 0.3, 0.4));  // a new array is a write too
  EXPECT_EQ(F.Entry(1, "C"), "[ 0.1 0.2 0.3 0.4 ]");
  EXPECT_TRUE(F.Annots.SetMarkupAnnotStyle(2, 1, 0, 0, 50));
  // The opacity is given in percent: 50 is stored as 0.5. The next annotation has no /CA yet and
  // gets one.
  EXPECT_EQ(F.Entry(2, "CA"), "0.5");
  EXPECT_TRUE(F.Annots.SetMarkupAnnotStyle(1, 1, 0, 0, 50));
  EXPECT_EQ(F.Entry(1, "CA"), "0.5");
  EXPECT_TRUE(F.Annots.SetBorderStyle(2, 2, "D", 3, 1));
  const std::string BS = F.Entry(2, "BS");
  ASSERT_EQ(BS.substr(BS.size() - 2), " R");  // a new indirect object
  EXPECT_EQ(F.Num(2, 132), 2.0);
  // A /BS entry that is not a dictionary is refused and not replaced.
  EXPECT_FALSE(F.Annots.SetBorderStyle(3, 2, "S", 0, 0));
}

// Quads and numbers within a quad count from 1, and the four points are stored in another order
// than they are passed. Numbers 1 and 2 lie at positions 4 and 5 of the quad, 3 and 4 at 6 and 7,
// 5 and 6 at 2 and 3, 7 and 8 at 0 and 1. Number 1 of [1 2 3 4 5 6 7 8] is therefore 5, and number
// 7 is 1.
TEST(TPDFAnnotsTest, QuadPointsReadAndWriteInTheirOrder) {
  TFixture F({"<< /QuadPoints [1 2 3 4 5 6 7 8] >>", "<< >>", "<< /QuadPoints 5 >>"});
  EXPECT_EQ(F.Annots.GetAnnotQuadCount(0), 1);
  EXPECT_DOUBLE_EQ(F.Annots.GetAnnotQuadPoints(0, 1, 1), 5);
  EXPECT_DOUBLE_EQ(F.Annots.GetAnnotQuadPoints(0, 1, 7), 1);
  EXPECT_DOUBLE_EQ(F.Annots.GetAnnotQuadPoints(0, 1, 9), 0);  // position -1
  EXPECT_DOUBLE_EQ(F.Annots.GetAnnotQuadPoints(0, 2, 1), 0);
  F.Annots.SetAnnotQuadPoints(1, 2, 11, 12, 13, 14, 15, 16, 17, 18);
  // Writing quad 2 into an annotation without the entry fills quad 1 with zeros. The passed 11 and
  // 12 land at positions 4 and 5 of the second group, 17 and 18 at its start.
  EXPECT_EQ(F.Entry(1, "QuadPoints"), "[ 0 0 0 0 0 0 0 0 17 18 15 16 11 12 13 14 ]");
  F.Annots.SetAnnotQuadPoints(2, 1, 1, 1, 1, 1, 1, 1, 1, 1);
  // A value that is not an array is left as it is.
  EXPECT_EQ(F.Entry(2, "QuadPoints"), "5");
  F.Annots.SetAnnotQuadPoints(1, 2000000000, 1, 1, 1, 1, 1, 1, 1, 1);  // no giant array
  EXPECT_EQ(F.Annots.GetAnnotQuadCount(1), 2);
}

TEST(TPDFAnnotsTest, PerAnnotationReaders) {
  TFixture F({"<< /Type /Annot /Subtype /FileAttachment /Parent 3 0 R /FS << /UF (u.txt) /EF << /F 20 0 R >> >> "
              "/MK << /R 180 >> /Rotate 90 >>",
              "<< /Type /XObject /Subtype /Form /Rotate 90 /FS << /F (f.txt) /UF (u.txt) >> >>"},
             {{20, "<< /Length 5 >>\nstream\nhello\nendstream"}});
  EXPECT_EQ(F.Annots.AnnotSubtype(0), "FileAttachment");
  EXPECT_EQ(F.Annots.AnnotSubtype(1), "");
  EXPECT_TRUE(F.Annots.AnnotHasParent(0));
  EXPECT_FALSE(F.Annots.AnnotHasParent(1));
  // /R in /MK wins over /Rotate, which is used only when the former is missing, as in the second
  // annotation.
  EXPECT_EQ(F.Annots.GetRotation(0), 180);
  EXPECT_EQ(F.Annots.GetRotation(1), 90);
  EXPECT_EQ(F.Annots.GetEmbeddedFileName(0), u"u.txt");
  // /F is preferred to /UF; the first annotation gave its /UF name because it has no /F.
  EXPECT_EQ(F.Annots.GetEmbeddedFileName(1), u"f.txt");
  EXPECT_EQ(F.Annots.GetFile(0), "hello");
  EXPECT_EQ(F.Annots.GetFile(1), "");
  EXPECT_EQ(F.Annots.GetAnnotRef(0)->Output(), "10 0 R");
  // An index past the end gives null.
  EXPECT_EQ(F.Annots.GetAnnotRef(5), nullptr);
}

// Writes the lowest byte first, as WAVE header fields are stored: 16000 is 0x3E80, so LE(16000, 4)
// is 80 3E 00 00.
std::string LE(uint32_t V, int Bytes) {
  std::string S;
  for (int I = 0; I < Bytes; ++I) S.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
  return S;
}

TEST(TPDFAnnotsTest, SoundAsWave) {
  // 16-bit samples are swapped into low byte first; an odd length gets a pad byte.
  const std::string Wave16 = TPDFAnnots::MakeWave(std::string("\x01\x02\x03", 3), 8000, 16, 1);
  // 44 header bytes, 3 sample bytes and 1 pad byte.
  ASSERT_EQ(Wave16.size(), 48u);
  EXPECT_EQ(Wave16.substr(0, 4), "RIFF");
  // The outer size leaves out its own first 8 bytes but includes the pad, 48 - 8 = 40, whereas the
  // data size further down stays 3.
  EXPECT_EQ(Wave16.substr(4, 4), LE(static_cast<uint32_t>(Wave16.size() - 8), 4));
  EXPECT_EQ(Wave16.substr(22, 2), LE(1, 2));
  // The byte rate is 8000 samples * 2 bytes * 1 channel.
  EXPECT_EQ(Wave16.substr(28, 4), LE(16000, 4));
  EXPECT_EQ(Wave16.substr(32, 2), LE(2, 2));
  EXPECT_EQ(Wave16.substr(40, 4), LE(3, 4));
  // The pair 01 02 is swapped, the single 03 has no partner and stays, and the pad byte follows.
  EXPECT_EQ(Wave16.substr(44), std::string("\x02\x01\x03\x00", 4));
  // 8-bit samples are made unsigned and keep their order.
  const std::string Wave8 = TPDFAnnots::MakeWave(std::string("\x00\x7F\x80\xFF", 4), 11025, 8, 2);
  // Adding 0x80 to each byte moves the signed range to the unsigned one: 00 becomes 80 and 80
  // becomes 00.
  EXPECT_EQ(Wave8.substr(44), std::string("\x80\xFF\x00\x7F", 4));
  EXPECT_EQ(Wave8.substr(32, 2), LE(2, 2));
  // A byte rate that does not fit its field gives nothing.
  EXPECT_EQ(TPDFAnnots::MakeWave("ab", 2000000000, 16, 2), "");

  TFixture F({"<< /Sound 20 0 R >>", "<< /Sound 21 0 R >>", "<< /Sound 22 0 R >>"},
             {{20, "<< /R 8000 /B 16 /E /Signed /Length 2 >>\nstream\n\x12\x34\nendstream"},
              {21, "<< /R 8000 /B 16 /Length 2 >>\nstream\n\x12\x34\nendstream"},
              {22, "<< /R 8000 /B 12 /E /Signed /Length 2 >>\nstream\n\x12\x34\nendstream"}});
  // Mode 0 returns the stream's bytes untouched and mode 1 wraps them as WAVE, with the 16-bit
  // sample swapped. Any other mode, here 2, gives nothing.
  EXPECT_EQ(F.Annots.GetSound(0, 0), "\x12\x34");
  EXPECT_EQ(F.Annots.GetSound(0, 1).substr(44), "\x34\x12");
  EXPECT_EQ(F.Annots.GetSound(0, 2), "");
  // A sound without /E is not taken as signed samples, so no WAVE is made from it.
  EXPECT_EQ(F.Annots.GetSound(1, 1), "");  // raw encoding
  EXPECT_EQ(F.Annots.GetSound(2, 1), "");  // 12 bits
}

}  // namespace
