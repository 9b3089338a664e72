// Markers with their numbers, the scale cursor, edit guides and the end
// marker, as the pixels each one adds to the frame.
#include "CursorFixture.h"

#include "model/Line.h"
#include "model/Selection.h"

namespace nuv::test {
namespace {

class CursorLayersTest : public CursorTest {
protected:
    // The pixels the marker changes, with the scale cursor moved out of view.
    PixelSet markerPixels(LONG pos, OLE_COLOR own = 0)
    {
        scale->SelectionRange(900000, 900000);  // out of view
        const auto before = paint();
        LONG index = -1;
        markers->Add(pos, &index);
        if (own)
            markers->put_MarkerColor(index, own);
        const auto after = paint();
        markers->RemoveAll();
        return changedPixels(before, after, {0, 0, 400, 200});
    }
};

// The head: rows t + 1 ... t + 4, 7, 5, 3 and 1 pixels wide around x.
PixelSet headAt(int x, int top)
{
    PixelSet head;
    for (int row = 0; row < 4; ++row)
        for (int dx = -(3 - row); dx <= 3 - row; ++dx)
            head.insert({x + dx, top + row});
    return head;
}

TEST_F(CursorLayersTest, MarkerLineHeadAndNumberInItsColour)
{
    control->put_MarkerColor(RGB(10, 200, 30));
    const int x = 150;
    const PixelSet pixels = markerPixels(posAt(x));
    const auto frame = *site->lastFrame();
    (void)frame;

    // Head and line (csDot from t + 1 to the bottom of the scale) in MarkerColor.
    PixelSet expected = headAt(x, kT + 1);
    for (int y : dashRows(kT + 1, kScaleBottom, 2))
        expected.insert({x, y});
    PixelSet shape;
    for (auto p : pixels)
        if (p.first < x + 7)
            shape.insert(p);
    EXPECT_EQ(shape, expected);

    // The number "1" starts at x + 7, S - 13 below t, within the scale.
    PixelSet number;
    for (auto p : pixels)
        if (p.first >= x + 7)
            number.insert(p);
    ASSERT_FALSE(number.empty());
    const RECT box = boundsOf(number);
    EXPECT_GE(box.left, x + 7);
    EXPECT_LE(box.right, x + 7 + 8);
    EXPECT_GE(box.top, kT + 24 - 13);
    EXPECT_LE(box.bottom, kScaleBottom);
}

TEST_F(CursorLayersTest, MarkerOwnColourOverridesMarkerColor)
{
    control->put_MarkerColor(RGB(10, 200, 30));
    { LONG added = 0; markers->Add(posAt(150), &added); }
    LONG second = -1;
    markers->Add(posAt(250), &second);
    markers->put_MarkerColor(second, RGB(40, 50, 250));
    const auto frame = paint();
    EXPECT_EQ(frame.at(150, kT + 4), colour(RGB(10, 200, 30)));
    EXPECT_EQ(frame.at(250, kT + 4), colour(RGB(40, 50, 250)));
}

TEST_F(CursorLayersTest, LinesReachTheCursorBottomOfEachCursorType)
{
    // Lines so that scsFull has something to cross; the bottom of the lines
    // region is b - H = 199 (no horizontal bar).
    addLine();
    addLine();
    const struct {
        CursorType type;
        int lowestRow;  // of the marker's column
    } cases[] = {
        {scsNone, kT + 4},           // only the head
        {scsScale, kScaleBottom - 1},
        {scsFull, 198},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        control->put_CursorType(c.type);
        control->put_CursorStyle(csSolid);
        const PixelSet pixels = markerPixels(posAt(200));
        const std::vector<int> rows = rowsOf(pixels, 200, 0, 200);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), kT + 1);
        EXPECT_EQ(rows.back(), c.lowestRow);
        if (c.type == scsNone) {
            // No line: a column beside the head is untouched below it as well.
            EXPECT_EQ(rows.size(), 4u);
        } else {
            EXPECT_EQ(rows.size(), size_t(c.lowestRow - kT));  // solid
        }
    }
}

