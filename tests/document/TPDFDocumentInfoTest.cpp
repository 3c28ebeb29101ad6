/*
 * Checks the descriptive data of a document: the information dictionary, catalog entries, XMP
 * metadata, tagging, PDF/A mode and output intent. Some tests start from CreateBlank, others from
 * a small file text whose catalog and information entries they choose. The information dictionary
 * and the XMP object are kept in step by SetInfo, and once the XMP object exists GetMetadata
 * answers from it and no longer from the catalog stream. For that reason the order of setting and
 * reading matters in several tests.
 */
#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "document/TVelmoraPDFLibraryXMP.h"
#include "platform/Clock.h"
#include "support/PDFFileText.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives null both for a missing object and for one that is not a dictionary, so a caller tests the
// result once.
TPDFDictionary* DictOf(TPDFDocument& Doc, int32_t ObjNum) {
  TPDFIndObj* record = Doc.FindObj(ObjNum);
  return record == nullptr ? nullptr : As<TPDFDictionary>(record->GetObj());
}

// Looks at the entry without following references. A missing key and a value that is not a name
// both give an empty string.
std::string NameOf(TPDFDictionary* Dict, const char* Key) {
  const TPDFName* name = As<TPDFName>(Dict->FindValueByKeyName(Key, false));
  return name == nullptr ? std::string() : name->Name();
}

// 0 means that the entry is missing or direct, as no object in use has number 0.
int32_t RefNum(TPDFDictionary* Dict, const char* Key) {
  const TPDFIndRef* ref = As<TPDFIndRef>(Dict->FindValueByKeyName(Key, false));
  return ref == nullptr ? 0 : ref->ObjNum;
}

// A small one-page file with an information dictionary and a catalog entry.
std::string SmallFile(const std::string& CatalogExtra, const std::string& InfoBody) {
  // The information dictionary is object 4, and no object 5 exists, so a test can name 5 0 R to
  // get a reference that leads nowhere.
  return MakePDFFileText({{1, "<< /Type /Catalog /Pages 2 0 R " + CatalogExtra + " >>"},
                          {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
                          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
                          {4, "<< " + InfoBody + " >>"}},
                         "/Root 1 0 R /Info 4 0 R");
}

TEST(TPDFDocumentInfoTest, BlankDocumentHasItsFourObjectsAndTrailer) {
  TPDFDocument doc;
  // The second round runs on the same document: CreateBlank has to start afresh and not add to
  // what the first round left.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(doc.CreateBlank());
    EXPECT_EQ(doc.Version(), "1.4");
    // Objects 1 to 4 as the table has them; selecting page 1 may add its
    // layer stream after them.
    ASSERT_GE(doc.GetObjCount(), 4);
    // The order is pages node, page, catalog, information dictionary, so the trailer's /Root is 3
    // and its /Info is 4.
    TPDFDictionary* pages = DictOf(doc, 1);
    TPDFDictionary* page = DictOf(doc, 2);
    TPDFDictionary* catalog = DictOf(doc, 3);
    TPDFDictionary* info = DictOf(doc, 4);
    ASSERT_TRUE(pages && page && catalog && info);
    EXPECT_EQ(NameOf(pages, "Type"), "Pages");
    EXPECT_EQ(pages->GetIntegerFor("Count", 0), 1);
    ASSERT_EQ(pages->GetArrayFor("Kids")->Count(), 1);
    EXPECT_EQ(As<TPDFIndRef>(pages->GetArrayFor("Kids")->GetItem(0))->ObjNum, 2);
    EXPECT_EQ(NameOf(page, "Type"), "Page");
    EXPECT_EQ(RefNum(page, "Parent"), 1);
    EXPECT_EQ(page->GetArrayFor("MediaBox")->Output(), page->GetArrayFor("CropBox")->Output());
    // Index 3 is the upper edge of the box, here 792 points.
    EXPECT_EQ(page->GetArrayFor("MediaBox")->GetNumberAt(3, 0), 792);
    EXPECT_EQ(page->GetDictFor("Resources")->GetArrayFor("ProcSet")->Count(), 5);
    EXPECT_EQ(NameOf(catalog, "Type"), "Catalog");
    // The catalog's /Pages is the same reference object as the page's /Parent.
    EXPECT_EQ(catalog->FindValueByKeyName("Pages", false), page->FindValueByKeyName("Parent", false));
    EXPECT_EQ(info->Count(), 0);
    TPDFDictionary* trailer = doc.Trailer();
    // The numbers run from 1 without a gap, so /Size is the object count plus one, and a lookup of
    // that number finds nothing.
    EXPECT_EQ(trailer->GetIntegerFor("Size", 0), doc.GetObjCount() + 1);
    EXPECT_EQ(doc.FindObj(doc.GetObjCount() + 1), nullptr);
    EXPECT_EQ(RefNum(trailer, "Root"), 3);
    EXPECT_EQ(RefNum(trailer, "Info"), 4);
    TPDFArray* id = trailer->GetArrayFor("ID");
    ASSERT_NE(id, nullptr);
    ASSERT_EQ(id->Count(), 2);
    // Both halves of the ID are one and the same string object. It holds 16 bytes and is written
    // in hexadecimal form, hence the leading angle bracket.
    EXPECT_EQ(id->GetItem(0), id->GetItem(1));
    EXPECT_EQ(As<TPDFString>(id->GetItem(0))->AsString().size(), 16u);
    EXPECT_EQ(id->GetItem(0)->Output().front(), '<');
  }
}

