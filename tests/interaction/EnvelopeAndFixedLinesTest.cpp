// Envelope points edited with the right button, and lines partly under the
// fixed lines.
#include "GestureFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// Edits a clip's envelope with right-button presses and moves, and checks in a second fixture
// which line a press selects where a scrolled line lies partly under a fixed one. The envelope
// fixture gives the clip audio content and maps the envelope onto the clip's pixel area, so tests
// can go from pixels to points and back. The fixed-line test scrolls first and then searches the
// laid-out rectangles for a line that is partly covered.
class EnvelopeEditTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        line = addLine();
        wave = clip(line.get(), 1000, 5000);
        layOut();
        model::SelectionState& s = impl(wave.get()).state();
        s.contentKind = model::ContentKind::audio;  // shown as a wave
        // Gives the envelope the clip's own time range, so its first point lies at x 1000.
        s.envelope.assignRange(1000.0f, 5000.0f);
        const RECT r = rectOf(line.get());
        left = xOf(line.get(), 1000);
        right = xOf(line.get(), 5000);
        top = r.top + 4;
        bottom = r.bottom - 4;
        // Takes width and height, not the right and bottom edges; the area is inset 4 pixels from
        // the line's top and bottom.
        s.envelope.setClipRect(left, top, right - left, bottom - top);
        control->put_Envelope(VARIANT_TRUE);
        layOut();
        sink->events.clear();
    }
    audio::Envelope& envelope() { return impl(wave.get()).state().envelope; }
    void rightPress(POINT p) { message(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y)); }
    void rightRelease(POINT p) { message(WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }

    ComPtr<IATimeLine> line;
    ComPtr<IASelection> wave;
    LONG left = 0, right = 0, top = 0, bottom = 0;
};

TEST_F(EnvelopeEditTest, RightPressAddsAPointThatDragsAndLeavesBeyondTheArea)
{
    const size_t before = envelope().points().size();
    const POINT p{(left + right) / 2, (top + bottom) / 2};
    rightPress(p);
    EXPECT_EQ(envelope().points().size(), before + 1);
    EXPECT_EQ(site->cursorId(), 282);
    EXPECT_TRUE(site->hasCapture());
    moveTo({p.x + 10, p.y - 6}, MK_RBUTTON);
    // Index 1 because the new point sorts in after the first end point. One pixel of tolerance
    // allows for rounding between pixels and envelope values.
    const auto moved = envelope().toPixel(envelope().points()[1]);
    EXPECT_NEAR(moved.x, p.x + 10, 1);
    EXPECT_NEAR(moved.y, p.y - 6, 1);
    // Far outside the area the interior point goes.
    moveTo({p.x, bottom + 60}, MK_RBUTTON);
    // The point is gone during the move already; the release only ends the capture.
    EXPECT_EQ(envelope().points().size(), before);
    rightRelease({p.x, bottom + 60});
    EXPECT_FALSE(site->hasCapture());
    EXPECT_EQ(countOf(DISPID_MouseDown), 0u);
    EXPECT_EQ(countOf(DISPID_MouseUp), 0u);
    // Back at zero: the edit left no freeze of the frames behind.
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
}

TEST_F(EnvelopeEditTest, EndPointsMoveOnlyVerticallyAndPointsStopAt150)
{
    const audio::PixelPoint firstPixel = envelope().toPixel(envelope().points().front());
    rightPress({firstPixel.x, firstPixel.y});
    moveTo({firstPixel.x + 30, top + 2}, MK_RBUTTON);
    rightRelease({firstPixel.x + 30, top + 2});
    EXPECT_FLOAT_EQ(envelope().points().front().x, 1000.0f);
    EXPECT_NE(envelope().toPixel(envelope().points().front()).y, firstPixel.y);

    // Ends only because addPoint accepts further points at the same place, each making the list
    // longer.
    while (envelope().points().size() < audio::Envelope::kMaxEditPoints)
        envelope().addPoint(3000.0f, 0.0f);
    // A fifth of the way along is time 1800, away from the points stacked at 3000 and from both
    // ends, so this press would add a point if there were room.
    const POINT empty{left + (right - left) / 5, bottom - 2};
    rightPress(empty);
    rightRelease(empty);
    EXPECT_EQ(envelope().points().size(), audio::Envelope::kMaxEditPoints);
}

class FixedLinesTest : public GestureTest {};

TEST_F(FixedLinesTest, LinePartlyUnderTheFixedLinesIsNotSelected)
{
    std::vector<ComPtr<IATimeLine>> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(addLine());
    control->put_FixedLines(1);
    layOut();
    // Scroll so that a line's top slides under the fixed line.
    timeLines->vScrollBar().setPosition(30);
    layOut();
    const RECT fixedRect = rectOf(lines[0].get());
    IATimeLine* covered = nullptr;
    for (size_t i = 1; i < lines.size() && !covered; ++i) {
        const RECT r = rectOf(lines[i].get());
        // With a fixed line down to 84, a line from 54 to 114 qualifies: it starts above that edge
        // and ends below it.
        if (r.top < fixedRect.bottom && r.bottom > fixedRect.bottom)
            covered = lines[i].get();
    }
    // Also keeps the null pointer out of rectOf below.
    ASSERT_TRUE(covered) << "no line lies partly under the fixed line";
    sink->events.clear();
    const POINT p{300, rectOf(covered).bottom - 8};
    press(p);
    release(p);
    // Starts at a value that is neither expected result, so -1 must come from the control.
    LONG selected = 5;
    control->get_SelectedIndex(&selected);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(countOf(DISPID_LineMouseDown) + countOf(DISPID_CaptionMouseDown), 0u);
    // A press on the fixed line over it selects the fixed line.
    press({300, fixedRect.top + 5});
    release({300, fixedRect.top + 5});
    control->get_SelectedIndex(&selected);
    EXPECT_EQ(selected, 0);
}

}  // namespace
