/*
 * Owns one libxml2 tree and swaps it as a whole: loading and clearing make the new tree first and
 * free the old one only when the new one exists. FDoc is therefore non-null once the constructor
 * has finished, and the methods use it without a check. Nodes handed out point into this tree, so
 * they dangle after a successful LoadXML, a Clear or the destructor.
 */
#include "platform/TXmlDocument.h"

#include "platform/EEngineError.h"
#include "platform/TLibXml2.h"


#include <climits>

namespace {

// The result points into S, so it must not outlive S or a change to it.
const xmlChar* X(const std::string& S) { return reinterpret_cast<const xmlChar*>(S.c_str()); }

xmlDoc* NewEmptyDocument() {
  xmlDoc* doc = TLibXml2::Get().xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (doc == nullptr) {
    throw EEngineError("XML document could not be made");
  }
  return doc;
}

}  // namespace

TXmlDocument::TXmlDocument() {
  // Sets up libxml2's global state; repeated calls do no harm, so each document may make one.
  TLibXml2::Get().xmlInitParser();
  FDoc = NewEmptyDocument();
}

TXmlDocument::~TXmlDocument() {
  if (FDoc != nullptr) TLibXml2::Get().xmlFreeDoc(FDoc);
}

bool TXmlDocument::LoadXML(const std::string& Utf8) {
  // The parser takes the length as an int, so a longer text is refused before the cast below could
  // change its value.
  if (Utf8.size() > static_cast<std::size_t>(INT_MAX)) {
    return false;
  }
  xmlParserCtxt* context = TLibXml2::Get().xmlNewParserCtxt();
  if (context == nullptr) {
    return false;
  }
  // No XML_PARSE_NOENT (entities stay references), no DTDLOAD/DTDATTR/DTDVALID
  // (no outside subset is read), NONET (no network), no HUGE (the parser's
  // limits on depth and text size hold).
  const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_NOCDATA;
  xmlDoc* parsed = TLibXml2::Get().xmlCtxtReadMemory(context, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, "UTF-8",
                                     options);
  // Read before the context is freed, because the flag lives in it. A tree alone does not prove
  // success.
  const bool wellFormed = parsed != nullptr && context->wellFormed != 0;
  TLibXml2::Get().xmlFreeParserCtxt(context);
  if (!wellFormed) {
    // A null tree is fine here: xmlFreeDoc ignores it.
    TLibXml2::Get().xmlFreeDoc(parsed);
    return false;
  }
  TLibXml2::Get().xmlFreeDoc(FDoc);
  FDoc = parsed;
  return true;
}

void TXmlDocument::Clear() {
  // Made before the old tree goes, so a throw here leaves the document as it was.
  xmlDoc* fresh = NewEmptyDocument();
  TLibXml2::Get().xmlFreeDoc(FDoc);
  FDoc = fresh;
}

std::string TXmlDocument::SaveXML() const {
  if (FDoc->children == nullptr) {
    return std::string();
  }
  xmlBuffer* buffer = TLibXml2::Get().xmlBufferCreate();
  if (buffer == nullptr) {
    throw EEngineError("XML text could not be made");
  }
  std::string result;
  if (xmlSaveCtxt* save = TLibXml2::Get().xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL)) {
    TLibXml2::Get().xmlSaveDoc(save, FDoc);
    // Closing flushes what the save context still holds, so the buffer may be read only after
    // this.
    TLibXml2::Get().xmlSaveClose(save);
    result.assign(reinterpret_cast<const char*>(TLibXml2::Get().xmlBufferContent(buffer)),
                  static_cast<std::size_t>(TLibXml2::Get().xmlBufferLength(buffer)));
  }
  TLibXml2::Get().xmlBufferFree(buffer);
  return result;
}

TXmlNode TXmlDocument::Root() const { return TXmlNode(TLibXml2::Get().xmlDocGetRootElement(FDoc)); }

void TXmlDocument::AppendProcessingInstruction(const std::string& Target, const std::string& Data) {
  xmlNode* pi = TLibXml2::Get().xmlNewDocPI(FDoc, X(Target), X(Data));
  if (pi == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  // libxml2's document struct starts with the same fields as a node, which lets it act as the
  // parent here.
  TLibXml2::Get().xmlAddChild(reinterpret_cast<xmlNode*>(FDoc), pi);
}

TXmlNode TXmlDocument::AppendRootElement(const std::string& NamespaceURI, const std::string& Prefix,
                                         const std::string& LocalName) {
  if (!Root().IsNull()) {
    throw EEngineError("XML document has a root element");
  }
  xmlNode* element = TLibXml2::Get().xmlNewDocNode(FDoc, nullptr, X(LocalName), nullptr);
  if (element == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  TLibXml2::Get().xmlAddChild(reinterpret_cast<xmlNode*>(FDoc), element);
  if (!NamespaceURI.empty()) {
    // A null prefix declares the default namespace. The declaration must sit on the element
    // itself, as a root has no parent element to inherit from.
    TLibXml2::Get().xmlSetNs(element, TLibXml2::Get().xmlNewNs(element, X(NamespaceURI), Prefix.empty() ? nullptr : X(Prefix)));
  }
  return TXmlNode(element);
}

TXmlNode TXmlDocument::WrapRoot(const std::string& NamespaceURI, const std::string& Prefix,
                                const std::string& LocalName) {
  xmlNode* old = TLibXml2::Get().xmlDocGetRootElement(FDoc);
  xmlNode* element = TLibXml2::Get().xmlNewDocNode(FDoc, nullptr, X(LocalName), nullptr);
  if (element == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  if (old == nullptr) {
    TLibXml2::Get().xmlAddChild(reinterpret_cast<xmlNode*>(FDoc), element);
  } else {
    // The new element takes the old root's exact place, so instructions before and after it stay
    // where they are. This also detaches the old root, which can then become a child.
    TLibXml2::Get().xmlReplaceNode(old, element);
    TLibXml2::Get().xmlAddChild(element, old);
  }
  if (!NamespaceURI.empty()) {
    TLibXml2::Get().xmlSetNs(element, TLibXml2::Get().xmlNewNs(element, X(NamespaceURI), Prefix.empty() ? nullptr : X(Prefix)));
  }
  return TXmlNode(element);
}
