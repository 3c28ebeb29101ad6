/*
 * Loads and builds small XML documents and checks the tree through TXmlNode handles, then often
 * saves the document and parses the result again, so that reading and writing vouch for each
 * other. Names are compared by namespace URI and local name, with prefixes checked just where
 * their choice matters. Several loads feed hostile or odd input: broken text, outside entities,
 * nested entity expansion.
 */
#include "platform/TXmlDocument.h"

#include <gtest/gtest.h>

namespace {

const char* const NsA = "urn:a";

TEST(TXmlDocumentTest, TextThatDoesNotParseChangesNothing) {
  TXmlDocument doc;
  ASSERT_TRUE(doc.LoadXML("<a:r xmlns:a=\"urn:a\"/>"));
  // An unclosed root, no text at all and two roots each fail. The root of the first load has to
  // survive all three.
  EXPECT_FALSE(doc.LoadXML("<a:r xmlns:a=\"urn:a\">"));
  EXPECT_FALSE(doc.LoadXML(""));
  EXPECT_FALSE(doc.LoadXML("<a/><b/>"));
  EXPECT_TRUE(doc.Root().Is(NsA, "r"));
}

TEST(TXmlDocumentTest, EncodingDeclarationIsNotConsulted) {
  TXmlDocument doc;
  // The bytes are UTF-8 whatever the declaration says.
  ASSERT_TRUE(doc.LoadXML("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\xA9</r>"));
  // Read as ISO-8859-1, the bytes C3 A9 would come back as four bytes of UTF-8, so equality shows
  // that no conversion took place.
  EXPECT_EQ(doc.Root().Text(), "\xC3\xA9");
}

TEST(TXmlDocumentTest, EntitiesAreNotSubstitutedAndOutsideSubsetsNotRead) {
  TXmlDocument doc;
  // An outside entity naming a local file: the file's text never appears.
  ASSERT_TRUE(doc.LoadXML("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>"));
  // The unexpanded reference adds nothing to Text, so an element holding just &e; reads as empty.
  EXPECT_EQ(doc.Root().Text(), "");
  EXPECT_EQ(doc.SaveXML().find(" x"), std::string::npos);
  // An outside DTD is not loaded, not even from the network.
  EXPECT_TRUE(doc.LoadXML("<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/none.dtd\"><r a=\"1\"/>"));
  // Leaving the DTD out is no parse error: the root and its attribute are still read.
  EXPECT_EQ(doc.Root().Attribute("", "a"), "1");
}

TEST(TXmlDocumentTest, NestedEntityExpansionIsRefusedOrKeptAsReferences) {
  // e0 holds 16 characters and each later entity names the one before it ten times. Fully
  // expanded, e12 would be 16 * 10^12 characters, from less than a kilobyte of input.
  std::string text = "<!DOCTYPE r [<!ENTITY e0 \"xxxxxxxxxxxxxxxx\">";
  for (int i = 1; i <= 12; ++i) {
    text += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) {
      text += "&e" + std::to_string(i - 1) + ";";
    }
    text += "\">";
  }
  text += "]><r a=\"&e12;\">&e12;</r>";
  TXmlDocument doc;
  // Refusing the text passes as well. If it loads, the limits hold for text, attribute and output,
  // since each could expand the entity on its own.
  if (doc.LoadXML(text)) {
    EXPECT_LT(doc.Root().Text().size(), 1000u);
    EXPECT_LT(doc.Root().Attribute("", "a").size(), 1000u);
    EXPECT_LT(doc.SaveXML().size(), 100000u);
  }
}

TEST(TXmlDocumentTest, ElementsReuseAPrefixInScopeOrDeclareTheirOwn) {
  TXmlDocument doc;
  ASSERT_TRUE(doc.LoadXML("<p:r xmlns:p=\"urn:a\"/>"));
  TXmlNode root = doc.Root();
  // urn:a is already bound to p on the root, so the suggested prefix q is not used.
  TXmlNode same = root.AppendElement(NsA, "q", "c");
  EXPECT_EQ(same.QualifiedName(), "p:c");
  // Nothing in scope binds urn:b, so the new element carries the declaration itself and the root
  // stays as it was.
  TXmlNode other = root.AppendElement("urn:b", "b", "d");
  EXPECT_EQ(other.QualifiedName(), "b:d");
  EXPECT_TRUE(other.DeclaresNamespace("urn:b"));
  EXPECT_FALSE(root.DeclaresNamespace("urn:b"));
  // A prefix already bound on the element to another URI gets a number.
  root.DeclareNamespace("p", "urn:c");
  EXPECT_TRUE(root.DeclaresNamespace("urn:c"));
  EXPECT_TRUE(root.AppendElement("urn:c", "p", "e").Is("urn:c", "e"));
  // Parsing the output again shows that the declarations written are enough to resolve each
  // child's name.
  TXmlDocument again;
  ASSERT_TRUE(again.LoadXML(doc.SaveXML()));
  EXPECT_EQ(again.Root().ChildElements().size(), 3u);
  EXPECT_TRUE(again.Root().ChildElements()[2].Is("urn:c", "e"));
}