TEST_F(CursorLayersTest, EveryCursorStyleDashesFromTheTopOfTheLine)
{
    const struct {
        CursorStyle style;
        int n;
    } cases[] = {{csSolid, 0}, {csDotDot, 1}, {csDot, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        control->put_CursorStyle(c.style);
        const PixelSet pixels = markerPixels(posAt(200));
        // Below the head the column is the line alone.
        std::vector<int> expected;
        for (int y : dashRows(kT + 1, kScaleBottom, c.n))
            if (y > kT + 4)
                expected.push_back(y);
        EXPECT_EQ(rowsOf(pixels, 200, kT + 5, 200), expected);
    }
}

TEST_F(CursorLayersTest, MarkersAreDrawnOnlyWhereTheAxisIsVisible)
{
    // The first visible column is x0; R = 399 is the first one not visible.
    const struct {
        LONG pos;
        bool drawn;
    } cases[] = {
        {posAt(kX0), true},
        {posAt(kX0 - 1), false},
        {posAt(398), true},
        {posAt(399), false},
        {-5000000, false},
        {2000000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(!markerPixels(c.pos).empty(), c.drawn);
    }
    // At x0 the head is cut at l + 1 only: all seven columns of its top row show.
    const PixelSet atLeft = markerPixels(posAt(kX0));
    EXPECT_TRUE(atLeft.count({kX0 - 3, kT + 1}));
}

TEST_F(CursorLayersTest, NumberPositionPlacesTheNumbers)
{
    const struct {
        ModeDraw mode;
        int offset;  // from t
    } cases[] = {
        {mdUp, 24 - 13},
        {mdDown, 198 - 10},       // (b - t) - 10 - H
        {mdCentre, 198 / 2 - 5},  // (b - t) / 2 - 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        control->put_NumberPosition(c.mode);
        control->put_CursorType(scsNone);  // the number alone right of the head
        PixelSet number;
        for (auto p : markerPixels(posAt(150)))
            if (p.first >= 157)
                number.insert(p);
        ASSERT_FALSE(number.empty());
        const RECT box = boundsOf(number);
        EXPECT_GE(box.top, kT + c.offset);
        EXPECT_LE(box.bottom, kT + c.offset + 13);
        EXPECT_GE(box.left, 157);
    }
}

// The pixels of the scale band in one colour (the cursor colours appear
// nowhere else there, whatever the scale paints under them).
PixelSet pixelsOf(const HeadlessSite::Frame& frame, gfx::Argb wanted)
{
    PixelSet pixels;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.at(x, y) == wanted)
                pixels.insert({x, y});
    return pixels;
}

TEST_F(CursorLayersTest, ScaleCursorPointAndRangeEnds)
{
    control->put_CursorStyle(csSolid);
    control->put_CursorColor(RGB(0, 128, 0));
    control->put_SelCursorColor(RGB(255, 128, 0));

    // A point: a green line from t + 1 and the triangle.
    scale->SelectionRange(posAt(120), posAt(120));
    PixelSet expected = headAt(120, kT + 1);
    for (int y = kT + 1; y < kScaleBottom; ++y)
        expected.insert({120, y});
    EXPECT_EQ(pixelsOf(paint(), colour(RGB(0, 128, 0))), expected);
    EXPECT_TRUE(pixelsOf(*site->lastFrame(), colour(RGB(255, 128, 0))).empty());

    // A range, given in either order: orange ends whose flags point at each other.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        if (reversed)
            scale->SelectionRange(posAt(300), posAt(120));
        else
            scale->SelectionRange(posAt(120), posAt(300));
        PixelSet ends;
        for (int i = 1; i <= 4; ++i)
            for (int y = kT + 1; y < kT + 1 + i; ++y) {
                for (int x = 120; x < 120 + 5 - i; ++x)
                    ends.insert({x, y});
                for (int x = 300 - 5 + i; x < 300; ++x)
                    ends.insert({x, y});
            }
        for (int y = kT + 1; y < kScaleBottom; ++y) {
            ends.insert({120, y});
            ends.insert({300, y});
        }
        EXPECT_EQ(pixelsOf(paint(), colour(RGB(255, 128, 0))), ends);
        EXPECT_TRUE(pixelsOf(*site->lastFrame(), colour(RGB(0, 128, 0))).empty());
    }
}

TEST_F(CursorLayersTest, ScaleCursorHeadsStayInsideTheTimeAxis)
{
    control->put_CursorStyle(csSolid);
    control->put_CursorColor(RGB(0, 128, 0));
    control->put_SelCursorColor(RGB(255, 128, 0));
    // A point at x0: the head's columns left of x0 are cut.
    scale->SelectionRange(posAt(kX0), posAt(kX0));
    const RECT point = boundsOf(pixelsOf(paint(), colour(RGB(0, 128, 0))));
    EXPECT_EQ(point.left, kX0);
    EXPECT_EQ(point.right, kX0 + 4);
    // An upper end at R - 1 = 398: its line shows, its flag stays left of it.
    scale->SelectionRange(posAt(200), posAt(398));
    const PixelSet range = pixelsOf(paint(), colour(RGB(255, 128, 0)));
    EXPECT_EQ(boundsOf(range).right, 399);
    EXPECT_TRUE(range.count({394, kT + 1}));
}

