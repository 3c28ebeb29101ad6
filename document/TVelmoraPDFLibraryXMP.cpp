/*
 * Builds, loads and edits an XMP packet as an XML tree and writes it out as UTF-8. The constructor
 * checks for an XML engine and lays out the skeleton; a failure there sets FError, which loading,
 * saving and the setters test before touching the tree. A setter stores its value and calls
 * ReplaceProperty, which deletes the old property and writes the new one under the rdf:Description
 * picked by DescriptionFor. FXMPNode and FRDFNode point into the current tree, so code that
 * replaces the tree must set them again before a property is written.
 */
#include "document/TVelmoraPDFLibraryXMP.h"

#include "platform/ComApartment.h"
#include "platform/TXmlDocument.h"
#include "syntax/text/UTFConverters.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

const char* const NsMeta = "adobe:ns:meta/";
const char* const NsRDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char* const NsDC = "http://purl.org/dc/elements/1.1/";
const char* const NsXMP = "http://ns.adobe.com/xap/1.0/";
const char* const NsPDF = "http://ns.adobe.com/pdf/1.3/";
const char* const NsPDFAID = "http://www.aiim.org/pdfa/ns/id/";

// The first class name of the list that the platform serves.
bool AnyRegistered(std::initializer_list<const char16_t*> ProgIDs) {
  for (const char16_t* id : ProgIDs) {
    if (ProgIDRegistered(id)) {
      return true;
    }
  }
  return false;
}

using TStep = std::pair<const char*, const char*>;

// The first node, in document order, at the end of Steps below Start.
TXmlNode FindPath(TXmlNode Start, const TStep* Steps, std::size_t Count) {
  if (Count == 0) {
    return Start;
  }
  for (const TXmlNode& child : Start.ChildElements()) {
    if (child.Is(Steps[0].first, Steps[0].second)) {
      // A matching child whose subtree lacks the remaining steps does not end the search; later
      // siblings are tried, so dc:creator is found even in the second rdf:Description.
      if (TXmlNode found = FindPath(child, Steps + 1, Count - 1)) {
        return found;
      }
    }
  }
  return TXmlNode();
}

// The text of the first child of the list item at Steps, when it has one.
bool ItemValue(TXmlNode Start, const std::array<TStep, 4>& Steps, std::u16string& Value) {
  const TXmlNode item = FindPath(Start, Steps.data(), Steps.size());
  // Value is left untouched when the path or its text is missing, so callers keep what they had.
  if (item.IsNull() || item.FirstChild().IsNull()) {
    return false;
  }
  Value = UTF8ToWide(item.FirstChild().Value());
  return true;
}

bool IsDigits(const std::u16string& S, std::size_t Pos, std::size_t Count) {
  // This bounds test lets the date code probe past the end of a short string and simply get false.
  if (Pos + Count > S.size()) {
    return false;
  }
  for (std::size_t i = Pos; i < Pos + Count; ++i) {
    if (S[i] < u'0' || S[i] > u'9') {
      return false;
    }
  }
  return true;
}

// A two-digit part at Pos within Low..High.
bool TwoDigits(const std::u16string& S, std::size_t Pos, int Low, int High) {
  if (!IsDigits(S, Pos, 2)) {
    return false;
  }
  const int value = (S[Pos] - u'0') * 10 + (S[Pos + 1] - u'0');
  return value >= Low && value <= High;
}

}  // namespace

TVelmoraPDFLibraryXMP::TVelmoraPDFLibraryXMP() {
  try {
    if (!AnyRegistered({u"MSXML2.DOMDocument.6.0", u"MSXML2.DOMDocument.3.0", u"MSXML2.DOMDocument"})) {
      FError = true;
      return;
    }
    FXMLDoc = std::make_unique<TXmlDocument>();
    BuildSkeleton();
  } catch (...) {
    // An exception during setup becomes the failed state instead of leaving the constructor.
    FError = true;
  }
}

TVelmoraPDFLibraryXMP::~TVelmoraPDFLibraryXMP() = default;