TEST(TPDFDocumentInfoTest, BlankDocumentsOfOtherMomentsHaveOtherIDs) {
  TPDFDocument first;
  TPDFDocument second;
  // The ID depends on the time of creation, so the clock is fixed at two moments 1000 milliseconds
  // apart to make the difference certain.
  SetFixedClock(1700000000000, 60);
  first.CreateBlank();
  SetFixedClock(1700000001000, 60);
  second.CreateBlank();
  // The fixed clock is shared by the whole program, so it is released before other tests run.
  ClearFixedClock();
  EXPECT_NE(first.Trailer()->GetArrayFor("ID")->GetItem(0)->Output(),
            second.Trailer()->GetArrayFor("ID")->GetItem(0)->Output());
}

TEST(TPDFDocumentInfoTest, SetInfoStoresTextStringsAndMirrorsIntoXMP) {
  TPDFDocument doc;
  doc.CreateBlank();
  // Plain ASCII text is stored byte for byte. The Cyrillic letter below does not fit that form, so
  // the string starts with the bytes FE FF, the mark of big-endian UTF-16, and GetInfo decodes it
  // again.
  doc.SetInfo("Title", u"Plain", smString);
  EXPECT_EQ(doc.GetRawInfo("Title"), "Plain");
  doc.SetInfo("Title", u"\u0416ar", smString);
  EXPECT_EQ(doc.GetRawInfo("Title").substr(0, 2), "\xFE\xFF");
  EXPECT_EQ(doc.GetInfo("Title"), u"\u0416ar");
  ASSERT_NE(doc.XMP(), nullptr);
  EXPECT_EQ(doc.XMP()->Title(), u"\u0416ar");
  // A key with an XMP prefix goes to the XMP object alone, so the number of entries in the
  // information dictionary must not change.
  const int32_t before = doc.InfoDict()->Count();
  doc.SetInfo("dc:subject", u"Topic", smString);
  EXPECT_EQ(doc.InfoDict()->Count(), before);
  EXPECT_EQ(doc.GetXMPInformation(u"dc:subject", u";"), u"Topic");
  // The XMP calls want the prefixed name. The bare "Title" reads as empty and is refused on
  // writing, although the title itself is set.
  EXPECT_EQ(doc.GetXMPInformation(u"Title", u";"), u"");
  EXPECT_FALSE(doc.SetXMPInformation(u"Title", u"x", u""));
  EXPECT_TRUE(doc.SetXMPInformation(u"dc:subject", u"Other", u""));
  EXPECT_EQ(doc.XMP()->DCSubject(), u"Other");
  // Keys are compared exactly: "title" is not mirrored.
  doc.SetInfo("title", u"lower", smString);
  EXPECT_EQ(doc.XMP()->Title(), u"\u0416ar");
  // The metadata text is produced from the XMP object, so the latest subject shows up in it.
  EXPECT_NE(doc.GetMetadata().find("Other"), std::string::npos);
}

TEST(TPDFDocumentInfoTest, SetRawInfoChangesStringsInPlaceAndReplacesStreams) {
  TPDFDocument doc;
  ASSERT_EQ(doc.LoadFromString(SmallFile("", "/Title 5 0 R /Subject (S)"), u""), lrOkay);
  // /Title names a missing object: a new literal string takes its place.
  doc.SetRawInfo("Title", "T", smStream);
  EXPECT_EQ(doc.GetRawInfo("Title"), "T");
  // The string object is held from before the change, so reading the new text through it proves
  // that the entry was altered in place.
  TPDFString* subject = As<TPDFString>(doc.InfoDict()->FindValueByKeyName("Subject", true));
  doc.SetRawInfo("Subject", "New", smString);
  EXPECT_EQ(subject->AsString(), "New");
  TPDFStream* stream = doc.Structure()->NewStream("data", false);
  doc.InfoDict()->Add("Keywords", stream);
  EXPECT_EQ(doc.GetRawInfo("Keywords"), "data");
  doc.SetRawInfo("Keywords", "K", smString);
  // The entry now holds a string instead of the stream, and the old stream object has been
  // emptied.
  EXPECT_EQ(stream->Stream(), "");
  EXPECT_EQ(doc.GetRawInfo("Keywords"), "K");
  doc.RemoveInfo("Keywords");
  EXPECT_EQ(doc.InfoDict()->FindValueByKeyName("Keywords", false), nullptr);
}

