/*
 * Checks embedded files and named destinations on small documents built from object texts.
 * Attachments are addressed by a 1-based index in the name tree's key order, so adding, renaming
 * or removing one can shift the others. Properties are chosen by a numeric tag and read back after
 * each change. The destination tests look names up in the tree and in the catalog's own
 * dictionary, resolve annotation targets, and create and name new arrays.
 */
#include "document/TPDFDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/OnePageDocument.h"
#include "support/TempFolder.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

namespace {

// Objects maps object numbers to their body text, and Catalog is extra text for the catalog;
// "/Names 3 0 R" there is what makes object 3 reachable as the name dictionary.
struct TFixture : OnePageDocument {
  explicit TFixture(std::map<int32_t, std::string> Objects, const std::string& Catalog = "")
      : OnePageDocument(std::move(Objects), Catalog) {}
  std::string Str(int32_t Index, int32_t Tag) { return WideToUTF8(Doc.GetEmbeddedFileStrProperty(Index, Tag)); }
};

// A tree of two leaves: keys a, b (leaf 10) and c, a number key (leaf 11).
std::map<int32_t, std::string> SplitTree() {
  return {{3, "<< /EmbeddedFiles 5 0 R >>"},
          {5, "<< /Kids [10 0 R 11 0 R] >>"},
          {10, "<< /Limits [(a) (b)] /Names [(a) 20 0 R (b) 21 0 R] >>"},
          {11, "<< /Limits [(c) (c)] /Names [(c) 22 0 R 7 23 0 R] >>"},
          {20, "<< /Type /Filespec /UF <FEFF00FC002E0074> /F (f.txt) /Desc (first) /EF << /F 30 0 R >> >>"},
          {21, "<< /Type /Filespec /F (\x80.txt) >>"},
          {22, "<< /Type /Filespec /UF (c.txt) >>"},
          {23, "<< /Type /Filespec /UF (n.txt) >>"},
          {30, "<< /Subtype /text#2Fplain /Params << /Size 5 /CreationDate (D:2020) /ModDate (D:2021) >> /Length 5 >>\n"
               "stream\nhello\nendstream"}};
}

TEST(TPDFDocumentEmbeddedTest, NoTreeCountsNothing) {
  TFixture A({});
  EXPECT_EQ(A.Doc.EmbeddedFileCount(), 0);
  TFixture B({{3, "<< /Dests << /Names [] >> >>"}}, "/Names 3 0 R");
  EXPECT_EQ(B.Doc.EmbeddedFileCount(), 0);
  EXPECT_EQ(B.Doc.GetEmbeddedFile(1), nullptr);
}

TEST(TPDFDocumentEmbeddedTest, PropertiesOfAttachments) {
  TFixture F(SplitTree(), "/Names 3 0 R");
  // Four pairs stand in the leaves, but the one under the number 7 is not counted, since its key
  // is not a string.
  EXPECT_EQ(F.Doc.EmbeddedFileCount(), 3);
  EXPECT_EQ(F.Str(1, 1), "\xC3\xBC.t");          // /UF wins over /F
  EXPECT_EQ(F.Str(2, 1), "\xE2\x82\xAC.txt");    // /F read in the 8-bit code page
  // Tag 5 is the key in the tree, not a field of the file specification.
  EXPECT_EQ(F.Str(3, 5), "c");
  // The name is stored as text#2Fplain; #2F is the escape for a slash.
  EXPECT_EQ(F.Str(1, 2), "text/plain");
  EXPECT_EQ(F.Str(1, 3), "D:2020");
  EXPECT_EQ(F.Str(1, 4), "D:2021");
  EXPECT_EQ(F.Str(1, 7), "first");
  EXPECT_EQ(F.Str(1, 6), "");
  EXPECT_EQ(F.Doc.GetEmbeddedFileIntProperty(1, 5), 5);
  EXPECT_EQ(F.Doc.GetEmbeddedFileIntProperty(1, 6), 5);
  EXPECT_EQ(F.Doc.GetEmbeddedFileIntProperty(1, 1), 0);
  EXPECT_EQ(F.Doc.GetEmbeddedFileContentToString(1), "hello");
  EXPECT_EQ(F.Doc.GetEmbeddedFileContentToString(2), "");
  EXPECT_EQ(F.Out(F.Doc.GetEmbeddedFile(3)), "22 0 R");
  // Valid indexes are 1 to 3. Just outside them the getters return empty text or null and do not
  // raise.
  for (const int32_t Index : {0, 4}) {
    EXPECT_EQ(F.Str(Index, 1), "");
    EXPECT_EQ(F.Str(Index, 5), "");
    EXPECT_EQ(F.Doc.GetEmbeddedFile(Index), nullptr);
  }
}

TEST(TPDFDocumentEmbeddedTest, SettersChangeOnlyWhatDiffers) {
  TFixture F(SplitTree(), "/Names 3 0 R");
  EXPECT_FALSE(F.Doc.SetEmbeddedFileStrProperty(1, 7, u"first"));
  EXPECT_TRUE(F.Doc.SetEmbeddedFileStrProperty(1, 7, u"new"));
  EXPECT_EQ(F.Str(1, 7), "new");
  // Entry 2 has no /Desc yet, so the setter must add the key, not just replace a value.
  EXPECT_TRUE(F.Doc.SetEmbeddedFileStrProperty(2, 7, u"added"));
  EXPECT_EQ(F.Str(2, 7), "added");
  EXPECT_TRUE(F.Doc.SetEmbeddedFileStrProperty(1, 1, u"renamed.txt"));
  EXPECT_EQ(F.Str(1, 1), "renamed.txt");
  EXPECT_TRUE(F.Doc.SetEmbeddedFileStrProperty(1, 2, u"text/html"));
  EXPECT_EQ(F.Str(1, 2), "text/html");
  EXPECT_TRUE(F.Doc.SetEmbeddedFileStrProperty(1, 4, u"D:2022"));
  EXPECT_EQ(F.Str(1, 4), "D:2022");
  EXPECT_FALSE(F.Doc.SetEmbeddedFileStrProperty(2, 2, u"x"));  // no stream
  EXPECT_FALSE(F.Doc.SetEmbeddedFileStrProperty(1, 9, u"x"));
  EXPECT_FALSE(F.Doc.SetEmbeddedFileStrProperty(1, 5, u"a"));
  // Renaming moves the entry to its sorted place: a, b, c becomes b, c, z, so the file that was
  // number 1 is now number 3. Its description "new" moves along with it. An index held across a
  // rename may point at another file.
  EXPECT_TRUE(F.Doc.SetEmbeddedFileStrProperty(1, 5, u"z"));
  EXPECT_EQ(F.Doc.EmbeddedFileCount(), 3);
  EXPECT_EQ(F.Str(3, 5), "z");
  EXPECT_EQ(F.Str(3, 7), "new");
  F.Doc.SetEmbeddedTitle(3, u"z");  // the same title stays
  EXPECT_EQ(F.Str(3, 5), "z");
}

TEST(TPDFDocumentEmbeddedTest, AttachAndRemove) {
  TempFolder Folder("embedded");
  Folder.Write("data.bin", std::string("abc\0def", 7));
  TFixture F({});
  EXPECT_EQ(F.Doc.MakeEmbeddedFileSpec(Folder.Wide("missing.bin"), "x/y"), nullptr);
  TPDFIndRef* Spec = F.Doc.MakeEmbeddedFileSpec(Folder.Wide("data.bin"), "application/octet-stream");
  ASSERT_NE(Spec, nullptr);
  EXPECT_FALSE(F.Doc.AttachFile("t", nullptr));
  EXPECT_TRUE(F.Doc.AttachFile("t", Spec));
  // A title already in the tree is refused, but the same specification may be attached again under
  // another title.
  EXPECT_FALSE(F.Doc.AttachFile("t", Spec));
  EXPECT_TRUE(F.Doc.AttachFile("s", Spec));
  EXPECT_EQ(F.Doc.EmbeddedFileCount(), 2);
  // "s" was added later but sorts first, so "t" is now number 2.
  EXPECT_EQ(F.Str(2, 5), "t");
  EXPECT_EQ(F.Doc.GetEmbeddedFileContentToString(2), std::string("abc\0def", 7));
  EXPECT_EQ(F.Doc.GetEmbeddedFileIntProperty(2, 5), 7);
  EXPECT_EQ(F.Str(2, 2), "application/octet-stream");
  EXPECT_EQ(F.Str(2, 3).substr(0, 2), "D:");
  EXPECT_EQ(F.Str(2, 4).substr(0, 2), "D:");
  EXPECT_EQ(F.Str(2, 1), Folder.PathOf("data.bin"));
  EXPECT_TRUE(F.Doc.RemoveEmbeddedFile(1));
  EXPECT_EQ(F.Doc.EmbeddedFileCount(), 1);
  EXPECT_EQ(F.Doc.GetEmbeddedFileContentToString(1), "");  // the shared stream was emptied
  EXPECT_FALSE(F.Doc.RemoveEmbeddedFile(5));
}

TEST(TPDFDocumentEmbeddedTest, NamedDestinations) {
  TFixture F({{3, "<< /Dests 5 0 R >>"},
              {5, "<< /Names [(both) 6 0 R (tree) 7 0 R (wrapped) 8 0 R (direct) [4 0 R /Fit]] >>"},
              {6, "[4 0 R /FitH 1]"},
              {7, "[4 0 R /FitH 2]"},
              {8, "<< /D [4 0 R /FitH 3] >>"},
              {9, "<< /both [4 0 R /FitH 9] >>"}},
             "/Names 3 0 R /Dests 9 0 R");
  // The name stands in both places, and the catalog's /Dests (FitH 9) wins over the tree (FitH 1).
  EXPECT_EQ(F.Out(F.Doc.GetNamedDestination("both")), "[ 4 0 R /FitH 9 ]");
  EXPECT_EQ(F.Out(F.Doc.GetNamedDestination("tree")), "[ 4 0 R /FitH 2 ]");
  EXPECT_EQ(F.Out(F.Doc.GetNamedDestination("none")), "nil");
  EXPECT_EQ(F.Doc.GetDestName(As<TPDFArray>(F.Ref(7)->Obj())), "tree");
}

TEST(TPDFDocumentEmbeddedTest, DestinationsOfAnnotations) {
  TFixture F({{3, "<< /Dests 5 0 R >>"},
              {5, "<< /Names [(wrapped) 8 0 R] >>"},
              {8, "<< /D [4 0 R /FitH 3] >>"},
              {10, "<< /Subtype /Link /A << /S /URI /URI (http://x) >> >>"},
              {11, "<< /Subtype /Link /Dest [4 0 R /Fit] >>"},
              {12, "<< /Subtype /Link /Dest (wrapped) >>"},
              {13, "<< /Subtype /Link /Dest /wrapped >>"},
              {14, "<< /Subtype /Link /A << /S /GoToR /D [0 /Fit] >> >>"}},
             "/Names 3 0 R");
  EXPECT_EQ(F.Out(F.Doc.GetAnnotDest(F.Ref(10))), "nil");
  EXPECT_EQ(F.Out(F.Doc.GetAnnotDest(F.Ref(11))), "[ 4 0 R /Fit ]");
  // The string is looked up in the tree, and the array is then taken out of the /D entry of object
  // 8.
  EXPECT_EQ(F.Out(F.Doc.GetAnnotDest(F.Ref(12))), "[ 4 0 R /FitH 3 ]");
  EXPECT_EQ(F.Out(F.Doc.GetAnnotDest(F.Ref(13))), "nil");
  EXPECT_EQ(F.Out(F.Doc.GetAnnotDest(F.Ref(14))), "[ 0 /Fit ]");
  EXPECT_EQ(F.Out(F.Doc.GetAnnotDest(nullptr)), "nil");
}

TEST(TPDFDocumentEmbeddedTest, CreateAndNameDestinations) {
  TFixture F({{3, "<< /Dests << /Names [(x) [4 0 R /Fit]] >> >>"}}, "/Names 3 0 R");
  // The four numbers are left, top, right and bottom, while /FitR is written as left, bottom,
  // right, top: 10 20 30 40 becomes 10 40 30 20. The zoom of 100 is not used for this kind.
  TPDFArray* FitR = F.Doc.CreateDestination(F.Ref(4), 100, 5, 10, 20, 30, 40, false);
  EXPECT_EQ(FitR->Output(), "[ 4 0 R /FitR 10 40 30 20 ]");
  EXPECT_FALSE(FitR->IsIndirect());
  // Zoom is given in percent and written as a factor, so 150 becomes 1.5.
  EXPECT_EQ(F.Doc.CreateDestination(F.Ref(4), 150, 1, 1, 2, 0, 0, false)->Output(), "[ 4 0 R /XYZ 1 2 1.5 ]");
  // Kind 9 matches no fit type, which leaves the page reference alone in the array.
  EXPECT_EQ(F.Doc.CreateDestination(F.Ref(4), 0, 9, 1, 2, 3, 4, true)->Output(), "[ 4 0 R ]");
  EXPECT_EQ(F.Doc.GetDestName(FitR), "");  // the tree's values are direct arrays
  // The lookup has a side effect: FitR was a direct array before GetDestName and is an indirect
  // object after it.
  EXPECT_TRUE(FitR->IsIndirect());
  EXPECT_TRUE(F.Doc.NewNamedDestination("r", FitR));
  EXPECT_EQ(F.Doc.GetDestName(FitR), "r");
  TPDFArray* Other = F.Doc.CreateDestination(F.Ref(4), 0, 2, 0, 0, 0, 0, true);
  // False does not mean that nothing changed. The name "r" existed already, yet the next check
  // reads /Fit, the new array, and no longer /FitR.
  EXPECT_FALSE(F.Doc.NewNamedDestination("r", Other));
  EXPECT_EQ(F.Out(F.Doc.GetNamedDestination("r")), "[ 4 0 R /Fit ]");
  EXPECT_FALSE(F.Doc.NewNamedDestination("q", nullptr));
}

}  // namespace
