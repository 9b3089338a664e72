#include "PersistenceFixture.h"

#include "persistence/SelectionXml.h"

#include <cstring>

namespace nuv::test {
namespace {

using SelectionXml = AdoptedLine;

// A VT_I4 value owns no memory, so callers can let the result go without VariantClear.
VARIANT longValue(LONG v)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = v;
    return value;
}

// A byte vector 1, 2, 3, 4, 5 with lower bound 0.
SAFEARRAY* fiveBytes()
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 5);
    for (int i = 0; i < 5; ++i)
        static_cast<uint8_t*>(array->pvData)[i] = static_cast<uint8_t>(i + 1);
    return array;
}

// Takes over the array: VariantClear destroys it together with the variant. The parameter list
// keeps its own copy, which the tests read after this returns, and the caller must not use the
// array again.
void addArrayParam(model::Selection& s, SAFEARRAY* array, VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | type;
    value.parray = array;
    s.state().params.add(value);
    VariantClear(&value);
}

// Pins the element order, the defaults and the number forms all at once. Colours are written as
// signed 32-bit decimals, so 0x8000000F appears as -2147483633. Empty strings become self-closing
// elements, and an empty parameter list still writes its Count.
TEST_F(SelectionXml, NewSelectionWritesTheFixedDocument)
{
    auto selection = newSelection();
    EXPECT_EQ(xmlOf(selection.get()),
              "<Selection><FadeEnabled>0</FadeEnabled><SynchroFade>0</SynchroFade><Start>0</Start><End>10</End>"
              "<FadeInLen>0</FadeInLen><FadeOutLen>0</FadeOutLen><Color>-2147483633</Color>"
              "<ColorEnd>16777215</ColorEnd><SelectedColor>-2147483633</SelectedColor>"
              "<SelectedColorEnd>16777215</SelectedColorEnd><ActivedColor>15134450</ActivedColor>"
              "<ActivedColorEnd>16777215</ActivedColorEnd><BoundaryColor>-2147483632</BoundaryColor>"
              "<SelectedBoundaryColor>-2147483632</SelectedBoundaryColor>"
              "<ActivedBoundaryColor>-2147483632</ActivedBoundaryColor><WaveColor>9213080</WaveColor>"
              "<TextColor>-2147483632</TextColor><CountChannels>2</CountChannels><StartMSec>-1</StartMSec>"
              "<EndMSec>-1</EndMSec><ToolTipText/><Text/><FileName/><OutFileName>-1</OutFileName>"
              "<StartOffset>0</StartOffset><OpenStartPos>0</OpenStartPos><Samples>0</Samples>"
              "<CompressFormatEx>-1</CompressFormatEx><FrequencyEx>-1</FrequencyEx><ChannelsEx>-1</ChannelsEx>"
              "<BitPerSampleEx>-1</BitPerSampleEx><EnvelopeColor>0</EnvelopeColor><TickColor>0</TickColor>"
              "<Params Count=\"0\"/></Selection>");
}

TEST_F(SelectionXml, WritesParametersInTheirTypedForms)
{
    auto selection = addSelection();
    model::ParamList& params = selection->state().params;
    VARIANT seven = longValue(7);
    params.add(seven);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = BstrFromUtf8("a<b & \"c\"");
    params.add(text);
    // The list made its own copy in add, so the string can be freed here, before the document is
    // written.
    VariantClear(&text);
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_TRUE;
    params.add(flag);
    addArrayParam(*selection, fiveBytes(), VT_UI1);

    const std::string xml = xmlOf(selection.get());
    // Type is the variant type in decimal. For the array it is VT_ARRAY | VT_UI1, 8192 + 17 =
    // 8209, and only arrays carry Dim and Bounds. VARIANT_TRUE is written as -1. In text, < and &
    // are escaped but quotes stay as they are.
    EXPECT_NE(xml.find("<Params Count=\"4\"><Param Type=\"3\">7</Param>"
                       "<Param Type=\"8\">a&lt;b &amp; \"c\"</Param><Param Type=\"11\">-1</Param>"
                       "<Param Type=\"8209\" Dim=\"1\" Bounds=\"BQAAAAAAAAA=\">AQIDBAU=</Param></Params>"
                       "</Selection>"),
              std::string::npos)
        << xml;
}

