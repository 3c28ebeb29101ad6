#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

// libxml2, loaded when first needed rather than with the library: loading it
// and what it depends on costs more than most calls take.
#define LIBXML2_FUNCTIONS(X) \
  X(xmlAddChild) \
  X(xmlBufferContent) \
  X(xmlBufferCreate) \
  X(xmlBufferFree) \
  X(xmlBufferLength) \
  X(xmlCtxtReadMemory) \
  X(xmlDocGetRootElement) \
  X(xmlFreeDoc) \
  X(xmlFreeNode) \
  X(xmlFreeParserCtxt) \
  X(xmlInitParser) \
  X(xmlNewDoc) \
  X(xmlNewDocNode) \
  X(xmlNewDocPI) \
  X(xmlNewDocTextLen) \
  X(xmlNewNs) \
  X(xmlNewNsProp) \
  X(xmlNewParserCtxt) \
  X(xmlRemoveProp) \
  X(xmlReplaceNode) \
  X(xmlSaveClose) \
  X(xmlSaveDoc) \
  X(xmlSaveToBuffer) \
  X(xmlSearchNs) \
  X(xmlSearchNsByHref) \
  X(xmlSetNs) \
  X(xmlUnlinkNode)

class TLibXml2 {
public:
#define TLIBXML2_ENTRY(Name) decltype(&::Name) Name = nullptr;
  LIBXML2_FUNCTIONS(TLIBXML2_ENTRY)
#undef TLIBXML2_ENTRY

  // The loaded library, nullptr when the system has none.
  static const TLibXml2* Find();
  // As Find, but raises EEngineError when the system has none.
  static const TLibXml2& Get();
};
