#include "platform/TXmlDocument.h"

#include "platform/EEngineError.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <climits>

namespace {

const xmlChar* X(const std::string& S) { return reinterpret_cast<const xmlChar*>(S.c_str()); }

xmlDoc* NewEmptyDocument() {
  xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (doc == nullptr) {
    throw EEngineError("XML document could not be made");
  }
  return doc;
}

}  // namespace

TXmlDocument::TXmlDocument() {
  xmlInitParser();
  FDoc = NewEmptyDocument();
}

TXmlDocument::~TXmlDocument() { xmlFreeDoc(FDoc); }

bool TXmlDocument::LoadXML(const std::string& Utf8) {
  if (Utf8.size() > static_cast<std::size_t>(INT_MAX)) {
    return false;
  }
  xmlParserCtxt* context = xmlNewParserCtxt();
  if (context == nullptr) {
    return false;
  }
  // No XML_PARSE_NOENT (entities stay references), no DTDLOAD/DTDATTR/DTDVALID
  // (no outside subset is read), NONET (no network), no HUGE (the parser's
  // limits on depth and text size hold).
  const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_NOCDATA;
  xmlDoc* parsed = xmlCtxtReadMemory(context, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, "UTF-8",
                                     options);
  const bool wellFormed = parsed != nullptr && context->wellFormed != 0;
  xmlFreeParserCtxt(context);
  if (!wellFormed) {
    xmlFreeDoc(parsed);
    return false;
  }
  xmlFreeDoc(FDoc);
  FDoc = parsed;
  return true;
}

void TXmlDocument::Clear() {
  xmlDoc* fresh = NewEmptyDocument();
  xmlFreeDoc(FDoc);
  FDoc = fresh;
}

std::string TXmlDocument::SaveXML() const {
  if (FDoc->children == nullptr) {
    return std::string();
  }
  xmlBuffer* buffer = xmlBufferCreate();
  if (buffer == nullptr) {
    throw EEngineError("XML text could not be made");
  }
  std::string result;
  if (xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL)) {
    xmlSaveDoc(save, FDoc);
    xmlSaveClose(save);
    result.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                  static_cast<std::size_t>(xmlBufferLength(buffer)));
  }
  xmlBufferFree(buffer);
  return result;
}

TXmlNode TXmlDocument::Root() const { return TXmlNode(xmlDocGetRootElement(FDoc)); }

void TXmlDocument::AppendProcessingInstruction(const std::string& Target, const std::string& Data) {
  xmlNode* pi = xmlNewDocPI(FDoc, X(Target), X(Data));
  if (pi == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  xmlAddChild(reinterpret_cast<xmlNode*>(FDoc), pi);
}

TXmlNode TXmlDocument::AppendRootElement(const std::string& NamespaceURI, const std::string& Prefix,
                                         const std::string& LocalName) {
  if (!Root().IsNull()) {
    throw EEngineError("XML document has a root element");
  }
  xmlNode* element = xmlNewDocNode(FDoc, nullptr, X(LocalName), nullptr);
  if (element == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  xmlAddChild(reinterpret_cast<xmlNode*>(FDoc), element);
  if (!NamespaceURI.empty()) {
    xmlSetNs(element, xmlNewNs(element, X(NamespaceURI), Prefix.empty() ? nullptr : X(Prefix)));
  }
  return TXmlNode(element);
}

TXmlNode TXmlDocument::WrapRoot(const std::string& NamespaceURI, const std::string& Prefix,
                                const std::string& LocalName) {
  xmlNode* old = xmlDocGetRootElement(FDoc);
  xmlNode* element = xmlNewDocNode(FDoc, nullptr, X(LocalName), nullptr);
  if (element == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  if (old == nullptr) {
    xmlAddChild(reinterpret_cast<xmlNode*>(FDoc), element);
  } else {
    xmlReplaceNode(old, element);
    xmlAddChild(element, old);
  }
  if (!NamespaceURI.empty()) {
    xmlSetNs(element, xmlNewNs(element, X(NamespaceURI), Prefix.empty() ? nullptr : X(Prefix)));
  }
  return TXmlNode(element);
}