void TVelmoraPDFLibraryXMP::BuildSkeleton() {
  FXMLDoc->Clear();
  FXMLDoc->AppendProcessingInstruction("xpacket", "begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"");
  FXMPNode = FXMLDoc->AppendRootElement(NsMeta, "x", "xmpmeta");
  FRDFNode = FXMPNode.AppendElement(NsRDF, "rdf", "RDF");
  // The closing instruction is appended after the root, so it ends the packet; the properties
  // added next go inside rdf:RDF and do not disturb that order.
  FXMLDoc->AppendProcessingInstruction("xpacket", "end=\"w\"");
  ReplaceProperty(NsDC, "dc", "format", pfSimple, u"application/pdf");
  // The stored fields are written rather than blanks, so a rebuild after loading unusable XML
  // keeps the values set so far.
  ReplaceProperty(NsDC, "dc", "creator", pfSeq, FAuthor);
  ReplaceProperty(NsDC, "dc", "description", pfAlt, FSubject);
  ReplaceProperty(NsDC, "dc", "title", pfAlt, FTitle);
  ReplaceProperty(NsXMP, "xmp", "CreatorTool", pfSimple, FCreator);
  ReplaceProperty(NsXMP, "xmp", "CreateDate", pfSimple, FCreationDate);
  ReplaceProperty(NsXMP, "xmp", "ModifyDate", pfSimple, FModDate);
  ReplaceProperty(NsPDF, "pdf", "Keywords", pfSimple, FKeywords);
  ReplaceProperty(NsPDF, "pdf", "Producer", pfSimple, FProducer);
}

void TVelmoraPDFLibraryXMP::LoadFromString(const std::string& Source) {
  if (FError || Source.empty()) {
    return;
  }
  // Invalid UTF-8 becomes U+FFFD, as the wide text the packet is read from.
  if (!FXMLDoc->LoadXML(WideToUTF8(UTF8ToWide(Source)))) {
    return;
  }
  try {
    const TXmlNode root = FXMLDoc->Root();
    if (root.Is(NsMeta, "xmpmeta")) {
      FXMPNode = root;
    } else if (root.Is(NsRDF, "RDF")) {
      FXMPNode = FXMLDoc->WrapRoot(NsMeta, "x", "xmpmeta");
    } else {
      BuildSkeleton();
      return;
    }
    // The load replaced the tree, so the RDF node is looked up again, or created when the packet
    // has none.
    FRDFNode = FXMPNode.FindChild(NsRDF, "RDF");
    if (FRDFNode.IsNull()) {
      FRDFNode = FXMPNode.AppendElement(NsRDF, "rdf", "RDF");
    }
    const TStep description{NsRDF, "Description"};
    const TStep creator{NsDC, "creator"};
    const TStep item{NsRDF, "li"};
    ItemValue(FRDFNode, {description, creator, TStep{NsRDF, "Bag"}, item}, FAuthor);
    // Seq is read after Bag, so its first item wins when a packet holds both; with neither,
    // FAuthor stays as it was.
    ItemValue(FRDFNode, {description, creator, TStep{NsRDF, "Seq"}, item}, FAuthor);
    ItemValue(FRDFNode, {description, TStep{NsDC, "subject"}, TStep{NsRDF, "Bag"}, item}, FDCSubject);
  } catch (...) {
  }
}

std::string TVelmoraPDFLibraryXMP::SaveToString() const {
  if (FError) {
    return std::string();
  }
  // Saving needs the SAX reader and writer classes besides the DOM class checked at construction;
  // without them the result is empty, though Failed() stays false.
  if (!AnyRegistered({u"MSXML2.SAXXMLReader.6.0", u"MSXML2.SAXXMLReader.3.0", u"MSXML2.SAXXMLReader"}) ||
      !AnyRegistered({u"MSXML2.MXXMLWriter.6.0", u"MSXML2.MXXMLWriter.3.0", u"MSXML2.MXXMLWriter"})) {
    return std::string();
  }
  std::string text = FXMLDoc->SaveXML();
  if (text.rfind("<?xml", 0) == 0) {
    // Everything before the first xpacket instruction goes, since the packet must begin with it;
    // text with an XML declaration but no such instruction becomes empty.
    const std::size_t packet = text.find("<?xpacket");
    text.erase(0, packet == std::string::npos ? text.size() : packet);
  }
  const std::size_t end = text.rfind("<?xpacket end=");
  if (end != std::string::npos && end > 0) {
    // The 1023 spaces and a newline add 1024 bytes of padding before the closing instruction, room
    // for a later edit in place.
    text.insert(end, std::string(1023, ' ') + "\n");
  }
  return text;
}

TXmlNode TVelmoraPDFLibraryXMP::DescriptionFor(const char* NamespaceURI, const char* Prefix) {
  TXmlNode found;
  for (const TXmlNode& child : FRDFNode.ChildElements()) {
    if (child.Is(NsRDF, "Description") && child.DeclaresNamespace(NamespaceURI)) {
      // The loop runs on after a match, so the last rdf:Description declaring the namespace is
      // used.
      found = child;
    }
  }
  if (found.IsNull()) {
    found = FRDFNode.AppendElement(NsRDF, "rdf", "Description");
    found.DeclareNamespace(Prefix, NamespaceURI);
  }
  return found;
}

void TVelmoraPDFLibraryXMP::RemoveProperty(const char* NamespaceURI, const char* LocalName) {
  for (const TXmlNode& description : FRDFNode.ChildElements()) {
    if (!description.Is(NsRDF, "Description")) {
      continue;
    }
    // RDF lets a simple property be written as an attribute of rdf:Description, so both that form
    // and the child elements are removed. The copy of the node is needed because the loop variable
    // is const.
    TXmlNode(description).RemoveAttribute(NamespaceURI, LocalName);
    for (TXmlNode child : description.ChildElements()) {
      if (child.Is(NamespaceURI, LocalName)) {
        child.Remove();
      }
    }
  }
}

void TVelmoraPDFLibraryXMP::ReplaceProperty(const char* NamespaceURI, const char* Prefix,
                                            const char* LocalName, TPropertyForm Form,
                                            const std::u16string& Value) {
  // Removal covers all rdf:Description elements, including those DescriptionFor would not pick, so
  // no older value remains beside the new one.
  RemoveProperty(NamespaceURI, LocalName);
  // An empty value removes a bag property altogether; the other forms still get an element with
  // empty text.
  if (Form == pfBag && Value.empty()) {
    return;
  }
  TXmlNode description = DescriptionFor(NamespaceURI, Prefix);
  TXmlNode element = description.AppendElement(NamespaceURI, Prefix, LocalName);
  const std::string text = WideToUTF8(Value);
  if (Form == pfSimple) {
    element.SetText(text);
    return;
  }
  const char* container = Form == pfAlt ? "Alt" : Form == pfSeq ? "Seq" : "Bag";
  TXmlNode item = element.AppendElement(NsRDF, "rdf", container).AppendElement(NsRDF, "rdf", "li");
  if (Form == pfAlt) {
    // Items of an rdf:Alt are told apart by language, and x-default marks the one to use when no
    // language is asked for.
    item.SetAttribute(XmlNamespaceURI, "lang", "x-default");
  }
  item.SetText(text);
}

void TVelmoraPDFLibraryXMP::SetTitle(const std::u16string& Value) {
  if (!FError && Value != FTitle) {
    FTitle = Value;
    ReplaceProperty(NsDC, "dc", "title", pfAlt, Value);
  }
}

void TVelmoraPDFLibraryXMP::SetAuthor(const std::u16string& Value) {
  if (!FError && Value != FAuthor) {
    FAuthor = Value;
    ReplaceProperty(NsDC, "dc", "creator", pfSeq, Value);
  }
}

void TVelmoraPDFLibraryXMP::SetSubject(const std::u16string& Value) {
  if (!FError && Value != FSubject) {
    FSubject = Value;
    ReplaceProperty(NsDC, "dc", "description", pfAlt, Value);
  }
}

void TVelmoraPDFLibraryXMP::SetKeywords(const std::u16string& Value) {
  if (!FError && Value != FKeywords) {
    FKeywords = Value;
    ReplaceProperty(NsPDF, "pdf", "Keywords", pfSimple, Value);
  }
}

void TVelmoraPDFLibraryXMP::SetCreator(const std::u16string& Value) {
  if (!FError && Value != FCreator) {
    FCreator = Value;
    ReplaceProperty(NsXMP, "xmp", "CreatorTool", pfSimple, Value);
  }
}

void TVelmoraPDFLibraryXMP::SetProducer(const std::u16string& Value) {
  if (!FError && Value != FProducer) {
    FProducer = Value;
    ReplaceProperty(NsPDF, "pdf", "Producer", pfSimple, Value);
  }
}

void TVelmoraPDFLibraryXMP::SetCreationDate(const std::u16string& Value) {
  // Conversion comes before the comparison, so a PDF date and its XMP spelling count as the same
  // value and cause no rewrite.
  const std::u16string date = XMPDate(Value);
  if (!FError && date != FCreationDate) {
    FCreationDate = date;
    ReplaceProperty(NsXMP, "xmp", "CreateDate", pfSimple, date);
  }
}

void TVelmoraPDFLibraryXMP::SetModDate(const std::u16string& Value) {
  const std::u16string date = XMPDate(Value);
  if (!FError && date != FModDate) {
    FModDate = date;
    ReplaceProperty(NsXMP, "xmp", "ModifyDate", pfSimple, date);
  }
}

void TVelmoraPDFLibraryXMP::SetPDFAID(const std::u16string& Value) {
  if (!FError && Value != FPDFAID) {
    FPDFAID = Value;
    // The first character is the part and the second the conformance: "1B" gives 1 and B, while
    // "2" gives 2 and an empty conformance element.
    ReplaceProperty(NsPDFAID, "pdfaid", "part", pfSimple, Value.substr(0, 1));
    ReplaceProperty(NsPDFAID, "pdfaid", "conformance", pfSimple, Value.size() > 1 ? Value.substr(1, 1) : u"");
  }
}

void TVelmoraPDFLibraryXMP::SetDCSubject(const std::u16string& Value) {
  if (!FError && Value != FDCSubject) {
    FDCSubject = Value;
    // The whole value becomes a single rdf:li; it is not split at separators.
    ReplaceProperty(NsDC, "dc", "subject", pfBag, Value);
  }
}

// Each part is appended only after its check, so a bad part ends the result at the last good one.
// D:20240315093045+05'30' becomes 2024-03-15T09:30:45+05:30, and D:20241399 stops at 2024 because
// month 13 fails.
std::u16string TVelmoraPDFLibraryXMP::XMPDate(const std::u16string& Value) {
  if (Value.rfind(u"D:", 0) != 0) {
    return Value;
  }
  const std::u16string s = Value.substr(2);
  std::u16string result;
  if (!IsDigits(s, 0, 4)) {
    return result;
  }
  result = s.substr(0, 4);
  if (!TwoDigits(s, 4, 1, 12)) {
    return result;
  }
  result += u"-" + s.substr(4, 2);
  if (!TwoDigits(s, 6, 1, 31)) {
    return result;
  }
  result += u"-" + s.substr(6, 2);
  if (!TwoDigits(s, 8, 0, 23) || !TwoDigits(s, 10, 0, 59)) {
    return result;
  }
  result += u"T" + s.substr(8, 2) + u":" + s.substr(10, 2);
  // Offset 12 is where the zone starts when there are no seconds; valid seconds move it to 14.
  std::size_t zone = 12;
  if (TwoDigits(s, 12, 0, 59)) {
    result += u":" + s.substr(12, 2);
    zone = 14;
  }
  if (zone < s.size() && s[zone] == u'Z') {
    result += u"Z";
  } else if (zone < s.size() && (s[zone] == u'+' || s[zone] == u'-') && TwoDigits(s, zone + 1, 0, 23)) {
    std::size_t minutes = zone + 3;
    // The apostrophe between zone hours and minutes is optional, and missing or invalid minutes
    // become 00, so +02 gives +02:00.
    if (minutes < s.size() && s[minutes] == u'\'') {
      ++minutes;
    }
    result += s.substr(zone, 3) + u":" + (TwoDigits(s, minutes, 0, 59) ? s.substr(minutes, 2) : u"00");
  }
  return result;
}
