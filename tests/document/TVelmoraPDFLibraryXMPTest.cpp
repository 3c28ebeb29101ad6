/*
 * Each test changes a packet object through its setters or LoadFromString, saves it, and parses
 * the saved text again to judge the resulting tree. TParsedPacket does the saving and parsing in
 * its constructor and looks elements up by namespace and local name, so most checks do not depend
 * on prefixes. Getters are checked apart from the tree, because a value can be present in the
 * packet without being read back into the object. The cases run from the packet of a new object,
 * through single setters and date conversion, to loading foreign, partial and unreadable text.
 */
#include "document/TVelmoraPDFLibraryXMP.h"
#include "platform/TXmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const NsRDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char* const NsDC = "http://purl.org/dc/elements/1.1/";
const char* const NsXMP = "http://ns.adobe.com/xap/1.0/";
const char* const NsPDF = "http://ns.adobe.com/pdf/1.3/";
const char* const NsPDFAID = "http://www.aiim.org/pdfa/ns/id/";
const char* const NsMeta = "adobe:ns:meta/";

// The saved packet parsed again, to look at its tree.
struct TParsedPacket {
  // The text is taken once, at construction, so setters called on XMP afterwards do not show here.
  // Tests build a new TParsedPacket after each change they want to see.
  explicit TParsedPacket(const TVelmoraPDFLibraryXMP& XMP) : Text(XMP.SaveToString()) {
    Loaded = Doc.LoadXML(Text);
  }
  TXmlNode RDF() const { return Doc.Root().FindChild(NsRDF, "RDF"); }
  std::vector<TXmlNode> Descriptions() const { return RDF().ChildElements(); }
  // The description holding a child element of that name.
  TXmlNode Holder(const char* Ns, const char* Name) const {
    for (const TXmlNode& d : Descriptions()) {
      if (d.FindChild(Ns, Name)) {
        return d;
      }
    }
    // A null node means that no description has such a child element. A property written as an
    // attribute is not found either, since only child elements are searched.
    return TXmlNode();
  }
  std::string Simple(const char* Ns, const char* Name) const { return Holder(Ns, Name).FindChild(Ns, Name).Text(); }
  // Container is the local name of the RDF array around the value: "Alt" for title and
  // description, "Seq" for creator, "Bag" for subject. The path is property, container, rdf:li, so
  // a value written as plain text in the property is not found this way.
  std::string Item(const char* Ns, const char* Name, const char* Container) const {
    return Holder(Ns, Name).FindChild(Ns, Name).FindChild(NsRDF, Container).FindChild(NsRDF, "li").Text();
  }
  std::string Text;
  TXmlDocument Doc;
  bool Loaded = false;
};

TEST(TVelmoraPDFLibraryXMPTest, NewPacketIsTheSkeleton) {
  TVelmoraPDFLibraryXMP xmp;
  ASSERT_FALSE(xmp.Failed());
  const TParsedPacket packet(xmp);
  ASSERT_TRUE(packet.Loaded);
  const std::string& text = packet.Text;
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test. The three escaped bytes are the UTF-8 byte order mark.
  EXPECT_EQ(text.rfind("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>", 0), 0u);
  EXPECT_EQ(text.find("<?xml"), std::string::npos);
  EXPECT_EQ(text.find("about"), std::string::npos);
  const std::size_t end = text.rfind("<?xpacket end=\"w\"?>");
  ASSERT_NE(end, std::string::npos);
  // Has to hold before the next line: end is unsigned, so end - 1024 would wrap around for a
  // shorter text.
  ASSERT_GE(end, 1024u);
  // The padding is exactly 1024 bytes, 1023 spaces and a newline, directly before the closing
  // xpacket instruction.
  EXPECT_EQ(text.substr(end - 1024, 1024), std::string(1023, ' ') + "\n");
  EXPECT_TRUE(packet.Doc.Root().Is(NsMeta, "xmpmeta"));
  const auto descriptions = packet.Descriptions();
  // Stops the test here if the count differs, since the lines below index descriptions 0 to 2.
  ASSERT_EQ(descriptions.size(), 3u);
  EXPECT_TRUE(descriptions[0].DeclaresNamespace(NsDC));
  EXPECT_TRUE(descriptions[1].DeclaresNamespace(NsXMP));
  EXPECT_TRUE(descriptions[2].DeclaresNamespace(NsPDF));
  std::vector<std::string> names;
  for (const auto& d : descriptions) {
    for (const auto& e : d.ChildElements()) {
      names.push_back(e.QualifiedName());
    }
  }
  // The names are gathered across all descriptions in document order, so this fixes both the order
  // inside each description and which elements a new packet has. There is no dc:subject among
  // them.
  EXPECT_EQ(names, (std::vector<std::string>{"dc:format", "dc:creator", "dc:description", "dc:title",
                                             "xmp:CreatorTool", "xmp:CreateDate", "xmp:ModifyDate",
                                             "pdf:Keywords", "pdf:Producer"}));
  EXPECT_EQ(packet.Simple(NsDC, "format"), "application/pdf");
  EXPECT_TRUE(descriptions[0].FindChild(NsDC, "creator").FindChild(NsRDF, "Seq").FindChild(NsRDF, "li"));
  const TXmlNode li = descriptions[0].FindChild(NsDC, "title").FindChild(NsRDF, "Alt").FindChild(NsRDF, "li");
  EXPECT_EQ(li.Attribute("http://www.w3.org/XML/1998/namespace", "lang"), "x-default");
}

