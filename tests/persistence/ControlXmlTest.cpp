/*
 * Sends the timeline control's XML document through GetXMLString and PutXMLString and compares the
 * outcome with the control's lines, view values and frame. The tests use a control made by
 * CoCreateInstance, both through its interface and through the implementation object behind it.
 * The flag given to both calls is the index of the first line that takes part: earlier lines are
 * neither written nor replaced. Most values are stored without the setters' rules, but an empty or
 * inverted range is refused and the frame rate has a floor. Rejected text leaves the control as it
 * was.
 */
#include "PersistenceFixture.h"

#include "automation/TimeLines.h"
#include "support/HeadlessSite.h"

namespace nuv::test {
namespace {

class ControlXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // timeLines without checking it.
        ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid()),
                  S_OK);
        timeLines = com::implementationOf<automation::TimeLines>(control.get());
        ASSERT_NE(timeLines, nullptr);
    }

    ComPtr<IATimeLine> addLine(const char* caption)
    {
        ComPtr<IATimeLine> line;
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // the line, so a failed Add is only reported.
        EXPECT_EQ(control->Add(line.put()), S_OK);
        line->put_Caption(Bstr(caption).get());
        return line;
    }
    std::string document(SHORT flag = 0)
    {
        Bstr text;
        EXPECT_EQ(control->GetXMLString(flag, text.put()), S_OK);
        return text.utf8();
    }
    // Hands back the plain HRESULT because rejected text gives S_FALSE, which SUCCEEDED would not
    // tell from S_OK.
    HRESULT put(const std::string& text, SHORT flag = 0) { return control->PutXMLString(flag, Bstr(text).get()); }
    std::vector<std::u16string> captions() const
    {
        std::vector<std::u16string> result;
        for (const auto& line : timeLines->lineCollection().lines())
            result.push_back(line->state().caption);
        return result;
    }

    ComPtr<IATimeLines> control;
    // Borrowed from control without a reference of its own, so it is valid only while control
    // holds the object.
    automation::TimeLines* timeLines = nullptr;
};

TEST_F(ControlXml, NewControlWritesTheFixedDocument)
{
    // The ampersand makes the test cover escaping too: it must come out as an entity.
    control->put_WorkingDir(Bstr("/w/a&b").get());
    EXPECT_EQ(document(), "<Lines><WorkingDir>/w/a&amp;b</WorkingDir><Chamfer>6</Chamfer><StartView>0</StartView>"
                          "<EndView>1000000</EndView><MaxPos>1000000</MaxPos><MinPos>0</MinPos>"
                          "<RecalcFramerate>48000</RecalcFramerate><FullZoom>0</FullZoom><Envelope>0</Envelope>"
                          "<Items/></Lines>");
    addLine("one");
    const std::string withLine = document();
    ComPtr<IATimeLine> line;
    control->get_Item(0, line.put());
    // The line must appear inside Items exactly as its own document reads, so the two writers
    // cannot drift apart.
    EXPECT_NE(withLine.find("<Items>" + xmlOf(line.get()) + "</Items></Lines>"), std::string::npos) << withLine;
}

TEST_F(ControlXml, FlagKeepsLeadingLinesOutOfTheDocumentAndInTheControl)
{
    for (const char* caption : {"l0", "l1", "l2", "l3", "l4"})
        addLine(caption);
    ComPtr<IATimeLine> kept;
    control->get_Item(1, kept.put());
    const std::string all = document(0);

    const std::string tail = document(2);
    EXPECT_EQ(tail.find("<Caption>l1</Caption>"), std::string::npos);
    EXPECT_NE(tail.find("<Caption>l2</Caption><Checked>"), std::string::npos);
    EXPECT_NE(tail.find("<Caption>l4</Caption>"), std::string::npos);

    // l0 and l1 stay, l2 to l4 are removed, and the three lines in tail are appended in their
    // place.
    ASSERT_EQ(put(tail, 2), S_OK);
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"l0", u"l1", u"l2", u"l3", u"l4"}));
    // Compares object identity, not content: a kept line must be the same object, so that pointers
    // held by clients stay valid.
    EXPECT_EQ(timeLines->lineCollection().lines()[1].get(), com::implementationOf<model::Line>(kept.get()));
    for (LONG i = 0; i < 5; ++i)
        EXPECT_EQ(timeLines->lineCollection().lines()[static_cast<size_t>(i)]->index(), i);
    EXPECT_EQ(document(0), all);

    // A negative flag counts as 0; a flag past the end removes nothing and appends.
    EXPECT_EQ(document(-3), all);
    ASSERT_EQ(put(tail, 9), S_OK);
    // The five lines present plus the three in tail.
    EXPECT_EQ(captions().size(), 8u);
}