TEST(TPDFDocumentInfoTest, ReadingInfoMakesAMissingDictionary) {
  TPDFDocument doc;
  ASSERT_EQ(doc.LoadFromString(SmallFile("", ""), u""), lrOkay);
  doc.Trailer()->DeleteEntryByKeyName("Info");
  // Reading is not free of side effects: with /Info gone, this call creates an empty dictionary
  // and enters a reference to it in the trailer.
  EXPECT_EQ(doc.GetRawInfo("Title"), "");
  EXPECT_NE(As<TPDFIndRef>(doc.Trailer()->FindValueByKeyName("Info", false)), nullptr);
}

TEST(TPDFDocumentInfoTest, CustomKeysOfInfoAndCatalog) {
  TPDFDocument doc;
  ASSERT_EQ(doc.LoadFromString(SmallFile("/OutputIntents [] /Foo 1 /Lang (en)",
                                         "/Title (T) /Company (C) /SourceModified (D:2024) /Auth (x)"),
                               u""),
            lrOkay);
  // "Auth" occurs inside "/Author": not custom.
  EXPECT_EQ(doc.GetInfoKeys(), "\"Company\",\"SourceModified\"");
  // /Type, /Pages and /Lang are left out as known keys. This list ends with a comma after its last
  // key, while the list of information keys does not.
  EXPECT_EQ(doc.GetCatalogKeys(), "\"OutputIntents\",\"Foo\",");
  TPDFDocument blank;
  blank.CreateBlank();
  // Producer is a standard key, so the list of custom keys stays empty.
  blank.SetInfo("Producer", u"P", smString);
  EXPECT_EQ(blank.GetInfoKeys(), "");
}

TEST(TPDFDocumentInfoTest, CatalogEntriesByStorageMode) {
  TPDFDocument doc;
  doc.CreateBlank();
  doc.SetCatalogInfo("Lang", u"en", smString);
  EXPECT_EQ(doc.GetCatalogInfo("Lang"), u"en");
  // An empty value removes the key instead of storing an empty string.
  doc.SetRawCatalogInfo("Lang", "", smString);
  EXPECT_EQ(doc.GetRootDict()->FindValueByKeyName("Lang", false), nullptr);
  // In stream mode the catalog gets a reference to a new stream object. The data is compressed,
  // yet reading it back through GetRawCatalogInfo gives the plain text.
  doc.SetRawCatalogInfo("Data", "abc", smCompressedStream);
  TPDFStream* stream = As<TPDFStream>(doc.GetRootDict()->FindValueByKeyName("Data", true));
  ASSERT_NE(stream, nullptr);
  EXPECT_NE(As<TPDFIndRef>(doc.GetRootDict()->FindValueByKeyName("Data", false)), nullptr);
  EXPECT_EQ(NameOf(stream->Dictionary(), "Filter"), "FlateDecode");
  EXPECT_EQ(doc.GetRawCatalogInfo("Data"), "abc");
  doc.SetRawCatalogInfo("Data", "xyz", smStream);
  // A second write reuses the stream object, so references to it stay valid.
  EXPECT_EQ(As<TPDFStream>(doc.GetRootDict()->FindValueByKeyName("Data", true)), stream);
  EXPECT_EQ(stream->Stream(), "xyz");
  // An encrypted document's catalog stays as it is.
  doc.Trailer()->Add("Encrypt", doc.Structure()->NewDictionary());
  doc.SetRawCatalogInfo("Data", "", smString);
  EXPECT_NE(doc.GetRootDict()->FindValueByKeyName("Data", false), nullptr);
  // The catalog gets no /Metadata, but the text is not lost: GetMetadata still returns it.
  doc.SetMetadata("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
  EXPECT_EQ(doc.GetRootDict()->FindValueByKeyName("Metadata", false), nullptr);
  EXPECT_NE(doc.GetMetadata().find("xmpmeta"), std::string::npos);
}

TEST(TPDFDocumentInfoTest, MetadataComesFromTheCatalogStreamUntilTheXMPObjectExists) {
  const std::string packet =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq><rdf:li>Jane</rdf:li>"
      "</rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>";
  TPDFDocument doc;
  ASSERT_EQ(doc.LoadFromString(SmallFile("", ""), u""), lrOkay);
  EXPECT_EQ(doc.GetMetadata(), "");
  // One call does two things: it writes the packet to a catalog stream marked as XML, and it fills
  // the XMP object, from which the author is then read.
  doc.SetMetadata(packet);
  TPDFStream* stream = As<TPDFStream>(doc.GetRootDict()->FindValueByKeyName("Metadata", true));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Stream(), packet);
  EXPECT_EQ(NameOf(stream->Dictionary(), "Subtype"), "XML");
  ASSERT_NE(doc.XMP(), nullptr);
  EXPECT_EQ(doc.XMP()->Author(), u"Jane");

  // A stream of another subtype is not metadata.
  TPDFDocument other;
  ASSERT_EQ(other.LoadFromString(SmallFile("", ""), u""), lrOkay);
  TPDFStream* wrong = other.Structure()->NewStream(packet, false);
  wrong->Dictionary()->Add("Type", other.Structure()->NewName("Metadata"));
  // The key is spelt with a capital T here, and this spelling is accepted too. With the usual
  // spelling and the value Text, the stream is passed over.
  wrong->Dictionary()->Add("SubType", other.Structure()->NewName("XML"));
  other.GetRootDict()->Add("Metadata", wrong);
  EXPECT_EQ(other.GetMetadata(), packet);
  wrong->Dictionary()->DeleteEntryByKeyName("SubType");
  wrong->Dictionary()->Add("Subtype", other.Structure()->NewName("Text"));
  EXPECT_EQ(other.GetMetadata(), "");
  // The first information change makes the XMP object from the stream.
  wrong->Dictionary()->DeleteEntryByKeyName("Subtype");
  // The subtype has to be valid again before SetInfo, because the XMP object takes its starting
  // content from this stream. The author Jane therefore survives beside the new title.
  wrong->Dictionary()->Add("Subtype", other.Structure()->NewName("XML"));
  other.SetInfo("Title", u"T", smString);
  EXPECT_EQ(other.XMP()->Author(), u"Jane");
  EXPECT_NE(other.GetMetadata().find("dc:title"), std::string::npos);
}

