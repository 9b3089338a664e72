/*
 * Checks how document text becomes flat records. Lines, selections, parameters and envelope points
 * each stand in one list for the whole document, and a parent names its children by where they
 * begin and how many there are. Field values are C strings, with null for an element that is not
 * there. The tests read the writer's own output first, then valid XML in other spellings, and last
 * texts that must be refused.
 */
#include "PersistenceFixture.h"

#include "model/Selection.h"
#include "persistence/DocumentReader.h"

#include <cstring>
#include <string>
#include <vector>

namespace nuv::test {
namespace {

using persistence::DocumentKind;
using persistence::DocumentReader;
using persistence::DocumentRecords;

// Builds two lines with two clips each, whose strings hold what is hard to carry through XML:
// markup characters, quotes, a tab, a line break, control characters and a character that needs
// two UTF-16 units.
ComPtr<IATimeLines> richControl()
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    for (int l = 0; l < 2; ++l) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        line->put_Caption(Bstr("Line \"" + std::to_string(l) + "\" & <co>").get());
        for (int s = 0; s < 2; ++s) {
            ComPtr<IASelection> clip;
            line->AddSelection(clip.put());
            clip->SetPos(s * 1000, s * 1000 + 900);
            clip->put_Text(Bstr("a\tb\r\nc\x01 <é€😀> & ' \"").get());
            // The points are set through the implementation. Their levels are not all 0, so the
            // writer does not take them for the default and leave them out.
            auto* selection = com::implementationOf<model::Selection>(clip.get());
            selection->state().envelope.replacePoints(
                std::vector<audio::EnvelopePoint>{{0, 5}, {450, -20}, {900, 10}});
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_BSTR;
            value.bstrVal = BstrFromUtf8("x=\"1\" & y<2\x02");
            clip->AddParam(value);
            // The variant owns its string and is cleared on each turn. The document is written
            // later, so the clip must hold a copy of its own by then.
            VariantClear(&value);
        }
    }
    return control;
}

TEST(DocumentReader, WriterOutputReadsBackIntoRecords)
{
    ComPtr<IATimeLines> control = richControl();
    Bstr text;
    ASSERT_EQ(control->GetXMLString(0, text.put()), S_OK);

    DocumentReader reader;
    ASSERT_TRUE(reader.read(std::u16string_view(text.get(), text.length()), DocumentKind::kControl));
    const DocumentRecords& records = reader.records();
    ASSERT_EQ(records.lines.size(), 2u);
    ASSERT_EQ(records.selections.size(), 4u);
    EXPECT_EQ(records.control.lines.count, 2u);
    EXPECT_EQ(records.lines[1].selections.begin, 2u);
    EXPECT_STREQ(records.lines[0].value[persistence::kCaption], "Line \"0\" & <co>");
    // Even the control character comes back, though XML 1.0 does not allow it in a document;
    // writer and reader have to agree on how it is carried.
    EXPECT_STREQ(records.selections[3].value[persistence::kText], "a\tb\r\nc\x01 <é€😀> & ' \"");
    EXPECT_STREQ(records.params[records.selections[3].params.begin].text, "x=\"1\" & y<2\x02");
    EXPECT_EQ(records.selections[3].points.count, 3u);
}

// Well-formed texts in other spellings than the writer's: what the records
// hold for one field.  The first child of a field's name counts; comments,
// CDATA, character references and white space are XML as usual.
TEST(DocumentReader, FieldsAreTheFirstChildOfTheirNameInAnySpelling)
{
    // The document is read as a single selection, and the field is the index into its values. An
    // empty string and null are different results: present without content, and missing.
    struct Case {
        const char* text;
        persistence::SelectionField field;
        const char* expected;  // null: missing
    };
    // Some results worth tracing: &#49; is the character 1 and &#x32; the character 2, giving
    // "12". The Start inside Unknown is no direct child of the selection, so 3 is found and not 9.
    // White space is kept as it stands, and CR LF is not reduced to LF.
    const Case cases[] = {
        {"<Selection/>", persistence::kStart, nullptr},
        {" \r\n\t<?xml version=\"1.0\"?><Selection></Selection>\n", persistence::kStart, nullptr},
        {"<Selection><Start>&#49;&#x32;</Start></Selection>", persistence::kStart, "12"},
        {"<Selection><Start>1</Start><Start>2</Start></Selection>", persistence::kStart, "1"},
        {"<Selection><End>  </End></Selection>", persistence::kEnd, "  "},
        {"<Selection><Start/></Selection>", persistence::kStart, ""},
        {"<Selection><!-- note --><Start >1</Start ></Selection>", persistence::kStart, "1"},
        {"<Selection><Start><![CDATA[12]]></Start></Selection>", persistence::kStart, "12"},
        {"<Selection><Unknown><Start>9</Start></Unknown><Start>3</Start></Selection>", persistence::kStart, "3"},
        {"<Selection><Text>&lt;&gt;&amp;&quot;&apos;&#xE9;</Text></Selection>", persistence::kText, "<>&\"'é"},
        {"<Selection><Text>\r\n</Text></Selection>", persistence::kText, "\r\n"},
        {"<!DOCTYPE Selection><Selection><Text>t</Text></Selection><!-- after -->", persistence::kText, "t"},
    };
    for (const Case& c : cases) {
        DocumentReader reader;
        ASSERT_TRUE(reader.read(std::string_view(c.text), DocumentKind::kSelection)) << c.text;
        const char* value = reader.records().selections.at(0).value[c.field];
        if (!c.expected)
            EXPECT_EQ(value, nullptr) << c.text;
        else
            EXPECT_STREQ(value, c.expected) << c.text;
    }
}