TEST(TXmlDocumentTest, AttributesByNamespaceAndLocalName) {
  TXmlDocument doc;
  // Two prefixes share one URI, and x occurs both in urn:a and in no namespace, so a lookup by
  // prefix or by local name alone would fail here.
  ASSERT_TRUE(doc.LoadXML("<r xmlns:a=\"urn:a\" xmlns:b=\"urn:a\" a:x=\"1\" b:y=\"2\" x=\"3\"/>"));
  TXmlNode root = doc.Root();
  EXPECT_EQ(root.Attribute(NsA, "x"), "1");
  EXPECT_EQ(root.Attribute(NsA, "y"), "2");
  EXPECT_EQ(root.Attribute("", "x"), "3");
  EXPECT_TRUE(root.RemoveAttribute(NsA, "x"));
  EXPECT_FALSE(root.HasAttribute(NsA, "x"));
  EXPECT_TRUE(root.HasAttribute("", "x"));
  // The xml prefix is bound by the XML standard itself and needs no declaration in the document.
  root.SetAttribute(XmlNamespaceURI, "lang", "x-default");
  EXPECT_NE(doc.SaveXML().find("xml:lang=\"x-default\""), std::string::npos);
}

TEST(TXmlDocumentTest, TextIsEscapedOnOutputAndReadBackWhole) {
  TXmlDocument doc;
  TXmlNode root = doc.AppendRootElement(NsA, "a", "r");
  // A bare "<" or "&" would break the markup, and "]]>" may not stand unescaped in element
  // content.
  root.SetText("1 < 2 & \"3\" ]]>");
  TXmlDocument again;
  ASSERT_TRUE(again.LoadXML(doc.SaveXML()));
  EXPECT_EQ(again.Root().Text(), "1 < 2 & \"3\" ]]>");
  root.SetText("");
  EXPECT_EQ(root.Text(), "");
}

TEST(TXmlDocumentTest, DocumentLevelNodesKeepTheirOrderWithoutDeclaration) {
  TXmlDocument doc;
  EXPECT_EQ(doc.SaveXML(), "");
  doc.AppendProcessingInstruction("xpacket", "begin=\"\"");
  doc.AppendRootElement(NsA, "a", "r");
  doc.AppendProcessingInstruction("xpacket", "end=\"w\"");
  const std::string text = doc.SaveXML();
  // rfind from position 0 can match only at the very start, which makes this a test for a prefix.
  EXPECT_EQ(text.rfind("<?xpacket begin", 0), 0u);
  EXPECT_LT(text.find("<a:r"), text.find("<?xpacket end"));
  EXPECT_EQ(text.find("<?xml"), std::string::npos);
}

TEST(TXmlDocumentTest, WrapRootPutsTheOldRootInside) {
  TXmlDocument doc;
  ASSERT_TRUE(doc.LoadXML("<?pi x?><b:r xmlns:b=\"urn:b\"><b:c/></b:r>"));
  const TXmlNode wrapper = doc.WrapRoot(NsA, "a", "w");
  EXPECT_TRUE(doc.Root().Is(NsA, "w"));
  ASSERT_EQ(wrapper.ChildElements().size(), 1u);
  // Finding both old elements by urn:b shows that the moved root kept its namespace binding.
  EXPECT_TRUE(wrapper.FindChild("urn:b", "r").FindChild("urn:b", "c"));
}

TEST(TXmlDocumentTest, RemoveFreesTheSubtree) {
  TXmlDocument doc;
  ASSERT_TRUE(doc.LoadXML("<r><a><b/></a><c/></r>"));
  TXmlNode a = doc.Root().FindChild("", "a");
  // Remove also clears the handle it is called on, so a reads as null afterwards.
  a.Remove();
  EXPECT_TRUE(a.IsNull());
  ASSERT_EQ(doc.Root().ChildElements().size(), 1u);
  EXPECT_EQ(doc.Root().ChildElements()[0].LocalName(), "c");
}

}  // namespace