// Every stored field survives a write and a read into another selection.
TEST_F(SelectionXml, WriteThenReadRestoresEveryStoredField)
{
    auto source = newSelection();
    model::SelectionState& s = source->state();
    s.fadeEnabled = 1;
    s.synchroFade = true;
    s.startPos = -500;
    s.endPos = 2000000000;
    s.fadeInLen = 7;
    s.fadeOutLen = 9999;
    s.color = 0x80000005;
    s.colorEnd = 0x123456;
    s.selectedColor = 1;
    s.selectedColorEnd = 2;
    s.activedColor = 3;
    s.activedColorEnd = 0xFFFFFFFF;
    s.boundaryColor = 5;
    s.selectedBoundaryColor = 6;
    s.activedBoundaryColor = 7;
    s.waveColor = 8;
    s.textColor = 9;
    s.countChannels = -3;
    s.startMSec = 100;
    s.endMSec = 2500;
    s.toolTipText = u"tip \u00e9 <&>";
    s.text = u"  leading and trailing  ";
    s.fileName = u"/music/song one.mp3";
    s.outFileName = u"song one0.tlt";
    s.startOffset = 11;
    s.openStartPos = 12;
    s.samples = 13;
    s.compressFormatEx = 14;
    s.frequencyEx = 15;
    s.channelsEx = 16;
    s.bitPerSampleEx = 17;
    s.envelopeColor = 0xFF102030;
    s.tickColor = 0xFFA0B0C0;
    VARIANT seven = longValue(7);
    s.params.add(seven);
    SAFEARRAYBOUND bounds[2] = {{3, -1}, {2, 10}};
    SAFEARRAY* grid = SafeArrayCreate(VT_I4, 2, bounds);
    const int32_t cells[6] = {0, -1000, 2000, -3000, 2147483647, -2147483647 - 1};
    std::memcpy(grid->pvData, cells, sizeof cells);
    addArrayParam(*source, grid, VT_I4);

    auto target = addSelection();
    context.recorder.take();
    ASSERT_EQ(putXml(target.get(), xmlOf(source.get())), S_OK);
    const model::SelectionState& t = target->state();
    EXPECT_EQ(t.fadeEnabled, 1);
    EXPECT_TRUE(t.synchroFade);
    EXPECT_EQ(t.startPos, -500);
    EXPECT_EQ(t.endPos, 2000000000);
    EXPECT_EQ(t.fadeInLen, 7);
    EXPECT_EQ(t.fadeOutLen, 9999);
    EXPECT_EQ(t.color, 0x80000005u);
    EXPECT_EQ(t.colorEnd, 0x123456u);
    EXPECT_EQ(t.selectedColor, 1u);
    EXPECT_EQ(t.selectedColorEnd, 2u);
    EXPECT_EQ(t.activedColor, 3u);
    EXPECT_EQ(t.activedColorEnd, 0xFFFFFFFFu);
    EXPECT_EQ(t.boundaryColor, 5u);
    EXPECT_EQ(t.selectedBoundaryColor, 6u);
    EXPECT_EQ(t.activedBoundaryColor, 7u);
    EXPECT_EQ(t.waveColor, 8u);
    EXPECT_EQ(t.textColor, 9u);
    EXPECT_EQ(t.countChannels, -3);
    EXPECT_EQ(t.startMSec, 100);
    EXPECT_EQ(t.endMSec, 2500);
    EXPECT_EQ(t.toolTipText, s.toolTipText);
    EXPECT_EQ(t.text, s.text);
    EXPECT_EQ(t.fileName, s.fileName);
    EXPECT_EQ(t.outFileName, s.outFileName);
    EXPECT_EQ(t.startOffset, 11);
    EXPECT_EQ(t.openStartPos, 12);
    EXPECT_EQ(t.samples, 13);
    EXPECT_EQ(t.compressFormatEx, 14);
    EXPECT_EQ(t.frequencyEx, 15);
    EXPECT_EQ(t.channelsEx, 16);
    EXPECT_EQ(t.bitPerSampleEx, 17);
    EXPECT_EQ(t.envelopeColor, 0xFF102030u);
    EXPECT_EQ(t.tickColor, 0xFFA0B0C0u);
    // Flags the document does not carry stay as they were.
    EXPECT_EQ(t.visible, VARIANT_TRUE);
    EXPECT_EQ(t.enabled, VARIANT_TRUE);

    ASSERT_EQ(t.params.count(), 2);
    EXPECT_EQ(t.params.at(0)->vt, VT_I4);
    EXPECT_EQ(t.params.at(0)->lVal, 7);
    const VARIANT& array = *t.params.at(1);
    ASSERT_EQ(array.vt, VT_ARRAY | VT_I4);
    ASSERT_EQ(SafeArrayGetDim(array.parray), 2u);
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(array.parray, 1, &lower);
    SafeArrayGetUBound(array.parray, 1, &upper);
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, 1);
    SafeArrayGetLBound(array.parray, 2, &lower);
    SafeArrayGetUBound(array.parray, 2, &upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 11);
    EXPECT_EQ(std::memcmp(array.parray->pvData, cells, sizeof cells), 0);
    // The first parameter is no array: nothing to draw until an import runs.
    EXPECT_EQ(t.contentKind, model::ContentKind::none);

    // The same document again: nothing changes.
    EXPECT_EQ(xmlOf(target.get()), xmlOf(source.get()));
    EXPECT_EQ(context.recorder.take(),
              (std::vector<FiredEvent>{{DISPID_ItemChange, {0, 0, -500, 2000000000}}}));
}

