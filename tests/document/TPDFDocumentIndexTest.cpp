/*
 * Checks the list of indirect objects a document keeps: lookup by number, numbering of new
 * objects, replacing, deleting and editing as text, and how the catalog and the root pages node
 * are found. Loading selects page 1, which may add an empty layer object, so the expected numbers
 * allow for it. Lookups through the document and through references made by its structure must
 * agree, because both go to the same records.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/PdfBuilder.h"
#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

// The object index, creating and replacing objects, the catalog and the
// root pages node.

TEST(TPDFDocumentIndex, FindObjSearchesByNumberOnly) {
  PdfBuilder B;
  // Object 5 is written before 4, and number 6 is left out, so file order and number order differ
  // and there is a gap to miss.
  B.Pages().Obj(5, "(five)").Obj(4, "(four)").Obj(7, "(seven)");
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
  // Records come in file order; the index finds them by number.
  EXPECT_EQ(Doc.IndObj(3)->ObjNum(), 5);
  EXPECT_EQ(Doc.IndObj(4)->ObjNum(), 4);
  EXPECT_EQ(Doc.FindObj(4), Doc.IndObj(4));
  EXPECT_EQ(Doc.FindObj(6), nullptr);
  EXPECT_EQ(Doc.FindObj(0), nullptr);
  // The second argument, a generation, does not affect the search: 3 and 0 give the same record.
  EXPECT_EQ(Doc.FindObj(7, 3), Doc.FindObj(7, 0));
  // References resolve through the arena's lookup.
  TPDFIndRef* Ref = Doc.Structure()->NewIndirectRef(7, 0);
  EXPECT_EQ(Ref->Obj()->Output(), "(seven)");
  EXPECT_EQ(Doc.Structure()->NewIndirectRef(6, 0)->Obj(), nullptr);
}

TEST(TPDFDocumentIndex, NewObjectsTakeTheNextNumber) {
  PdfBuilder B;
  B.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [9 0 R] /Count 1 >>");
  B.Obj(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents [] >>");
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
  // Selecting page 1 made its empty layer object 10.
  ASSERT_NE(Doc.FindObj(10), nullptr);
  // With 10 taken by the layer, the next object is 11. /Size is one more than the highest number,
  // so it becomes 12.
  TPDFIndRef* Ref = Doc.NewObjRef(Doc.Structure()->NewNumeric(3));
  EXPECT_EQ(Ref->ObjNum, 11);
  EXPECT_EQ(Ref->GenNum, 0);
  EXPECT_EQ(Doc.MaxObjNum(), 12);
  EXPECT_EQ(Doc.Trailer()->IntValue("Size", 0), 12);
  EXPECT_EQ(Ref->Obj()->Output(), "3");
  EXPECT_TRUE(Ref->Obj()->IsIndirect());
  // The number is reserved with a null object as its content, so the record exists before a value
  // is given.
  EXPECT_EQ(Doc.CreateNewObject(), 12);
  EXPECT_NE(As<TPDFNull>(Doc.FindObj(12)->GetObj()), nullptr);
  // Through the arena's registration event too.
  int32_t ObjNum = 0;
  int32_t GenNum = -1;
  // Both numbers are written by the call. GenNum starts at -1 so that the 0 below can only come
  // from there.
  Doc.Structure()->OnNewIndObj(nullptr, ObjNum, GenNum, Doc.Structure()->NewDictionary());
  EXPECT_EQ(ObjNum, 13);
  EXPECT_EQ(GenNum, 0);
}

TEST(TPDFDocumentIndex, NumbersAtTheTopFillTheLowestGap) {
  PdfBuilder B;
  B.Pages();
  std::string File = B.Finish();
  // An extra section gives object 2147483646.
  const size_t Trailer = File.find("trailer");
  // The extra section goes in behind all objects, so their offsets stay right. Its single entry
  // points to the bytes of object 3.
  File.insert(Trailer, "2147483646 1\n" + PdfBuilder::Entry(B.OffsetOf(3), 0, 'n'));
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(File, u""), lrOkay);
  const int32_t SizeBefore = Doc.Trailer()->IntValue("Size", 0);
  const int32_t MaxBefore = Doc.MaxObjNum();
  // Page 1's empty layer took the lowest free number already.
  EXPECT_NE(Doc.FindObj(4), nullptr);
  // Number 2147483646 is one below the 32-bit maximum, so /Size has no room to grow past the next
  // number. Numbers 1 to 3 are in use and 4 went to the layer, so the gaps filled are 5 and then
  // 6, while /Size and the maximum stay put.
  EXPECT_EQ(Doc.CreateNewObject(), 5);
  EXPECT_EQ(Doc.CreateNewObject(), 6);
  EXPECT_EQ(Doc.Trailer()->IntValue("Size", 0), SizeBefore);
  EXPECT_EQ(Doc.MaxObjNum(), MaxBefore);
  EXPECT_NE(Doc.FindObj(2147483646), nullptr);
}

TEST(TPDFDocumentIndex, ReplaceAndDelete) {
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(PdfBuilder().Pages().Obj(5, "(five)").Finish(), u""), lrOkay);
  const int32_t Count = Doc.ObjCount();
  // Replacing an unknown number adds no record.
  Doc.ReplaceObj(99, 0, Doc.Structure()->NewNumeric(1));
  EXPECT_EQ(Doc.ObjCount(), Count);
  Doc.ReplaceObj(5, 0, Doc.Structure()->NewNumeric(8));
  EXPECT_EQ(Doc.GetObjectSource(5), "8");
  Doc.DeleteIndObj(5, 1);  // another generation: nothing
  EXPECT_NE(Doc.FindObj(5), nullptr);
  Doc.DeleteIndObj(5, 0);
  EXPECT_EQ(Doc.FindObj(5), nullptr);
  EXPECT_EQ(Doc.ObjCount(), Count - 1);
  // Taking out a record must leave the others findable under their own numbers.
  EXPECT_NE(Doc.FindObj(3), nullptr);
}

TEST(TPDFDocumentIndex, ObjectSourcesAndStreams) {
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(PdfBuilder().Pages().Obj(5, "(five)").Finish(), u""), lrOkay);
  Doc.SetObjectSource(5, "<< /Length 99 /A 1 >>\nstream\nabc\nendstream\n");
  const TPDFStream* S = As<TPDFStream>(Doc.FindObj(5)->GetObj());
  ASSERT_NE(S, nullptr);
  // A /Length past the text counts as absent: the data runs to the line
  // end before "endstream".
  EXPECT_EQ(S->Stream(), "abc");
  EXPECT_EQ(S->Dictionary()->IntValue("Length", 0), 3);
  Doc.SetObjectSource(5, ")");  // does not parse: nothing changes
  // The same pointer as before proves that the failed text did not replace the object.
  EXPECT_EQ(Doc.FindObj(5)->GetObj(), S);

  // The /Length of 1 is corrected to the 5 bytes of "hello", while other entries such as /Kind are
  // kept.
  const int32_t Num = Doc.NewStream("<< /Length 1 /Kind /X >>", "hello");
  const TPDFStream* New = As<TPDFStream>(Doc.FindObj(Num)->GetObj());
  ASSERT_NE(New, nullptr);
  EXPECT_EQ(New->Stream(), "hello");
  EXPECT_EQ(New->Dictionary()->IntValue("Length", 0), 5);
  EXPECT_EQ(New->Dictionary()->GetNameFor("Kind", ""), "X");
}

TEST(TPDFDocumentIndex, SummariesOfTheRecords) {
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(PdfBuilder().Pages().Obj(5, "<< /Long (" + std::string(200, 'x') + ") >>").Obj(6, "1").Finish(), u""),
            lrOkay);
  // Three lines of 9 characters, line ends included, and the "5 0" of the next make 30.
  EXPECT_EQ(Doc.IndObjects().substr(0, 30), "1 0 obj\r\n2 0 obj\r\n3 0 obj\r\n5 0");
  // Fetching the object decodes it. Object 6 is not fetched, so its row below still shows dashes.
  Doc.FindObj(5)->GetObj();
  const std::u16string Summary = Doc.IndObjSummary();
  const size_t Line = Summary.find(u"5 Decoded ");
  ASSERT_NE(Line, std::u16string::npos);
  const std::u16string Row = Summary.substr(Line, Summary.find(u"\r\n", Line) - Line);
  // Nothing to decrypt in this file: the record is not marked decrypted.
  EXPECT_EQ(Row.substr(0, 28), u"5 Decoded --------  ------- ");
  // The 28 leading characters are followed by at most 80 of the object's text, so the 200 letters
  // are cut.
  EXPECT_EQ(Row.size(), 28u + 80u);
  EXPECT_NE(Summary.find(u"6 ------- --------  ------- \r\n"), std::u16string::npos);
}

TEST(TPDFDocumentIndex, ACatalogIsMadeWhenMissing) {
  TPDFDocument Doc;
  EXPECT_EQ(Doc.ObjCount(), 0);
  // Nothing was loaded, so asking for the catalog creates it as object 1 and enters it in the
  // trailer. The second call returns the same one. No pages node is made along with it.
  TPDFDictionary* Root = Doc.GetRootDict();
  ASSERT_NE(Root, nullptr);
  EXPECT_EQ(Doc.ObjCount(), 1);
  EXPECT_EQ(Doc.Trailer()->FindValueByKeyName("Root", false)->Output(), "1 0 R");
  EXPECT_EQ(Doc.GetRootDict(), Root);
  EXPECT_EQ(Doc.GetPagesDict(), nullptr);
  EXPECT_EQ(Doc.PageCount(), 0);
}

TEST(TPDFDocumentIndex, AMistypedPagesNodeIsLookedFor) {
  // The catalog's /Pages leads to a /Page. With two real /Pages nodes in the file, the later one,
  // marked 5, is chosen; with none, the mistyped node itself is returned.
  auto File = [](bool WithPagesNode) {
    PdfBuilder B;
    B.Obj(1, "<< /Type /Catalog /Pages 3 0 R >>");
    B.Obj(3, "<< /Type /Page /MediaBox [0 0 10 10] >>");
    if (WithPagesNode) {
      B.Obj(4, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Mark 4 >>");
      B.Obj(5, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Mark 5 >>");
    }
    return B.Finish();
  };
  TPDFDocument With;
  ASSERT_EQ(With.LoadFromString(File(true), u""), lrOkay);
  EXPECT_EQ(With.GetPagesDict()->IntValue("Mark", 0), 5);
  TPDFDocument Without;
  ASSERT_EQ(Without.LoadFromString(File(false), u""), lrOkay);
  EXPECT_EQ(Without.GetPagesDict()->GetNameFor("Type", ""), "Page");
}