TEST(TVelmoraPDFLibraryXMPTest, SetterMovesItsElementToTheEndOnlyWhenTheValueChanges) {
  TVelmoraPDFLibraryXMP xmp;
  xmp.SetTitle(u"");  // unchanged: dc:title stays before nothing else moves
  {
    const TParsedPacket packet(xmp);
    EXPECT_EQ(packet.Descriptions()[0].ChildElements().back().LocalName(), "title");
  }
  xmp.SetAuthor(u"Jane");
  // The skeleton order is format, creator, description, title. SetAuthor makes it format,
  // description, title, creator, and SetTitle then makes it format, description, creator, title,
  // which gives the positions 2 and 3 checked below.
  xmp.SetTitle(u"T\u00e9 & <x>");
  const TParsedPacket packet(xmp);
  const auto children = packet.Descriptions()[0].ChildElements();
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[2].LocalName(), "creator");
  EXPECT_EQ(children[3].LocalName(), "title");
  // Parsing undoes the XML escaping, so & and < compare as plain characters, while U+00E9 is
  // compared as its two UTF-8 bytes.
  EXPECT_EQ(packet.Item(NsDC, "title", "Alt"), "T\xC3\xA9 & <x>");
  EXPECT_EQ(packet.Item(NsDC, "creator", "Seq"), "Jane");
  EXPECT_EQ(xmp.Title(), u"T\u00e9 & <x>");
}

TEST(TVelmoraPDFLibraryXMPTest, EachSetterWritesItsElementInItsForm) {
  TVelmoraPDFLibraryXMP xmp;
  xmp.SetSubject(u"S");
  xmp.SetKeywords(u"K");
  xmp.SetCreator(u"C");
  xmp.SetProducer(u"P");
  xmp.SetDCSubject(u"D");
  const TParsedPacket packet(xmp);
  EXPECT_EQ(packet.Item(NsDC, "description", "Alt"), "S");
  EXPECT_EQ(packet.Simple(NsPDF, "Keywords"), "K");
  EXPECT_EQ(packet.Simple(NsXMP, "CreatorTool"), "C");
  EXPECT_EQ(packet.Simple(NsPDF, "Producer"), "P");
  EXPECT_EQ(packet.Item(NsDC, "subject", "Bag"), "D");
  // An empty value removes dc:subject altogether. The temporary packet below lives until the end
  // of its full expression, so the node is asked while its document still exists.
  xmp.SetDCSubject(u"");
  EXPECT_TRUE(TParsedPacket(xmp).Holder(NsDC, "subject").IsNull());
}

