#include "persistence_fixtures.h"
#include "temp_folder.h"

#include "foundation/documents/document_file.h"
#include "foundation/persistence/xml_document.h"
#include "foundation/persistence/xml_reader.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::TestDocument;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The result code of opening the text as a document.
int OpenCode(const std::string& text) {
    int code = -1;
    std::unique_ptr<TDAbstractReadable> object(
        ReadXmlDocument(TestDocument::kTag, text.data(), uint32_t(text.size()), &code));
    EXPECT_EQ(object != nullptr, code == kDocumentOk) << text;
    return code;
}

std::string Nested(int levels, const char* innermost) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<E>";
    text += innermost;
    for (int i = 0; i < levels; ++i)
        text += "</E>";
    return text;
}

TEST(XmlDocument, MalformedTextsAreDamaged) {
    const char* const cases[] = {
        "",
        " \r\n\t",
        "<TestDocument>",                        // unclosed element
        "<TestDocument><Title>x</TestDocument>", // unclosed child
        "<TestDocument></Title></TestDocument>", // mismatched end tag
        "<TestDocument></testdocument>",         // names compare exactly
        "<TestDocument><Title>x</Title",         // unclosed end tag
        "<TestDocument><Title",                  // unclosed start tag
        "<TestDocument a=1/>",                   // attribute without quotes
        "<TestDocument a=\"1/>",                 // unclosed value
        "<TestDocument a/>",                     // attribute without value
        "<TestDocument a=\"1\" a=\"2\"/>",       // attribute given twice
        "<TestDocument a=\"1\"b=\"2\"c=\"3\"d=\"4\"e=\"5\"f=\"6\"g=\"7\"h=\"8\"i=\"9\"a=\"0\"/>",
        "<TestDocument / >",                     // a blank inside "/>"
        "<1TestDocument/>",                      // a name begins with a letter
        "<TestDocument/>text",                   // text after the last element
        "<TestDocument/><",                      // a tag cut short
        "<TestDocument/></TestDocument>",        // end tag outside every element
        "<TestDocument></TestDocument a=\"1\">", // end tag with an attribute
        "<TestDocument></TestDocument/>",        // end tag closed as empty
        "</TestDocument/>",
        "<TestDocument><!-- note </TestDocument>", // unclosed comment
        "<TestDocument><![CDATA[x</TestDocument>", // unclosed CDATA section
        "<?xml version=\"1.0\"",                   // unclosed declaration
        "<TestDocument/><?xml version=\"1.0\"?>",  // declaration after the element
        "<!-- first --><?xml version=\"1.0\"?><TestDocument/>",
        "<TestDocument><?pi?></TestDocument>", // processing instruction inside
        "<?xml version=\"1.0\"?>\n<!-- no element -->",
    };
    for (const char* text : cases)
        EXPECT_EQ(OpenCode(text), kDocumentDamaged) << text;
    // UTF-16, and a text that ends at its first zero byte.
    EXPECT_EQ(OpenCode(std::string("\xFF\xFE<\0T\0/\0>\0", 10)), kDocumentDamaged);
    EXPECT_EQ(OpenCode(std::string("<TestDocument>\0</TestDocument>", 30)), kDocumentDamaged);
}

TEST(XmlDocument, EveryCutOfASavedDocumentIsDamaged) {
    TestDocument document;
    std::strcpy(document.Title, "T & <t>");
    document.Block = {1, 2, 3};
    TDXmlWriter writer;
    document.WriteXml(writer);
    const std::string text = writer.Print();
    const size_t rootEnd = text.rfind('>') + 1;
    for (size_t length = 0; length < rootEnd; ++length)
        EXPECT_EQ(OpenCode(text.substr(0, length)), kDocumentDamaged) << length;
    EXPECT_EQ(OpenCode(text), kDocumentOk);
}

TEST(XmlDocument, NestingIsBoundedWithoutExhaustingTheStack) {
    const int deepest = TDXmlDocument::kMaxDepth;
    EXPECT_EQ(OpenCode(Nested(deepest, "")), kDocumentOk);
    EXPECT_EQ(OpenCode(Nested(deepest, "<E/>")), kDocumentOk);
    EXPECT_EQ(OpenCode(Nested(deepest + 1, "")), kDocumentDamaged);
    EXPECT_EQ(OpenCode(Nested(deepest, "<E><E/></E>")), kDocumentDamaged);
    EXPECT_EQ(OpenCode(Nested(1000000, "")), kDocumentDamaged);
}

TEST(XmlDocument, WellFormedVariantsOpen) {
    const char* const cases[] = {
        "<TestDocument/>",
        "\xEF\xBB\xBF<TestDocument/>", // UTF-8 byte order mark
        " \n\xEF\xBB\xBF<?xml version=\"1.0\"?><TestDocument/>\n",
        "<?xml version=\"1.0\"?><?other?><!DOCTYPE TestDocument><!-- c --><TestDocument/><!-- c "
        "-->",
        "< TestDocument\n\ta = '1'\r\nb=\"x'y\"c=\"<>\" >x>y</TestDocument >",
        "<TestDocument><![CDATA[<raw>]]><!-- c --><Title/></TestDocument>",
        "<TestDocument>&bogus; &#; &#xD800; &#0; &amp</TestDocument>", // kept as written
        "<a:b.c-d_\xC3\xA4/>",
        // The declared encoding is not looked at: the bytes are taken as UTF-8.
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><TestDocument>\xE4</TestDocument>",
    };
    for (const char* text : cases)
        EXPECT_EQ(OpenCode(text), kDocumentOk) << text;
    EXPECT_EQ(OpenCode(std::string("<TestDocument/>\0\0garbage", 24)), kDocumentOk);
}

