/*
 * Checks the XML writer and parser against pugixml and against each other. Awkward strings are
 * written both as an attribute and as element text; the output is then reparsed and reprinted by
 * pugixml to compare bytes, and read back through parseDocument to compare values. Two further
 * tests pin the exact output for empty elements, NUL and integers, and which inputs parseDocument
 * accepts.
 */
#include "persistence/XmlParse.h"
#include "persistence/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace nuv::persistence {
namespace {

// Parses text with kParseOptions and prints the tree raw, without indentation or declaration, so
// the result equals the input only if the input already has pugixml's escaping and tag form.
std::string printedByPugixml(const std::string& text)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8)) << text;
    std::ostringstream out;
    doc.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// Our writer and pugixml's printer agree byte for byte, and the parser gives
// every value back unchanged.
TEST(XmlTextWriter, EscapesLikePugixmlAndRoundTrips)
{
    const std::string values[] = {
        "plain",
        "a & b < c > d",
        "quotes \" and ' apostrophes",
        "tab\tcr\rlf\n crlf\r\n",
        std::string("control \x01 \x1f end"),
        "   ",
        "\r\n",
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5",
        "]]> <!-- --> &amp;",
    };
    for (const auto& value : values) {
        std::string out;
        XmlTextWriter writer(out);
        writer.openStart("R");
        writer.attribute("a", value);
        writer.closeStart();
        writer.textElement("T", value);
        writer.end("R");
        EXPECT_EQ(out, printedByPugixml(out)) << value;

        pugi::xml_document doc;
        pugi::xml_node root = parseDocument(doc, out, "R");
        ASSERT_TRUE(root) << out;
        EXPECT_EQ(std::string(root.child("T").child_value()), value) << out;
        // Attribute values are normalised by XML itself (white space becomes
        // spaces) unless escaped; the writer escapes every control character.
        EXPECT_EQ(std::string(root.attribute("a").value()), value) << out;
    }
}

TEST(XmlTextWriter, WritesEmptyElementsShortAndStopsTextAtNul)
{
    std::string out;
    XmlTextWriter writer(out);
    writer.openStart("R");
    writer.closeStart();
    writer.textElement("Empty", "");
    // The length is passed explicitly so that the view holds the NUL and the two letters after it;
    // the expected output keeps just ab.
    writer.textElement("Cut", std::string_view("ab\0cd", 5));
    writer.intElement("N", -2147483633);
    writer.openStart("P");
    writer.attribute("Count", int64_t{0});
    writer.closeEmpty();
    writer.end("R");
    EXPECT_EQ(out, "<R><Empty/><Cut>ab</Cut><N>-2147483633</N><P Count=\"0\"/></R>");
}

TEST(ParseDocument, AcceptsOneDocumentWithTheExpectedRootOnly)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // Root names compare case-sensitively. White space, comments and processing instructions may
    // stand beside the root, but text, CDATA or a second element there is refused.
    const Case cases[] = {
        {"<Selection/>", true},
        {"<?xml version=\"1.0\"?><Selection><Start>1</Start></Selection>", true},
        {"  <Selection/>\r\n", true},
        {"<Selection>", false},
        {"<Effect/>", false},
        {"<selection/>", false},
        {"<Selection/><Selection/>", false},
        {"", false},
        {"not xml", false},
        {"<Selection><a></b></Selection>", false},
        {"junk<Selection/>", false},
        {"<Selection/>junk", false},
        {"<Selection/><![CDATA[x]]>", false},
        {"<!-- note --><Selection/><?pi?>", true},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        EXPECT_EQ(static_cast<bool>(parseDocument(doc, c.text, "Selection")), c.accepted) << c.text;
    }
}

}  // namespace
}  // namespace nuv::persistence