TEST(TPDFDocumentInfoTest, MarkInfoAndPDFAMode) {
  TPDFDocument doc;
  doc.CreateBlank();
  EXPECT_FALSE(doc.IsTaggedPDF());
  doc.SetMarkInfo(true);
  EXPECT_TRUE(doc.IsTaggedPDF());
  doc.SetMarkInfo(false);
  EXPECT_FALSE(doc.IsTaggedPDF());
  // Mode 1 is refused and leaves the mode at 0. Mode 2 is accepted and also enters the identifier
  // 1B in the XMP object.
  EXPECT_FALSE(doc.SetPDFAMode(1));
  EXPECT_EQ(doc.PDFAMode(), 0);
  EXPECT_TRUE(doc.SetPDFAMode(2));
  EXPECT_EQ(doc.PDFAMode(), 2);
  EXPECT_EQ(doc.XMP()->PDFAID(), u"1B");
  TPDFDocument loaded;
  ASSERT_EQ(loaded.LoadFromString(SmallFile("", ""), u""), lrOkay);
  // The same mode 2 is refused for a document that was loaded and not created blank.
  EXPECT_FALSE(loaded.SetPDFAMode(2));
}

TEST(TPDFDocumentInfoTest, OutputIntentHoldsTheOneSRGBProfile) {
  TPDFDocument doc;
  doc.CreateBlank();
  // Two empty intents are put in first to show that AddOutputIntent clears the array: one entry
  // remains, in the same array object.
  TPDFArray* intents = doc.Structure()->NewArray();
  intents->Add(doc.Structure()->NewDictionary());
  intents->Add(doc.Structure()->NewDictionary());
  doc.GetRootDict()->Add("OutputIntents", intents);
  doc.AddOutputIntent("");
  ASSERT_EQ(intents->Count(), 1);
  TPDFDictionary* intent = intents->GetDictAt(0);
  ASSERT_NE(intent, nullptr);
  EXPECT_EQ(NameOf(intent, "Type"), "OutputIntent");
  EXPECT_EQ(NameOf(intent, "S"), "GTS_PDFA1");
  EXPECT_EQ(intent->GetStringFor("OutputConditionIdentifier", ""), "sRGB");
  TPDFStream* profile = As<TPDFStream>(intent->FindValueByKeyName("DestOutputProfile", true));
  ASSERT_NE(profile, nullptr);
  EXPECT_NE(As<TPDFIndRef>(intent->FindValueByKeyName("DestOutputProfile", false)), nullptr);
  EXPECT_EQ(profile->Stream().size(), 6922u);
  // An ICC profile carries the signature "acsp" at byte 36, so this shows that the stream holds a
  // real profile. The /N of 3 is its number of colour components.
  EXPECT_EQ(profile->Stream().substr(36, 4), "acsp");
  EXPECT_EQ(profile->Dictionary()->GetIntegerFor("N", 0), 3);
}

}  // namespace
