#pragma once

#include <string>
#include <vector>

struct _xmlNode;

// A node of a TXmlDocument, borrowed: the document owns it. A null node stands
// for "none" and answers empty texts and null nodes. Names and texts are UTF-8.
class TXmlNode {
public:
  TXmlNode() = default;
  explicit TXmlNode(_xmlNode* Node) : FNode(Node) {}

  bool IsNull() const { return FNode == nullptr; }
  explicit operator bool() const { return FNode != nullptr; }
  bool operator==(const TXmlNode& Other) const { return FNode == Other.FNode; }
  _xmlNode* Raw() const { return FNode; }

  bool IsElement() const;
  // An element of that namespace and local name, whatever its prefix.
  bool Is(const std::string& NamespaceURI, const std::string& LocalName) const;
  std::string LocalName() const;
  std::string NamespaceURI() const;
  // Prefix, ":" and local name; the local name alone without a prefix.
  std::string QualifiedName() const;

  TXmlNode Parent() const;
  TXmlNode FirstChild() const;
  TXmlNode NextSibling() const;
  std::vector<TXmlNode> ChildElements() const;
  // The first child element of that namespace and local name.
  TXmlNode FindChild(const std::string& NamespaceURI, const std::string& LocalName) const;

  // The text of a text, CDATA, comment or processing-instruction node; empty
  // for elements.
  std::string Value() const;
  // The text and CDATA children of an element joined (entity references are
  // not expanded); Value for other nodes.
  std::string Text() const;
  // Replaces the node's children by one text node (an empty one for "").
  void SetText(const std::string& Value);

  // True when the element declares a prefix (or the default namespace) for the URI.
  bool DeclaresNamespace(const std::string& NamespaceURI) const;
  void DeclareNamespace(const std::string& Prefix, const std::string& NamespaceURI);

  // A new last child element in the namespace: a prefix in scope for it is
  // reused, else Prefix is declared on the new element.
  TXmlNode AppendElement(const std::string& NamespaceURI, const std::string& Prefix,
                         const std::string& LocalName);
  // Moves Child (detached from wherever it was) to the end of this node's children.
  void AppendChild(TXmlNode Child);

  // Attributes in a namespace ("" for none); xml:lang is in the XML namespace.
  void SetAttribute(const std::string& NamespaceURI, const std::string& LocalName, const std::string& Value);
  bool HasAttribute(const std::string& NamespaceURI, const std::string& LocalName) const;
  std::string Attribute(const std::string& NamespaceURI, const std::string& LocalName) const;
  // Removes every attribute of that namespace and local name; true when one was.
  bool RemoveAttribute(const std::string& NamespaceURI, const std::string& LocalName);

  // Detaches the node from the tree and frees it with everything below it.
  void Remove();

private:
  _xmlNode* FNode = nullptr;
};

// The namespace of the xml: prefix.
extern const char* const XmlNamespaceURI;
