#pragma once

#include "platform/TXmlNode.h"

#include <string>

struct _xmlDoc;

// An XML document tree over libxml2. Parsing never reaches the network, loads
// no DTD and substitutes no entities: the texts it reads come from files.
class TXmlDocument {
public:
  // An empty document (no nodes).
  TXmlDocument();
  ~TXmlDocument();
  TXmlDocument(const TXmlDocument&) = delete;
  TXmlDocument& operator=(const TXmlDocument&) = delete;

  // Parses Utf8 (its encoding declaration is not consulted) and, when it is
  // well-formed, replaces the document by it; otherwise nothing changes.
  bool LoadXML(const std::string& Utf8);
  // Removes every node.
  void Clear();

  // The document as UTF-8 text without an XML declaration, indented; empty
  // for a document without nodes.
  std::string SaveXML() const;

  // The root element, null when there is none.
  TXmlNode Root() const;
  // Nodes at document level: processing instructions and the root element,
  // appended after what is there.
  void AppendProcessingInstruction(const std::string& Target, const std::string& Data);
  TXmlNode AppendRootElement(const std::string& NamespaceURI, const std::string& Prefix,
                             const std::string& LocalName);
  // Puts a new element in the root's place and the old root inside it.
  TXmlNode WrapRoot(const std::string& NamespaceURI, const std::string& Prefix,
                    const std::string& LocalName);

private:
  _xmlDoc* FDoc = nullptr;
};