TEST(TVelmoraPDFLibraryXMPTest, PDFAIDGoesToAFourthDescription) {
  TVelmoraPDFLibraryXMP xmp;
  // The value is split: the digit goes to pdfaid:part and the letter to pdfaid:conformance.
  xmp.SetPDFAID(u"1B");
  {
    const TParsedPacket packet(xmp);
    ASSERT_EQ(packet.Descriptions().size(), 4u);
    EXPECT_TRUE(packet.Descriptions()[3].DeclaresNamespace(NsPDFAID));
    EXPECT_EQ(packet.Simple(NsPDFAID, "part"), "1");
    EXPECT_EQ(packet.Simple(NsPDFAID, "conformance"), "B");
  }
  // A second call reuses the fourth description instead of adding a fifth. Without a letter the
  // conformance element stays with empty text, which is why Holder is asked as well as Simple.
  xmp.SetPDFAID(u"2");
  const TParsedPacket packet(xmp);
  EXPECT_EQ(packet.Descriptions().size(), 4u);
  EXPECT_EQ(packet.Simple(NsPDFAID, "part"), "2");
  EXPECT_EQ(packet.Simple(NsPDFAID, "conformance"), "");
  EXPECT_TRUE(packet.Holder(NsPDFAID, "conformance"));
}

TEST(TVelmoraPDFLibraryXMPTest, PDFDatesBecomeTheLongestValidXMPForm) {
  struct TCase {
    const char16_t* In;
    const char16_t* Out;
  };
  // Conversion stops at the first field that is missing or out of range and keeps what came
  // before: month 13 leaves "2024", day 00 leaves "2024-01", second 60 leaves the time at minutes.
  // An hour without minutes is dropped, and a zone is kept only after a time, so "D:20240102Z"
  // gives just the date. Zone minutes default to 00. Text without the "D:" prefix comes back
  // unchanged, and less than a full year gives an empty string.
  const TCase cases[] = {
      {u"D:20240102030405+01'00'", u"2024-01-02T03:04:05+01:00"},
      {u"D:20240102030405-05'00'", u"2024-01-02T03:04:05-05:00"},
      {u"D:20240102030405Z", u"2024-01-02T03:04:05Z"},
      {u"D:20240102030405Z00'00'", u"2024-01-02T03:04:05Z"},
      {u"D:20240102030405", u"2024-01-02T03:04:05"},
      {u"D:20240102030405+01", u"2024-01-02T03:04:05+01:00"},
      {u"D:202401020304+0130", u"2024-01-02T03:04+01:30"},
      {u"D:2024010203", u"2024-01-02"},
      {u"D:20240102Z", u"2024-01-02"},
      {u"D:202401", u"2024-01"},
      {u"D:2024", u"2024"},
      {u"D:2024130", u"2024"},
      {u"D:20240100", u"2024-01"},
      {u"D:20240102256000", u"2024-01-02"},
      {u"D:20240102030460", u"2024-01-02T03:04"},
      {u"D:20", u""},
      {u"2024-01-02", u"2024-01-02"},
      {u"", u""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TVelmoraPDFLibraryXMP::XMPDate(c.In), c.Out);
  }
  TVelmoraPDFLibraryXMP xmp;
  xmp.SetCreationDate(u"D:20240102030405-05'00'");
  xmp.SetModDate(u"D:2024");
  // The getter returns the converted form, not the PDF date that was passed in.
  EXPECT_EQ(xmp.CreationDate(), u"2024-01-02T03:04:05-05:00");
  const TParsedPacket packet(xmp);
  EXPECT_EQ(packet.Simple(NsXMP, "CreateDate"), "2024-01-02T03:04:05-05:00");
  EXPECT_EQ(packet.Simple(NsXMP, "ModifyDate"), "2024");
}