TEST_F(SelectionXml, MissingAndEmptyElementsFollowTheirRules)
{
    auto selection = addSelection();
    // A reference to the live state: each read below shows through s at once.
    model::SelectionState& s = selection->state();
    // These starting values are neither 0 nor the defaults, so the checks can tell a kept field
    // from one that was zeroed or reset.
    s.startPos = 40;
    s.endPos = 90;
    s.countChannels = 6;
    s.fadeEnabled = -1;
    s.synchroFade = true;
    s.text = u"old";
    s.outFileName = u"keep.tlt";
    s.startMSec = 5;

    ASSERT_EQ(putXml(selection.get(), "<Selection><Start/><Text/><StartMSec>  x1</StartMSec></Selection>"), S_OK);
    EXPECT_EQ(s.startPos, 40);  // empty: unchanged
    EXPECT_EQ(s.endPos, 0);     // missing: 0
    EXPECT_EQ(s.countChannels, 6);  // missing: kept
    EXPECT_EQ(s.fadeEnabled, 0);
    EXPECT_FALSE(s.synchroFade);
    EXPECT_EQ(s.text, u"");
    EXPECT_EQ(s.outFileName, u"-1");  // missing: no usable working file name
    EXPECT_EQ(s.startMSec, 5);       // no number: unchanged
    EXPECT_EQ(s.samples, 0);
    // Missing envelope colours come from the control, resolved and opaque.
    EXPECT_EQ(s.envelopeColor, 0xFF7ADB05u);
    EXPECT_EQ(s.tickColor, 0xFFFDED51u);

    // Present colours are plain RGB whatever their high byte.
    ASSERT_EQ(putXml(selection.get(), "<Selection><EnvelopeColor>-2147483393</EnvelopeColor>"
                                      "<TickColor>255</TickColor><CountChannels>65537</CountChannels>"
                                      "<Start>4294967396</Start></Selection>"),
              S_OK);
    // -2147483393 is 0x800000FF and 255 is 0x000000FF. The high byte is replaced by FF, and red
    // moves from the low byte to the place below it, so both give 0xFFFF0000.
    EXPECT_EQ(s.envelopeColor, 0xFFFF0000u);
    EXPECT_EQ(s.tickColor, 0xFFFF0000u);
    // 65537 is 0x10001, whose low 16 bits are 1.
    EXPECT_EQ(s.countChannels, 1);  // 32-bit read, kept to 16 bits
    // 4294967396 is 2^32 + 100, which leaves 100.
    EXPECT_EQ(s.startPos, 100);     // beyond 32 bits: wraps
}

