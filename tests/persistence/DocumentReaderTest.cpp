#include "PersistenceFixture.h"

#include "model/Selection.h"
#include "persistence/DocumentReader.h"
#include "persistence/XmlParse.h"

#include <string>
#include <vector>

namespace nuv::test {
namespace {

using persistence::DocumentKind;
using persistence::DocumentReader;
using persistence::DocumentRecords;

// The records pugixml's tree gives for a text; false when it refuses it.
bool treeRecords(const std::string& text, DocumentKind kind, DocumentRecords& out, pugi::xml_document& doc)
{
    const pugi::xml_node root = persistence::parseDocument(doc, text, persistence::rootName(kind).data());
    return persistence::collectRecords(root, kind, out);
}

// Reads text both ways; returns whether the scanner took it, and checks
// that the reader's result is the tree's.
bool scannedAsTreeReads(const std::string& text, DocumentKind kind)
{
    DocumentReader reader;
    const bool read = reader.read(text, kind);
    pugi::xml_document doc;
    DocumentRecords tree;
    EXPECT_EQ(read, treeRecords(text, kind, tree, doc)) << text;
    if (read)
        EXPECT_TRUE(persistence::sameRecords(reader.records(), tree)) << text;
    return reader.scanned();
}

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
            auto* selection = com::implementationOf<model::Selection>(clip.get());
            selection->state().envelope.replacePoints(
                std::vector<audio::EnvelopePoint>{{0, 5}, {450, -20}, {900, 10}});
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_BSTR;
            value.bstrVal = BstrFromUtf8("x=\"1\" & y<2\x02");
            clip->AddParam(value);
            VariantClear(&value);
            value.vt = VT_R8;
            value.dblVal = -0.125;
            clip->AddParam(value);
            SAFEARRAYBOUND bound{3, -1};
            value.vt = VT_ARRAY | VT_I2;
            value.parray = SafeArrayCreate(VT_I2, 1, &bound);
            clip->AddParam(value);
            VariantClear(&value);
            clip->AddParam(value);  // VT_EMPTY
        }
    }
    return control;
}

TEST(DocumentReader, WriterOutputIsScannedAndReadsAsPugixmlReadsIt)
{
    ComPtr<IATimeLines> control = richControl();
    Bstr text;
    ASSERT_EQ(control->GetXMLString(0, text.put()), S_OK);
    EXPECT_TRUE(scannedAsTreeReads(text.utf8(), DocumentKind::kControl));

    ComPtr<IATimeLine> line;
    control->get_Item(1, line.put());
    EXPECT_TRUE(scannedAsTreeReads(xmlOf(line.get()), DocumentKind::kLine));
    ComPtr<IASelection> clip;
    line->get_Selection(1, clip.put());
    EXPECT_TRUE(scannedAsTreeReads(xmlOf(clip.get()), DocumentKind::kSelection));

    DocumentReader reader;
    ASSERT_TRUE(reader.read(std::u16string_view(text.get(), text.length()), DocumentKind::kControl));
    const DocumentRecords& records = reader.records();
    ASSERT_EQ(records.lines.size(), 2u);
    ASSERT_EQ(records.selections.size(), 4u);
    EXPECT_STREQ(records.lines[0].value[persistence::kCaption], "Line \"0\" & <co>");
    EXPECT_STREQ(records.selections[3].value[persistence::kText], "a\tb\r\nc\x01 <é€😀> & ' \"");
    EXPECT_STREQ(records.params[records.selections[3].params.begin].text, "x=\"1\" & y<2\x02");
    EXPECT_EQ(records.selections[3].points.count, 3u);
}

// Texts outside the writer's form that are still well-formed: the scanner
// takes the first group and declines the second; either way the result is
// pugixml's.
TEST(DocumentReader, ScannerTakesOnlyWhatItReadsAsPugixmlDoes)
{
    const std::vector<std::string> taken = {
        "<Selection/>",
        " \r\n\t<Selection></Selection>\n",
        "<Selection><Start>&#49;&#x32;</Start></Selection>",
        "<Selection><Text>&lt;&gt;&amp;&quot;&apos;&#xE9;&#233;&#x1F600;</Text><Start/></Selection>",
        "<Selection><Start>1</Start><Start>2</Start><End>  </End></Selection>",
        "<Selection><Unknown a=\"1\"><Deep><Deeper/>text</Deep></Unknown><Text>t</Text></Selection>",
        "<Selection>loose text<Text>t</Text>more</Selection>",
        "<Selection>\n  <Start> 1 </Start>\n  <Text>\n</Text>\n</Selection>",
        "<Selection><Params><Param Bounds=\"AQ==\" Type=\"8209\" Dim=\"1\" Type=\"3\">AA==</Param><X/></Params>"
        "<EnvelopeValues><P><ValueY>3</ValueY><ValueX>x</ValueX><ValueX>9</ValueX></P><Q/></EnvelopeValues>"
        "</Selection>",
        "<Lines><Items><Effect><Selections><Selection/><Other/><Selection><End>5</End></Selection></Selections>"
        "</Effect><Noise/><Effect/></Items><Items><Effect/></Items></Lines>",
    };
    for (const std::string& text : taken) {
        const DocumentKind kind = text.find("<Lines>") != std::string::npos ? DocumentKind::kControl
                                                                              : DocumentKind::kSelection;
        EXPECT_TRUE(scannedAsTreeReads(text, kind)) << text;
    }

    const std::vector<std::string> declined = {
        "<?xml version=\"1.0\"?><Selection/>",
        "<Selection><!-- note --><Start>1</Start></Selection>",
        "<Selection><Start><![CDATA[12]]></Start></Selection>",
        "<Selection><Start>&#X33;</Start></Selection>",
        "<Selection><Start >1</Start ></Selection>",
        "<Selection><Params><Param Type='3'>1</Param></Params></Selection>",
        "<Selection><Params><Param Type = \"3\">1</Param></Params></Selection>",
        "<Selection><Params><Param  Type=\"3\">1</Param></Params></Selection>",
        "<Selection><Params><Param Type=\"3\t\">1</Param></Params></Selection>",
        "<Selection><Text>&unknown;&#0;&#xD800;&#1114112;</Text></Selection>",
        "<Selection><Text>a<b/>c</Text></Selection>",
        "<Selection><Tëxt>1</Tëxt></Selection>",
        "<!DOCTYPE Selection><Selection/>",
        "<Selection/><!-- after -->",
    };
    for (const std::string& text : declined)
        EXPECT_FALSE(scannedAsTreeReads(text, DocumentKind::kSelection)) << text;
}

TEST(DocumentReader, MalformedTextsAreRefusedBothWays)
{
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
        EXPECT_FALSE(reader.scanned()) << text;
    }
}

}  // namespace
}  // namespace nuv::test
