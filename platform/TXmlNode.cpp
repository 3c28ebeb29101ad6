/*
 * Reads and edits libxml2 nodes through a borrowed pointer: queries walk the linked lists of
 * children, attributes and namespace declarations, and edits change the shared tree in place.
 * Queries on a null or unsuitable node give empty or false results, while AppendElement throws on
 * anything but an element. Names match by namespace URI and local name, not by prefix; for
 * writing, NamespaceFor and DeclareFresh find or make the prefix. Handles do not track lifetime,
 * so one is valid only while its node exists.
 */
#include "platform/TXmlNode.h"

#include "platform/EEngineError.h"
#include "platform/TLibXml2.h"


#include <cstring>

// The extern declaration in the header gives this constant external linkage; without it a const
// would stay local to this source.
const char* const XmlNamespaceURI = "http://www.w3.org/XML/1998/namespace";

namespace {

const xmlChar* X(const std::string& S) { return reinterpret_cast<const xmlChar*>(S.c_str()); }

std::string Str(const xmlChar* S) { return S == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(S)); }

// A null libxml2 string equals the empty string, so an absent name or URI matches "".
bool SameText(const xmlChar* A, const std::string& B) {
  return A != nullptr ? B == reinterpret_cast<const char*>(A) : B.empty();
}

// The namespace of an attribute or element: "" without one.
bool InNamespace(const xmlNs* Ns, const std::string& NamespaceURI) {
  return Ns == nullptr ? NamespaceURI.empty() : SameText(Ns->href, NamespaceURI);
}

// Turns libxml2's null result into an exception and otherwise passes the pointer through, so a
// call can be wrapped in place.
template <typename T>
T* Check(T* Made) {
  if (Made == nullptr) {
    throw EEngineError("XML node could not be made");
  }
  return Made;
}

// Declares the URI on Node under Prefix, or under Prefix and a number when
// Node already declares Prefix for another URI.
xmlNs* DeclareFresh(xmlNode* Node, const std::string& NamespaceURI, const std::string& Prefix) {
  if (xmlNs* made = TLibXml2::Get().xmlNewNs(Node, X(NamespaceURI), Prefix.empty() ? nullptr : X(Prefix))) {
    return made;
  }
  // xmlNewNs gives null when the node already declares the prefix. With "a" taken, a1, a2 and so
  // on up to a1000 are tried; an empty prefix goes on with ns1.
  const std::string stem = Prefix.empty() ? std::string("ns") : Prefix;
  for (int i = 1; i <= 1000; ++i) {
    if (xmlNs* made = TLibXml2::Get().xmlNewNs(Node, X(NamespaceURI), X(stem + std::to_string(i)))) {
      return made;
    }
  }
  throw EEngineError("XML namespace could not be declared");
}

// A namespace in scope at Node for the URI, or one declared on Node itself.
xmlNs* NamespaceFor(xmlNode* Node, const std::string& NamespaceURI, const std::string& Prefix) {
  if (NamespaceURI.empty()) {
    return nullptr;
  }
  // The search starts at Node and climbs through its ancestors, so the prefix found may differ
  // from the one asked for.
  if (xmlNs* found = TLibXml2::Get().xmlSearchNsByHref(Node->doc, Node, X(NamespaceURI))) {
    return found;
  }
  return DeclareFresh(Node, NamespaceURI, Prefix);
}

}  // namespace

bool TXmlNode::IsElement() const { return FNode != nullptr && FNode->type == XML_ELEMENT_NODE; }

bool TXmlNode::Is(const std::string& NamespaceURI, const std::string& LocalName) const {
  return IsElement() && SameText(FNode->name, LocalName) && InNamespace(FNode->ns, NamespaceURI);
}

std::string TXmlNode::LocalName() const { return FNode == nullptr ? std::string() : Str(FNode->name); }

std::string TXmlNode::NamespaceURI() const {
  return FNode == nullptr || FNode->ns == nullptr ? std::string() : Str(FNode->ns->href);
}