TEST_F(ControlXml, WriteThenReadRestoresTheWholeTimelineInAnotherControl)
{
    // All of these differ from what a new control writes, so a value lost on the way shows up in
    // the comparison. The fraction in the rate shows that it is not cut to a whole number.
    persistence::ControlDocumentValues stored;
    stored.chamfer = -4;
    stored.startView = 1000;
    stored.endView = 5000;
    stored.maxPos = 7000;
    stored.minPos = -20;
    stored.recalcFramerate = 44100.5;
    stored.fullZoom = 1;
    stored.envelope = VARIANT_TRUE;
    timeLines->storeDocumentValues(stored);
    for (const char* caption : {"drums", "bass"}) {
        ComPtr<IATimeLine> line = addLine(caption);
        for (LONG i = 0; i < 3; ++i) {
            ComPtr<IASelection> clip;
            line->AddSelection(clip.put());
            // Gives the clips 0 to 50, 100 to 150 and 200 to 250. Each also carries its own number
            // as a parameter, so a changed order would show.
            clip->SetPos(100 * i, 100 * i + 50);
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_I4;
            v.lVal = i;
            clip->AddParam(v);
        }
    }
    const std::string original = document();

    ComPtr<IATimeLines> other;
    ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, other.putVoid()), S_OK);
    // Reading a document does not apply its WorkingDir, so the folder is set by hand; otherwise
    // the two documents could differ there.
    other->put_WorkingDir(Bstr(Utf8FromUtf16(timeLines->workingDir())).get());
    ASSERT_EQ(other->PutXMLString(0, Bstr(original).get()), S_OK);
    Bstr copy;
    ASSERT_EQ(other->GetXMLString(0, copy.put()), S_OK);
    EXPECT_EQ(copy.utf8(), original);
}

TEST_F(ControlXml, ValuesAreStoredDirectlyAndMissingOnesKept)
{
    control->put_WorkingDir(Bstr("/mine").get());
    // Turned on first, so that the later 0 proves that a document without FullZoom switches it
    // off, unlike Chamfer, which is kept.
    control->put_FullZoom(VARIANT_TRUE);
    // Storing replaces the whole set, so the current values are read, one is changed and all are
    // put back.
    persistence::ControlDocumentValues before = timeLines->documentValues();
    before.chamfer = 3;
    timeLines->storeDocumentValues(before);
    // The view is inverted, 900 to 100, and starts past MaxPos 500. It must still be stored as
    // written.
    ASSERT_EQ(put("<Lines><WorkingDir>/elsewhere</WorkingDir><StartView>900</StartView><EndView>100</EndView>"
                  "<MaxPos>500</MaxPos><MinPos>50</MinPos><RecalcFramerate>29.97</RecalcFramerate>"
                  "<Envelope>-1</Envelope><Items/></Lines>"),
              S_OK);
    const control::TimelineView& view = timeLines->view();
    const persistence::ControlDocumentValues read = timeLines->documentValues();
    EXPECT_EQ(timeLines->workingDir(), u"/mine");  // not applied
    EXPECT_EQ(read.chamfer, 3);                    // missing: kept
    EXPECT_EQ(view.startView(), 900);              // no clamping, no view rules
    EXPECT_EQ(view.endView(), 100);
    EXPECT_EQ(view.maxPos(), 500);
    EXPECT_EQ(view.minPos(), 50);
    EXPECT_EQ(view.recalcFramerate(), 29.97);
    EXPECT_EQ(view.fullZoom(), 0);  // missing: off
    EXPECT_EQ(read.envelope, -1);

    // The frame rate keeps its floor, and text that is no finite number keeps it.
    struct Case {
        const char* text;
        double rate;
    };
    // The order matters, since all cases run on one control. "nan" and "x" find the 0.01 left by
    // the cases before them, and the last three find the 96000 just set.
    for (const Case c : {Case{"0", 0.01}, Case{"-48000", 0.01}, Case{"nan", 0.01}, Case{"x", 0.01}, Case{"96000", 96000.0},
                         Case{"inf", 96000.0}, Case{"1e999", 96000.0}, Case{"", 96000.0}}) {
        ASSERT_EQ(put(std::string("<Lines><RecalcFramerate>") + c.text + "</RecalcFramerate></Lines>"), S_OK);
        EXPECT_EQ(view.recalcFramerate(), c.rate) << c.text;
    }
}