TEST_F(CursorLayersTest, EditGuidesOfTheSelectedLine)
{
    control->put_CursorStyle(csSolid);
    control->put_CursorType(scsFull);
    scale->SelectionRange(900000, 900000);  // out of view
    auto line = addLine();
    auto clip = addSelection(line.get(), posAt(100), posAt(300));
    control->put_SelectedIndex(0);
    model::SelectionState& state = com::implementationOf<model::Selection>(clip.get())->state();
    state.fadeInLen = 20000;
    state.fadeOutLen = 500000;  // longer than the clip: the guide is limited to its start
    const auto none = paint();

    using model::EditState;
    const struct {
        EditState editState;
        VARIANT_BOOL fades;
        std::optional<int> x;
    } cases[] = {
        {EditState::startEdge, VARIANT_FALSE, 100}, {EditState::endEdge, VARIANT_FALSE, 300},
        {EditState::fadeIn, VARIANT_TRUE, 120},     {EditState::fadeOut, VARIANT_TRUE, 100},
        {EditState::fadeIn, VARIANT_FALSE, {}},     {EditState::body, VARIANT_TRUE, {}},
        {EditState::inLine, VARIANT_TRUE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<LONG>(c.editState));
        clip->put_FadeEnabled(c.fades);
        const auto reference = c.fades ? [&] {
            state.editState = EditState::none;
            return paint();
        }()
                                       : none;
        state.editState = c.editState;
        const PixelSet guide = changedPixels(reference, paint(), {0, 0, 400, 200});
        state.editState = EditState::none;
        if (!c.x) {
            EXPECT_TRUE(guide.empty());
            continue;
        }
        // From the frame's top t down to b - H, one column.
        const RECT box = boundsOf(guide);
        EXPECT_EQ(box.left, *c.x);
        EXPECT_EQ(box.right, *c.x + 1);
        EXPECT_EQ(box.top, kT);
        EXPECT_EQ(box.bottom, 199);
    }

    // No guides without a selected line, nor with scsNone.
    control->put_SelectedIndex(-1);
    const auto unselected = paint();
    state.editState = EditState::startEdge;
    EXPECT_TRUE(changedPixels(unselected, paint(), {0, 0, 400, 200}).empty());
    control->put_SelectedIndex(0);
    control->put_CursorType(scsNone);
    state.editState = EditState::none;
    const auto noLines = paint();
    state.editState = EditState::startEdge;
    EXPECT_TRUE(changedPixels(noLines, paint(), {0, 0, 400, 200}).empty());
    state.editState = EditState::none;
}

TEST_F(CursorLayersTest, EndMarkerInPureRedAndHiddenBelowOne)
{
    control->put_CursorStyle(csSolid);
    scale->SelectionRange(900000, 900000);  // out of view
    const auto none = paint();
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = posAt(250);
    control->SetAdditionalParam(Bstr("EndMarkerPos").get(), value);
    const PixelSet shown = changedPixels(none, paint(), {0, 0, 400, 200});
    PixelSet expected = headAt(250, kT + 1);
    for (int y = kT + 1; y < kScaleBottom; ++y)
        expected.insert({250, y});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(site->lastFrame()->at(250, 12), 0xFFFF0000u);

    value.lVal = 0;
    control->SetAdditionalParam(Bstr("EndMarkerPos").get(), value);
    EXPECT_TRUE(changedPixels(none, paint(), {0, 0, 400, 200}).empty());
}

TEST_F(CursorLayersTest, TenThousandMarkersDrawTheVisibleOnes)
{
    control->put_MarkerColor(RGB(10, 200, 30));
    control->put_CursorStyle(csSolid);
    // Most of them far outside the view, a few hundred inside.
    control->BeginUpdate();
    for (LONG i = 0; i < 10000; ++i)
        { LONG added = 0; markers->Add(i * 3000 - 15000000, &added); }
    control->EndUpdate();
    const auto frame = *site->lastFrame();
    LONG count = 0;
    markers->get_Count(&count);
    EXPECT_EQ(count, 10000);
    // Marker positions 0, 3000, ...: column 68 + 3k in view.
    EXPECT_EQ(frame.at(kX0 + 30, 20), colour(RGB(10, 200, 30)));
    EXPECT_EQ(frame.at(398, 20), colour(RGB(10, 200, 30)));
}

}  // namespace
}  // namespace nuv::test