std::string TXmlNode::QualifiedName() const {
  if (FNode == nullptr) {
    return std::string();
  }
  if (FNode->ns != nullptr && FNode->ns->prefix != nullptr) {
    return Str(FNode->ns->prefix) + ":" + Str(FNode->name);
  }
  return Str(FNode->name);
}

TXmlNode TXmlNode::Parent() const {
  // The root element's parent is the document node; reporting it as none makes an upward walk end
  // at the root.
  if (FNode == nullptr || FNode->parent == nullptr || FNode->parent->type == XML_DOCUMENT_NODE) {
    return TXmlNode();
  }
  return TXmlNode(FNode->parent);
}

// Children of every type count, text and comments included, so check IsElement or use
// ChildElements when only elements are wanted.
TXmlNode TXmlNode::FirstChild() const { return TXmlNode(FNode == nullptr ? nullptr : FNode->children); }

TXmlNode TXmlNode::NextSibling() const { return TXmlNode(FNode == nullptr ? nullptr : FNode->next); }

std::vector<TXmlNode> TXmlNode::ChildElements() const {
  std::vector<TXmlNode> result;
  if (IsElement()) {
    for (xmlNode* child = FNode->children; child != nullptr; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) {
        result.emplace_back(child);
      }
    }
  }
  return result;
}

TXmlNode TXmlNode::FindChild(const std::string& NamespaceURI, const std::string& LocalName) const {
  if (IsElement()) {
    for (xmlNode* child = FNode->children; child != nullptr; child = child->next) {
      // Is also tests the node type, so text and comments between the elements are passed over.
      if (TXmlNode(child).Is(NamespaceURI, LocalName)) {
        return TXmlNode(child);
      }
    }
  }
  return TXmlNode();
}

std::string TXmlNode::Value() const {
  if (FNode == nullptr) {
    return std::string();
  }
  switch (FNode->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return Str(FNode->content);
    default:
      return std::string();
  }
}

std::string TXmlNode::Text() const {
  if (!IsElement()) {
    return Value();
  }
  std::string result;
  for (const xmlNode* child = FNode->children; child != nullptr; child = child->next) {
    // Direct children only: an element holding "x", a child element with "y", then "z" gives "xz".
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      result += Str(child->content);
    }
  }
  return result;
}

void TXmlNode::SetText(const std::string& Value) {
  if (!IsElement()) {
    return;
  }
  // Unlinking moves the next child to the front, so the loop ends when none is left. Handles to
  // the old children or anything below them dangle afterwards.
  while (FNode->children != nullptr) {
    xmlNode* child = FNode->children;
    // Must come before the free, which does not take the node out of its parent's list.
    TLibXml2::Get().xmlUnlinkNode(child);
    TLibXml2::Get().xmlFreeNode(child);
  }
  // xmlNewDocTextLen keeps the text as it is: no entity references are read into it.
  xmlNode* text = Check(TLibXml2::Get().xmlNewDocTextLen(FNode->doc, X(Value), static_cast<int>(Value.size())));
  TLibXml2::Get().xmlAddChild(FNode, text);
}

bool TXmlNode::DeclaresNamespace(const std::string& NamespaceURI) const {
  if (!IsElement()) {
    return false;
  }
  // nsDef lists the element's own declarations, so one inherited from an ancestor does not count.
  for (const xmlNs* ns = FNode->nsDef; ns != nullptr; ns = ns->next) {
    if (SameText(ns->href, NamespaceURI)) {
      return true;
    }
  }
  return false;
}

void TXmlNode::DeclareNamespace(const std::string& Prefix, const std::string& NamespaceURI) {
  // A URI already declared here keeps its present prefix, and Prefix is then ignored.
  if (IsElement() && !DeclaresNamespace(NamespaceURI)) {
    DeclareFresh(FNode, NamespaceURI, Prefix);
  }
}