// A document's range obeys the setters' rule: an empty or inverted one is
// not taken, so ZoomFull still gives a view of some length.
TEST_F(ControlXml, EmptyOrInvertedRangeIsNotTaken)
{
    control->put_MaxPos(5000);
    control->put_MinPos(-100);
    // The last two give only one end, which is judged against the control's other end: MinPos 5000
    // meets the kept MaxPos 5000, and MaxPos -100 meets the kept MinPos -100, so both ranges would
    // be empty.
    const char* ranges[] = {
        "<MinPos>900</MinPos><MaxPos>-900</MaxPos>",
        "<MinPos>900</MinPos><MaxPos>900</MaxPos>",
        "<MinPos>5000</MinPos>",
        "<MaxPos>-100</MaxPos>",
    };
    for (const char* range : ranges) {
        ASSERT_EQ(put(std::string("<Lines>") + range + "</Lines>"), S_OK);
        EXPECT_EQ(timeLines->view().minPos(), -100) << range;
        EXPECT_EQ(timeLines->view().maxPos(), 5000) << range;
        control->ZoomFull();
        LONG start = 0, end = 0;
        control->GetStartView(&start);
        control->GetEndView(&end);
        EXPECT_LT(start, end) << range;
    }
    // A proper range is taken as a pair, even though both ends differ from the current -100 and
    // 5000.
    ASSERT_EQ(put("<Lines><MinPos>-900</MinPos><MaxPos>900</MaxPos></Lines>"), S_OK);
    EXPECT_EQ(timeLines->view().minPos(), -900);
    EXPECT_EQ(timeLines->view().maxPos(), 900);
}

TEST_F(ControlXml, ItemsReplaceTheLinesFromTheFlag)
{
    addLine("a");
    addLine("b");
    // Selects the second line, so that emptying the list leaves the index pointing at nothing
    // unless it is reset.
    control->put_SelectedIndex(1);
    ASSERT_EQ(put("<Lines><Items/></Lines>"), S_OK);
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(timeLines->lineCollection().selectedIndex(), -1);  // names no line any more

    addLine("a");
    addLine("b");
    ASSERT_EQ(put("<Lines/>", 1), S_OK);  // no Items: lines from the flag go, none come
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"a"}));

    // With flag 0 the remaining "a" goes as well. An element in Items that is not an Effect is
    // passed over and takes no place in the order.
    ASSERT_EQ(put("<Lines><Items><Effect><Caption>x</Caption><Selections/></Effect><Other/>"
                  "<Effect><Caption>y</Caption><Selections/></Effect></Items></Lines>"),
              S_OK);
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"x", u"y"}));
}

// A project is read under its own Envelope flag: a control whose flag is
// still off when the project turns it on must still give each selection's
// envelope the selection's span, so that points placed along the clip stay
// where they were saved instead of being clamped into the default range.
TEST_F(ControlXml, SelectionEnvelopesFollowTheDocumentsEnvelopeFlag)
{
    // The test means nothing if the flag is already on, so this precondition is checked first.
    ASSERT_EQ(timeLines->documentValues().envelope, VARIANT_FALSE);
    // ValueX is an absolute timeline position, not an offset into the clip: the first and last
    // points equal Start and End, and 168200 lies 80000 after the start. The text has no spaces
    // because it is also searched for in the written document.
    const std::string points = "<EnvelopeValues>"
                               "<EnvelopeValue><ValueX>88200</ValueX><ValueY>0</ValueY></EnvelopeValue>"
                               "<EnvelopeValue><ValueX>168200</ValueX><ValueY>-8</ValueY></EnvelopeValue>"
                               "<EnvelopeValue><ValueX>408200</ValueX><ValueY>-12</ValueY></EnvelopeValue>"
                               "<EnvelopeValue><ValueX>529200</ValueX><ValueY>0</ValueY></EnvelopeValue>"
                               "</EnvelopeValues>";
    ASSERT_EQ(put("<Lines><MaxPos>3969000</MaxPos><MinPos>0</MinPos><Envelope>-1</Envelope><Items><Effect>"
                  "<Caption>Bass</Caption><Selections><Selection><Start>88200</Start><End>529200</End>" +
                  points + "</Selection></Selections></Effect></Items></Lines>"),
              S_OK);
    // Both sizes are asserted because the next statement indexes the lists without a check.
    ASSERT_EQ(timeLines->lineCollection().lines().size(), 1u);
    ASSERT_EQ(timeLines->lineCollection().lines()[0]->selections().size(), 1u);
    const audio::Envelope& envelope = timeLines->lineCollection().lines()[0]->selections()[0]->state().envelope;
    // Whole numbers below 2^24 fit a float exactly, so comparing with plain equality is sound
    // here.
    EXPECT_EQ(envelope.minX(), 88200.0f);
    EXPECT_EQ(envelope.maxX(), 529200.0f);
    EXPECT_EQ(envelope.points(), (std::vector<audio::EnvelopePoint>{
                                     {88200, 0}, {168200, -8}, {408200, -12}, {529200, 0}}));
    // Written back as it was read.
    EXPECT_NE(document().find(points), std::string::npos);
}