// Reads the text of <v> and its attribute a from a document around it.
struct Value {
    const char* xml;
    const char* text;      // null: none
    const char* attribute; // null: none
};

TEST(XmlDocument, TextsAndAttributesDecode) {
    const Value cases[] = {
        {"<v>plain</v>", "plain", nullptr},
        {"<v a=\"1\">  two  words \t</v>", "  two  words \t", "1"},
        {"<v>   \r\n </v>", nullptr, nullptr}, // only blanks: no text
        {"<v></v>", nullptr, nullptr},
        {"<v/>", nullptr, nullptr},
        {"<v><!-- c -->x</v>", nullptr, nullptr}, // the first node is no text
        {"<v>x<!-- c -->y<w/>z</v>", "x", nullptr},
        {"<v>  <![CDATA[ <&amp;>\r\n ]]>tail</v>", " <&amp;>\n ", nullptr},
        {"<v a='&quot;&apos;&lt;&gt;&amp;'>&quot;&apos;&lt;&gt;&amp;</v>", "\"'<>&", "\"'<>&"},
        {"<v a=\"&#65;&#x42;&#x20AC;&#128512;\">&#65;&#x42;&#x20AC;&#128512;</v>",
         "AB\xE2\x82\xAC\xF0\x9F\x98\x80", "AB\xE2\x82\xAC\xF0\x9F\x98\x80"},
        // Unknown entities and references to no character stay as written, also after others.
        {"<v>&lt;&bogus;&#0;&#xD800;&#x110000;&#X41;&#65&#;&</v>",
         "<&bogus;&#0;&#xD800;&#x110000;&#X41;&#65&#;&", nullptr},
        {"<v a=\"&#13;\n\r\">a\r\nb\rc\n\rd&#13;</v>", "a\nb\nc\nd\r", "\r\n"},
        {"<v a=\"x\" b='y'\tc = \"z\">t</v>", "t", "x"},
    };
    for (const Value& c : cases) {
        SCOPED_TRACE(c.xml);
        TDXmlDocument document;
        ASSERT_TRUE(document.Parse(std::string("<r>") + c.xml + "</r>"));
        TDXmlReader reader(nullptr, &document, nullptr);
        ASSERT_TRUE(reader.EnterElement("r"));
        const char* text = reader.GetElementText("v");
        EXPECT_EQ(text ? std::string(text) : "(none)", c.text ? c.text : "(none)");
        const char* attribute = reader.GetElementAttribute("v", "a");
        EXPECT_EQ(attribute ? std::string(attribute) : "(none)",
                  c.attribute ? c.attribute : "(none)");
        // Decoded once, the same values come back.
        EXPECT_EQ(reader.GetElementText("v"), text);
        EXPECT_EQ(reader.GetElementAttribute("v", "a"), attribute);
    }
}

TEST(XmlDocument, AllAttributesOfAnElementReadAfterEachOther) {
    TDXmlDocument document;
    ASSERT_TRUE(document.Parse("<r><v b=\"&lt;2&gt;\" a='1' c=\"\"/><w a=\"3\"/></r>"));
    TDXmlReader reader(nullptr, &document, nullptr);
    ASSERT_TRUE(reader.EnterElement("r"));
    EXPECT_STREQ(reader.GetElementAttribute("v", "a"), "1");
    EXPECT_STREQ(reader.GetElementAttribute("v", "b"), "<2>");
    EXPECT_STREQ(reader.GetElementAttribute("v", "c"), "");
    EXPECT_EQ(reader.GetElementAttribute("v", "d"), nullptr);
    EXPECT_STREQ(reader.GetElementAttribute("w", "a"), "3");
    EXPECT_EQ(reader.GetElementText("v"), nullptr);
}

TEST(XmlDocument, FilesAreReadWhereTheyStand) {
    TempFolder folder;
    const std::string path = folder.path() + "/doc.lqsx";
    std::ofstream(path, std::ios::binary)
        << kDeclaration
        << "<TestDocument Kind=\"&lt;a&gt;\"><Title>A &amp; B&#13;</Title><Block>0102</Block>"
           "<Items><TestRecord><Number>7</Number></TestRecord></Items></TestDocument>";
    int code = -1;
    std::unique_ptr<TDAbstractReadable> object(
        ReadXmlDocumentFile(TestDocument::kTag, path.c_str(), nullptr, &code));
    ASSERT_EQ(code, kDocumentOk);
    auto* document = dynamic_cast<TestDocument*>(object.get());
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->Title, "A & B\r");
    EXPECT_EQ(document->Block, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(document->Items->GetCount(), 1);
    EXPECT_EQ(document->Items->Get(0)->Number, 7);

    std::ofstream(path, std::ios::binary) << "<TestDocument><Title>A</TestDocument>";
    object = ReadXmlDocumentFile(TestDocument::kTag, path.c_str(), nullptr, &code);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(code, kDocumentDamaged);
}

} // namespace