TXmlNode TXmlNode::AppendElement(const std::string& NamespaceURI, const std::string& Prefix,
                                 const std::string& LocalName) {
  if (!IsElement()) {
    throw EEngineError("XML element expected");
  }
  xmlNode* element = Check(TLibXml2::Get().xmlNewDocNode(FNode->doc, nullptr, X(LocalName), nullptr));
  // Attached before the namespace is chosen: a detached element has no ancestors to search, so it
  // would declare its own copy of a namespace already in scope.
  TLibXml2::Get().xmlAddChild(FNode, element);
  TLibXml2::Get().xmlSetNs(element, NamespaceFor(element, NamespaceURI, Prefix));
  return TXmlNode(element);
}

void TXmlNode::AppendChild(TXmlNode Child) {
  if (!IsElement() || Child.IsNull()) {
    return;
  }
  TLibXml2::Get().xmlUnlinkNode(Child.FNode);
  // libxml2 merges a text node into a last child that is also text and frees it, so do not use the
  // handle of a moved text node afterwards.
  TLibXml2::Get().xmlAddChild(FNode, Child.FNode);
}

void TXmlNode::SetAttribute(const std::string& NamespaceURI, const std::string& LocalName,
                            const std::string& Value) {
  if (!IsElement()) {
    return;
  }
  // xmlNewNsProp adds without looking for an existing attribute, so removing first keeps the name
  // unique. A changed attribute thereby moves to the end of the list.
  RemoveAttribute(NamespaceURI, LocalName);
  xmlNs* ns = nullptr;
  // The xml prefix is bound by the XML standard and is looked up by name instead of being
  // declared.
  if (NamespaceURI == XmlNamespaceURI) {
    ns = Check(TLibXml2::Get().xmlSearchNs(FNode->doc, FNode, reinterpret_cast<const xmlChar*>("xml")));
  } else {
    ns = NamespaceFor(FNode, NamespaceURI, "ns");
  }
  Check(TLibXml2::Get().xmlNewNsProp(FNode, ns, X(LocalName), X(Value)));
}

// Tells a missing attribute from an empty one; Attribute returns "" for both.
bool TXmlNode::HasAttribute(const std::string& NamespaceURI, const std::string& LocalName) const {
  if (!IsElement()) {
    return false;
  }
  for (const xmlAttr* attr = FNode->properties; attr != nullptr; attr = attr->next) {
    if (SameText(attr->name, LocalName) && InNamespace(attr->ns, NamespaceURI)) {
      return true;
    }
  }
  return false;
}

std::string TXmlNode::Attribute(const std::string& NamespaceURI, const std::string& LocalName) const {
  if (!IsElement()) {
    return std::string();
  }
  for (xmlAttr* attr = FNode->properties; attr != nullptr; attr = attr->next) {
    if (SameText(attr->name, LocalName) && InNamespace(attr->ns, NamespaceURI)) {
      // Text parts only: an entity reference is not expanded.
      std::string result;
      for (const xmlNode* part = attr->children; part != nullptr; part = part->next) {
        if (part->type == XML_TEXT_NODE) {
          result += Str(part->content);
        }
      }
      return result;
    }
  }
  return std::string();
}

bool TXmlNode::RemoveAttribute(const std::string& NamespaceURI, const std::string& LocalName) {
  if (!IsElement()) {
    return false;
  }
  bool removed = false;
  xmlAttr* attr = FNode->properties;
  while (attr != nullptr) {
    // Fetched first, because xmlRemoveProp frees attr along with its link.
    xmlAttr* next = attr->next;
    if (SameText(attr->name, LocalName) && InNamespace(attr->ns, NamespaceURI)) {
      TLibXml2::Get().xmlRemoveProp(attr);
      removed = true;
    }
    attr = next;
  }
  return removed;
}

void TXmlNode::Remove() {
  if (FNode == nullptr) {
    return;
  }
  TLibXml2::Get().xmlUnlinkNode(FNode);
  TLibXml2::Get().xmlFreeNode(FNode);
  // Clears this handle only; copies of it and handles to nodes below it dangle.
  FNode = nullptr;
}
