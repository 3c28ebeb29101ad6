#pragma once

#include "platform/TXmlNode.h"

#include <memory>
#include <string>

class TXmlDocument;

// A document's XMP metadata packet, kept as an XML tree in step with the
// document's information entries. A new object holds the skeleton packet;
// when no XML engine is at hand it stays failed and every operation does
// nothing.
class TVelmoraPDFLibraryXMP {
public:
  TVelmoraPDFLibraryXMP();
  ~TVelmoraPDFLibraryXMP();
  TVelmoraPDFLibraryXMP(const TVelmoraPDFLibraryXMP&) = delete;
  TVelmoraPDFLibraryXMP& operator=(const TVelmoraPDFLibraryXMP&) = delete;

  // Source is UTF-8. A packet rooted at x:xmpmeta replaces the tree; one
  // rooted at rdf:RDF is wrapped in a new x:xmpmeta; well-formed text with
  // neither gives the skeleton; text that does not parse changes nothing.
  void LoadFromString(const std::string& Source);
  // The packet as UTF-8 with its padding; empty when failed.
  std::string SaveToString() const;

  bool Failed() const { return FError; }

  const std::u16string& Title() const { return FTitle; }
  const std::u16string& Author() const { return FAuthor; }
  const std::u16string& Subject() const { return FSubject; }
  const std::u16string& Keywords() const { return FKeywords; }
  const std::u16string& Creator() const { return FCreator; }
  const std::u16string& Producer() const { return FProducer; }
  // The dates in their XMP form.
  const std::u16string& CreationDate() const { return FCreationDate; }
  const std::u16string& ModDate() const { return FModDate; }
  const std::u16string& PDFAID() const { return FPDFAID; }
  const std::u16string& DCSubject() const { return FDCSubject; }

  // Each setter changes its element only when the value differs from the last
  // one set.
  void SetTitle(const std::u16string& Value);
  void SetAuthor(const std::u16string& Value);
  void SetSubject(const std::u16string& Value);
  void SetKeywords(const std::u16string& Value);
  void SetCreator(const std::u16string& Value);
  void SetProducer(const std::u16string& Value);
  // PDF dates ("D:...") are written in the XMP date form.
  void SetCreationDate(const std::u16string& Value);
  void SetModDate(const std::u16string& Value);
  // Part and conformance, such as "1B".
  void SetPDFAID(const std::u16string& Value);
  // An empty value removes dc:subject.
  void SetDCSubject(const std::u16string& Value);

  // The XMP form of a PDF date: the longest valid run of its parts (YYYY,
  // -MM, -DD, Thh:mm, :ss, then the zone, which only follows a time). A
  // value not starting with "D:" is returned unchanged.
  static std::u16string XMPDate(const std::u16string& Value);

private:
  enum TPropertyForm { pfSimple, pfAlt, pfSeq, pfBag };

  void BuildSkeleton();
  TXmlNode DescriptionFor(const char* NamespaceURI, const char* Prefix);
  void RemoveProperty(const char* NamespaceURI, const char* LocalName);
  void ReplaceProperty(const char* NamespaceURI, const char* Prefix, const char* LocalName,
                       TPropertyForm Form, const std::u16string& Value);

  std::unique_ptr<TXmlDocument> FXMLDoc;
  bool FError = false;
  TXmlNode FXMPNode;
  TXmlNode FRDFNode;
  std::u16string FTitle;
  std::u16string FAuthor;
  std::u16string FSubject;
  std::u16string FKeywords;
  std::u16string FCreator;
  std::u16string FProducer;
  std::u16string FCreationDate;
  std::u16string FModDate;
  std::u16string FPDFAID;
  std::u16string FDCSubject;
};