TEST(DocumentReader, ListsTakeEveryChildAndNestedDocumentsOnlyTheirOwnName)
{
    DocumentReader reader;
    // In Params and EnvelopeValues the children count whatever their name, so X and Q make records
    // too, with missing or zero values.
    ASSERT_TRUE(reader.read(std::string_view(
                                "<Selection><Params><Param Bounds=\"AQ==\" Type=\"8209\" Dim=\"1\">AA==</Param><X/></Params>"
                                "<EnvelopeValues><P><ValueY>3</ValueY><ValueX>x</ValueX><ValueX>9</ValueX></P><Q/>"
                                "</EnvelopeValues></Selection>"),
                            DocumentKind::kSelection));
    const DocumentRecords& records = reader.records();
    ASSERT_EQ(records.params.size(), 2u);
    EXPECT_STREQ(records.params[0].type, "8209");
    EXPECT_STREQ(records.params[0].bounds, "AQ==");
    EXPECT_EQ(records.params[1].type, nullptr);
    ASSERT_EQ(records.points.size(), 2u);
    // The first ValueX decides even though it is unreadable; the 9 after it is not used as a
    // substitute.
    EXPECT_EQ(records.points[0].x, 0.0f);  // the first ValueX has no number
    EXPECT_EQ(records.points[0].y, 3.0f);
    EXPECT_EQ(records.points[1].x, 0.0f);

    // The same reader is used again, and records of the first text must be gone or the indexes
    // below would be off. Noise and Other make no records, and the second Items is ignored as a
    // repeated field, so two lines remain and the selection with End 5 is number 1.
    ASSERT_TRUE(reader.read(std::string_view("<Lines><Items><Effect><Selections><Selection/><Other/><Selection>"
                                             "<End>5</End></Selection></Selections></Effect><Noise/><Effect/>"
                                             "</Items><Items><Effect/></Items></Lines>"),
                            DocumentKind::kControl));
    EXPECT_EQ(reader.records().control.lines.count, 2u);
    EXPECT_EQ(reader.records().lines[0].selections.count, 2u);
    EXPECT_STREQ(reader.records().selections[1].value[persistence::kEnd], "5");
}

TEST(DocumentReader, MalformedTextsAreRefused)
{
    // The entries are std::string because one contains a zero character, which would end a plain C
    // string early; its length of 39 is therefore given explicitly. A lone Effect is well formed
    // but has the wrong root for the requested kind.
    const std::vector<std::string> malformed = {
        "",
        "   ",
        "<Selection>",
        "<Selection><Start>1</End></Selection>",
        "<Selection><Start>1</Start></Selectio>",
        "<Selection/><Selection/>",
        "text<Selection/>",
        "<Selection/>text",
        "<Effect/>",
        "<Selection a=\"1/>",
        "<Selection a></Selection>",
        "<Selection><Start>1</Start>",
        std::string("<Selection><Text>a\0b</Text></Selection>", 39),
        "<Selection></Selection></Selection>",
        "<Selection><</Selection>",
    };
    for (const std::string& text : malformed) {
        DocumentReader reader;
        EXPECT_FALSE(reader.read(text, DocumentKind::kSelection)) << text;
    }
}

}  // namespace
}  // namespace nuv::test