TEST_F(ControlXml, LinesLeavingTheControlAreDetached)
{
    // The test's references keep the line and its clip alive after the control drops them, so
    // their state can still be examined.
    ComPtr<IATimeLine> held = addLine("held");
    ComPtr<IASelection> clip;
    held->AddSelection(clip.put());
    ASSERT_EQ(put("<Lines><Items/></Lines>"), S_OK);
    auto* line = com::implementationOf<model::Line>(held.get());
    // The back pointers of both the line and its selection must be cleared; neither may go on
    // referring to a control it no longer belongs to.
    EXPECT_EQ(line->control(), nullptr);
    EXPECT_EQ(com::implementationOf<model::Selection>(clip.get())->control(), nullptr);
    EXPECT_EQ(held->put_Caption(Bstr("still usable").get()), S_OK);
}

// Values are stored without the property rules, so a document can hold a
// degenerate view and range and inverted clips; the control must still draw.
TEST_F(ControlXml, DegenerateStoredValuesStillRender)
{
    HeadlessSite site({300, 150}, true);
    auto* inPlace = static_cast<INuvInPlaceControl*>(timeLines);
    inPlace->SetSite(&site);
    // The first document has a view of zero length and a clip running from the largest to the
    // smallest 32-bit value. The second has a view 4294967295 long, so a length computed in 32
    // bits would overflow.
    const char* documents[] = {
        "<Lines><StartView>5</StartView><EndView>5</EndView><MaxPos>10</MaxPos><MinPos>0</MinPos>"
        "<RecalcFramerate>0</RecalcFramerate><Envelope>-1</Envelope><Items><Effect><Height>-7</Height><Selections>"
        "<Selection><Start>2147483647</Start><End>-2147483648</End><FadeInLen>-5</FadeInLen>"
        "<FadeOutLen>2147483647</FadeOutLen><CountChannels>0</CountChannels><EnvelopeValues><v><ValueX>-9</ValueX>"
        "</v></EnvelopeValues></Selection></Selections></Effect></Items></Lines>",
        "<Lines><StartView>-2147483648</StartView><EndView>2147483647</EndView><MinPos>-2147483648</MinPos>"
        "<MaxPos>2147483647</MaxPos><Chamfer>-2147483648</Chamfer><Items><Effect><Height>0</Height><Selections>"
        "<Selection><Start>-2147483648</Start><End>2147483647</End></Selection></Selections></Effect></Items></Lines>",
    };
    for (const char* document : documents) {
        EXPECT_EQ(put(document), S_OK);
        EXPECT_NE(timeLines->lastFrame(), nullptr);
    }
    // The site is a local and dies before the fixture's control, so the control has to let go of
    // it here.
    inPlace->SetSite(nullptr);
}

TEST_F(ControlXml, RejectedTextChangesNothing)
{
    addLine("a");
    const std::string before = document();
    // Covers empty text, an unclosed root, a wrong root, two roots, a mismatched closing tag and
    // text without markup.
    for (const char* input : {"", "<Lines>", "<Effect/>", "<Lines/><Lines/>", "<Lines><Items></Lines>", "Lines"}) {
        EXPECT_EQ(put(input), S_FALSE) << input;
        // The line "a" must survive, so text has to be judged before any line is removed or value
        // stored.
        EXPECT_EQ(document(), before) << input;
    }
    EXPECT_EQ(control->GetXMLString(0, nullptr), E_POINTER);
}

}  // namespace
}  // namespace nuv::test