TEST_F(SelectionXml, ChildrenAreFoundByNameInAnyOrder)
{
    auto selection = addSelection();
    // The comment and the unknown element are passed over without failing the read, and End may
    // come before Start.
    ASSERT_EQ(putXml(selection.get(), "<Selection><!-- c --><Text>t</Text><End>30</End><Start>20</Start>"
                                      "<Start>99</Start><Unknown>1</Unknown><FadeInLen> 5 </FadeInLen></Selection>"),
              S_OK);
    EXPECT_EQ(selection->state().startPos, 20);  // the first of a name wins
    EXPECT_EQ(selection->state().endPos, 30);
    EXPECT_EQ(selection->state().fadeInLen, 5);
    EXPECT_EQ(selection->state().text, u"t");
}

// An element's value is its first text or CDATA child, wherever it stands
// among other children; a number is read from that text alone.
TEST_F(SelectionXml, AnElementsValueIsItsFirstText)
{
    // Blank text is a special case. Alone, as in the two-blank case, it is the value, but in "
    // <b/> x" the blank before the child is passed over and " x" is taken. A comment also ends a
    // text, so "a<!-- c -->b" gives "a".
    const struct {
        const char* content;
        const char16_t* text;
    } cases[] = {
        {"abc", u"abc"},
        {"a &amp; b", u"a & b"},
        {"<![CDATA[a<b]]>", u"a<b"},
        {"<![CDATA[c]]>t", u"c"},
        {"<b/>after", u"after"},
        {"<b>inner</b>after", u"after"},
        {"first<b/>second", u"first"},
        {"a<!-- c -->b", u"a"},
        {"<!-- c -->t", u"t"},
        {"  ", u"  "},
        {" <b/> x", u" x"},
        {"<b/>", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // A new selection for each case keeps End at its default of 10, which the last check
        // relies on, and keeps one case's text from satisfying the next.
        auto selection = addSelection();
        // Start has its number after a child and must still be found. End has "x" as its first
        // text, so the 40 after the child is never tried.
        const std::string doc = std::string("<Selection><Text>") + c.content + "</Text><Start><b/>12</Start>" +
                                "<End>x<b/>40</End></Selection>";
        ASSERT_EQ(putXml(selection.get(), doc), S_OK);
        EXPECT_EQ(selection->state().text, c.text);
        EXPECT_EQ(selection->state().startPos, 12);
        EXPECT_EQ(selection->state().endPos, 10);  // "x" holds no number: the field keeps its value
    }
}

// A working file name from a document is later joined to the working folder
// and deleted or copied: only a bare file name is taken.
TEST_F(SelectionXml, OutFileNameMustBeABareFileName)
{
    struct Case {
        const char* text;
        const char16_t* stored;
    };
    // A slash or backslash anywhere, a lone "." or "..", and an empty name are all stored as "-1",
    // the value a new selection holds. Leading dots alone do no harm: "..song" is an ordinary name
    // and is kept.
    const Case cases[] = {
        {"song0.tlt", u"song0.tlt"},
        {"..song", u"..song"},
        {"-1", u"-1"},
        {"../escape.tlt", u"-1"},
        {"/etc/passwd", u"-1"},
        {"sub/x.tlt", u"-1"},
        {"a\\b.tlt", u"-1"},
        {"..", u"-1"},
        {".", u"-1"},
        {"", u"-1"},
    };
    auto selection = addSelection();
    for (const auto& c : cases) {
        ASSERT_EQ(putXml(selection.get(), std::string("<Selection><OutFileName>") + c.text + "</OutFileName></Selection>"),
                  S_OK);
        EXPECT_EQ(selection->state().outFileName, c.stored) << c.text;
    }
}

TEST_F(SelectionXml, RejectedTextChangesNothing)
{
    // Several of these contain a well-formed Start before the point where they go wrong. The whole
    // text must therefore be accepted, root name included, before the first field is stored.
    const char* inputs[] = {
        "",
        "garbage",
        "<Selection>",
        "<Selection><Start>1</Start>",
        "<Effect><Start>1</Start></Effect>",
        "<Selection/><Selection/>",
        "<Selection><Start>1</Start></Selection><Other/>",
        "<Selection><Start>1</Start></Selection",
        "<Selection></selection>",
        "\xff\xfe<Selection/>",
    };
    auto selection = addSelection();
    selection->state().startPos = 77;
    // Taken after startPos is set to 77, so a partial read that stored 1 or reset a field to 0
    // would change the text.
    const std::string before = xmlOf(selection.get());
    context.recorder.take();
    for (const char* input : inputs) {
        // S_FALSE counts as success for SUCCEEDED(), so callers that need to know whether the text
        // was read must compare with S_OK.
        EXPECT_EQ(putXml(selection.get(), input), S_FALSE) << input;
        EXPECT_EQ(xmlOf(selection.get()), before) << input;
    }
    EXPECT_TRUE(context.recorder.events.empty());
    EXPECT_EQ(selection->put_XMLString(nullptr), S_FALSE);
}

// Depth costs the parser no stack, and nesting inside a field is no text.
TEST_F(SelectionXml, DeeplyNestedDocumentsAreHandled)
{
    auto selection = addSelection();
    selection->state().text = u"before";
    std::string open, close;
    // At 200000 levels, a parser that recursed once per element would be likely to exhaust the
    // stack.
    for (int i = 0; i < 200000; ++i) {
        open += "<a>";
        close += "</a>";
    }
    ASSERT_EQ(putXml(selection.get(), "<Selection><Text>" + open + "x" + close + "</Text><Start>3</Start></Selection>"),
              S_OK);
    // The x belongs to the innermost a element, not to Text itself. Text therefore counts as
    // present but empty, and replaces "before" with an empty string.
    EXPECT_EQ(selection->state().text, u"");
    EXPECT_EQ(selection->state().startPos, 3);
    // The a elements are never closed, so the document is rejected and Start keeps the 3 from the
    // read before.
    EXPECT_EQ(putXml(selection.get(), "<Selection>" + open + "</Selection>"), S_FALSE);
    EXPECT_EQ(selection->state().startPos, 3);
}

TEST_F(SelectionXml, WithoutAControlReadingChangesNothingAndSucceeds)
{
    auto selection = newSelection();
    const std::string before = xmlOf(selection.get());
    EXPECT_EQ(putXml(selection.get(), "<Selection><Start>5</Start></Selection>"), S_OK);
    // Without a control even text that is no XML gives S_OK, so here the result says nothing about
    // the document.
    EXPECT_EQ(putXml(selection.get(), "not xml"), S_OK);
    EXPECT_EQ(xmlOf(selection.get()), before);
    EXPECT_EQ(selection->get_XMLString(nullptr), E_POINTER);
}

TEST_F(SelectionXml, SynchroFadeRoundTripLeavesOtherFlags)
{
    auto source = newSelection();
    source->put_SynchroFade(VARIANT_TRUE);
    auto target = addSelection();
    // Both flags are moved off their defaults first. The document does not carry them, so a read
    // that reset the whole state would turn them on again.
    target->state().visible = VARIANT_FALSE;
    target->state().enabled = 0;
    ASSERT_EQ(putXml(target.get(), xmlOf(source.get())), S_OK);
    VARIANT_BOOL synchro = 0;
    target->get_SynchroFade(&synchro);
    EXPECT_EQ(synchro, VARIANT_TRUE);
    EXPECT_EQ(target->state().fadeEnabled, 0);
    EXPECT_EQ(target->state().visible, VARIANT_FALSE);
    EXPECT_EQ(target->state().enabled, 0);
}

}  // namespace
}  // namespace nuv::test