TEST(TVelmoraPDFLibraryXMPTest, LoadReadsAuthorAndSubjectAndKeepsThePacketWhole) {
  TVelmoraPDFLibraryXMP xmp;
  xmp.LoadFromString(
      "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:foo=\"urn:foo\">"
      "<dc:creator><rdf:Bag><rdf:li>Bagged</rdf:li></rdf:Bag></dc:creator>"
      "<dc:creator><rdf:Seq><rdf:li>Jane</rdf:li></rdf:Seq></dc:creator>"
      "<dc:subject><rdf:Bag><rdf:li>Topic</rdf:li></rdf:Bag></dc:subject>"
      "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Kept</rdf:li></rdf:Alt></dc:title>"
      "<foo:bar>stays</foo:bar></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
  // The first dc:creator holds a Bag and is passed over; the author comes from the one holding a
  // Seq.
  EXPECT_EQ(xmp.Author(), u"Jane");
  EXPECT_EQ(xmp.DCSubject(), u"Topic");
  EXPECT_EQ(xmp.Title(), u"");  // not read back
  xmp.SetKeywords(u"K");
  const TParsedPacket packet(xmp);
  // An element of a namespace the setters do not use survives both the load and a later change.
  EXPECT_EQ(packet.Simple("urn:foo", "bar"), "stays");
  EXPECT_EQ(packet.Item(NsDC, "title", "Alt"), "Kept");
  EXPECT_EQ(packet.Simple(NsPDF, "Keywords"), "K");
  // A loaded rdf:about stays in the packet, although a new packet is written without one.
  EXPECT_NE(packet.Text.find("about=\"\""), std::string::npos);
}

TEST(TVelmoraPDFLibraryXMPTest, SettersFindTheirPropertyWhateverThePrefixOrForm) {
  TVelmoraPDFLibraryXMP xmp;
  // Producer as an attribute under another prefix; the title as an element
  // under the prefix "d" in a description that declares it.
  xmp.LoadFromString(
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><r:RDF xmlns:r=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<r:Description xmlns:p=\"http://ns.adobe.com/pdf/1.3/\" p:Producer=\"Old\"/>"
      "<r:Description xmlns:d=\"http://purl.org/dc/elements/1.1/\"><d:title>Old</d:title></r:Description>"
      "</r:RDF></x:xmpmeta>");
  xmp.SetProducer(u"New");
  xmp.SetTitle(u"New");
  const TParsedPacket packet(xmp);
  const auto descriptions = packet.Descriptions();
  // No description is added, because each namespace is already declared by one of the two loaded
  // ones.
  ASSERT_EQ(descriptions.size(), 2u);
  // The attribute is replaced by an element, so the packet does not carry two producers.
  EXPECT_FALSE(descriptions[0].HasAttribute(NsPDF, "Producer"));
  EXPECT_EQ(packet.Simple(NsPDF, "Producer"), "New");
  EXPECT_EQ(descriptions[1].ChildElements().size(), 1u);
  // The new element takes the prefix bound in that description, and the plain text of the old one
  // becomes an Alt with an rdf:li.
  EXPECT_EQ(descriptions[1].ChildElements()[0].QualifiedName(), "d:title");
  EXPECT_EQ(packet.Item(NsDC, "title", "Alt"), "New");
}

TEST(TVelmoraPDFLibraryXMPTest, BareRDFIsWrappedAndOtherTextGivesTheSkeleton) {
  TVelmoraPDFLibraryXMP xmp;
  xmp.LoadFromString(
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
      "<dc:creator><rdf:Seq><rdf:li>Jane</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF>");
  EXPECT_EQ(xmp.Author(), u"Jane");
  xmp.SetProducer(u"P");
  {
    const TParsedPacket packet(xmp);
    EXPECT_TRUE(packet.Doc.Root().Is(NsMeta, "xmpmeta"));
    EXPECT_EQ(packet.Item(NsDC, "creator", "Seq"), "Jane");
    EXPECT_EQ(packet.Simple(NsPDF, "Producer"), "P");
  }
  // Well-formed but no packet: the skeleton, with the values set so far.
  xmp.LoadFromString("<html><body/></html>");
  {
    const TParsedPacket packet(xmp);
    EXPECT_TRUE(packet.Doc.Root().Is(NsMeta, "xmpmeta"));
    EXPECT_EQ(packet.Descriptions().size(), 3u);
    EXPECT_EQ(packet.Simple(NsPDF, "Producer"), "P");
    EXPECT_EQ(packet.Text.find("html"), std::string::npos);
  }
  // The author was read from the earlier packet and is kept as a value of the object, so it
  // outlives the replaced tree just as the producer does.
  EXPECT_EQ(xmp.Author(), u"Jane");
  // Text that does not parse changes nothing.
  const std::string before = xmp.SaveToString();
  xmp.LoadFromString("<x:xmpmeta");
  xmp.LoadFromString("");
  EXPECT_EQ(xmp.SaveToString(), before);
}

TEST(TVelmoraPDFLibraryXMPTest, PacketWithoutRDFGetsOne) {
  TVelmoraPDFLibraryXMP xmp;
  xmp.LoadFromString("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
  xmp.SetTitle(u"T");
  const TParsedPacket packet(xmp);
  // The title can only be stored below an rdf:RDF, which the loaded text lacks, so one must have
  // been created by the time of saving.
  ASSERT_TRUE(packet.RDF());
  EXPECT_EQ(packet.Item(NsDC, "title", "Alt"), "T");
}

}  // namespace
