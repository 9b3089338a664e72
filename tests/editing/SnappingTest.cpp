// Snapping of placed edges: trims and body moves snap to the targets
// SnapMode names within SnapDistance pixels, the host's answers still win,
// Alt suspends it and a guide column shows the target while an edge sits on it.
#include "interaction/GestureFixture.h"
#include "interaction/Snapping.h"
#include "model/Markers.h"
#include "platform/gfx/Surface.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdlib>
#include <string>

namespace nuv::test {
namespace {

TEST(SnapTargets, NearestWithinTheDistanceInPixels)
{
    // 10 positions per pixel.
    const interaction::SnapTargets::ColumnOf column = [](int64_t p) { return p / 10; };
    const interaction::SnapTargets targets({500, 1200, 90}, 0, 8, column);
    EXPECT_EQ(targets.nearest(560), 500);
    EXPECT_EQ(targets.nearest(580), 500);   // 8 pixels
    EXPECT_EQ(targets.nearest(590), std::nullopt);  // 9 pixels
    EXPECT_EQ(targets.nearest(1150), 1200);
    EXPECT_EQ(targets.nearest(100), 90);
    const interaction::SnapTargets grid({}, 250, 3, column);
    EXPECT_EQ(grid.nearest(-240), -250);
    EXPECT_EQ(grid.nearest(780), 750);
    EXPECT_EQ(grid.nearest(880), std::nullopt);
    // A span takes the edge nearer to a target: the end here.
    const auto span = targets.nearestForSpan(420, 1180);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->target, 1200);
    EXPECT_EQ(span->shift, 20);
    EXPECT_FALSE(interaction::SnapTargets().nearest(5));
}

// With NUV_EDITING_PICTURES naming a folder, the frames these tests look at
// are written there for a person to look at too.
void keepPicture(const gfx::Surface* frame, const char* name)
{
    if (const char* folder = std::getenv("NUV_EDITING_PICTURES"); folder && frame)
        frame->writePng(std::string(folder) + "/" + name + ".png");
}

class Snapping : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        ASSERT_EQ(control->QueryInterface(IID_INuvTimeLinesEditing, editing.putVoid()), S_OK);
        control->Add(line.put());
        control->Add(other.put());
        a = clip(line.get(), 2000, 4000);
        b = clip(other.get(), 5000, 7000);
        IAMarkers* markers = nullptr;
        control->get_Markers(&markers);
        LONG index = 0;
        markers->Add(4600, &index);
        markers->Release();
        IAScale* scale = nullptr;
        control->get_Scale(&scale);
        scale->put_StartSelect(4800);
        scale->put_EndSelect(4800);
        scale->Release();
        layOut();
        sink->events.clear();
    }

    // Drags a's end edge from its column to `x` and releases there.
    void trimEnd(LONG x, bool altHeld = false)
    {
        const LONG y = midY(line.get());
        const LONG from = xOf(line.get(), endOf(a.get()));
        press({from, y});
        if (altHeld)
            message(WM_SYSKEYDOWN, WPARAM(VK_MENU), 0);
        moveTo({x, y});
        release({x, y});
        if (altHeld)
            message(WM_SYSKEYUP, WPARAM(VK_MENU), 0);
    }
    // The last end the host was told of while the edge moved.
    int64_t lastReportedEnd() const
    {
        int64_t end = -1;
        for (const auto& e : sink->events)
            if (e.id == DISPID_ItemChangeing && e.args[0].value == 4)
                end = e.args[4].value;
        return end;
    }

    ComPtr<INuvTimeLinesEditing> editing;
    ComPtr<IATimeLine> line, other;
    ComPtr<IASelection> a, b;
};

TEST_F(Snapping, TrimmedEdgesSnapToTheTargetsTheModeNames)
{
    struct Case {
        const char* name;
        LONG mode, distance;
        LONG near;       // the position the pointer is taken to ...
        int pixelsOff;   // ... plus this many pixels
        LONG expected;   // -1: where the pointer is, unsnapped
    };
    const Case cases[] = {
        {"off", 0, 8, 5000, -4, -1},
        {"other clip's start", snapSelections, 8, 5000, -4, 5000},
        {"other clip's start, beyond the distance", snapSelections, 8, 5000, -12, -1},
        {"other clip's start, small distance", snapSelections, 3, 5000, -4, -1},
        {"marker", snapMarkers, 8, 4600, 3, 4600},
        {"marker not in the mode", snapSelections, 8, 4600, 3, -1},
        {"cursor", snapCursor, 8, 4800, -2, 4800},
        {"nearest of several", snapMarkers | snapCursor, 8, 4600, 4, 4600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->put_EndPos(4000);
        layOut();
        editing->put_SnapMode(c.mode);
        editing->put_SnapDistance(c.distance);
        sink->events.clear();
        const LONG x = xOf(line.get(), c.near) + c.pixelsOff;
        trimEnd(x);
        const LONG unsnapped = 4000 + (posAt(line.get(), x) - posAt(line.get(), xOf(line.get(), 4000)));
        const LONG expected = c.expected < 0 ? unsnapped : c.expected;
        EXPECT_EQ(endOf(a.get()), expected);
        EXPECT_EQ(lastReportedEnd(), expected);
        expectIdle();
    }
}

TEST_F(Snapping, TicksAltAndTheHostsAnswer)
{
    editing->put_SnapMode(snapScaleTicks);
    const LONG x = xOf(line.get(), 4900);
    trimEnd(x);
    const int64_t step = timeLines->scaleTickStep();
    ASSERT_GT(step, 0);
    EXPECT_EQ(endOf(a.get()) % step, 0);
    EXPECT_LE(std::abs(xOf(line.get(), endOf(a.get())) - x), 8);

    // Alt held: where the pointer is.
    a->put_EndPos(4000);
    layOut();
    editing->put_SnapMode(snapSelections);
    const LONG near = xOf(line.get(), 5000) - 3;
    trimEnd(near, true);
    EXPECT_EQ(endOf(a.get()), 4000 + (posAt(line.get(), near) - posAt(line.get(), xOf(line.get(), 4000))));

    // The host moves the snapped edge: its value stands.
    a->put_EndPos(4000);
    layOut();
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        if (id == DISPID_ItemChangeing && params->rgvarg[6].lVal == 4)
            *params->rgvarg[2].plVal = 4444;
    };
    trimEnd(near);
    sink->onEvent = nullptr;
    EXPECT_EQ(endOf(a.get()), 4444);
    expectIdle();
}

TEST_F(Snapping, BodyMoveSnapsTheNearerEdge)
{
    editing->put_SnapMode(snapSelections);
    const POINT from = bodyPoint(line.get(), a.get());
    // 1000 positions to the right but a few pixels short: the end meets b's start.
    const LONG shift = xOf(line.get(), 5000) - xOf(line.get(), 4000) - 3;
    drag(from, {from.x + shift, from.y});
    EXPECT_EQ(startOf(a.get()), 3000);
    EXPECT_EQ(endOf(a.get()), 5000);
    expectIdle();

    // Off: the same gesture lands where the pointer is.
    editing->put_SnapMode(snapOff);
    a->put_StartPos(2000);
    a->put_EndPos(4000);
    layOut();
    const POINT again = bodyPoint(line.get(), a.get());
    drag(again, {again.x + shift, again.y});
    EXPECT_NE(endOf(a.get()), 5000);
    EXPECT_EQ(endOf(a.get()) - startOf(a.get()), 2000);
}

TEST_F(Snapping, AGroupMovesWithItsDraggedSelectionsSnap)
{
    ComPtr<IASelection> c = clip(other.get(), 500, 1500);
    layOut();
    keyDown(VK_SHIFT);
    for (const auto& [l, s] : {std::pair{line.get(), a.get()}, std::pair{other.get(), c.get()}}) {
        const POINT p = bodyPoint(l, s);
        press(p);
        release(p);
    }
    keyUp(VK_SHIFT);
    ASSERT_TRUE(impl(a.get()).state().grouped);
    ASSERT_TRUE(impl(c.get()).state().grouped);
    editing->put_SnapMode(snapSelections);
    const POINT from = bodyPoint(line.get(), a.get());
    const LONG shift = xOf(line.get(), 5000) - xOf(line.get(), 4000) - 4;  // a's end short of b's start
    drag(from, {from.x + shift, from.y});
    EXPECT_EQ(startOf(a.get()), 3000);
    EXPECT_EQ(endOf(a.get()), 5000);
    EXPECT_EQ(startOf(c.get()), 1500);  // moved by the same 1000
    EXPECT_EQ(endOf(c.get()), 2500);
    expectIdle();
}

TEST_F(Snapping, CopyDroppedOnAnotherLineSnaps)
{
    editing->put_SnapMode(snapMarkers);
    const POINT from = bodyPoint(line.get(), a.get());
    // Onto the other line, the end a few pixels past the marker at 4600.
    const LONG shift = xOf(line.get(), 4600) - xOf(line.get(), 4000) + 3;
    press(from);
    keyDown(VK_CONTROL);
    moveTo({from.x + shift / 2, midY(other.get())}, MK_LBUTTON | MK_CONTROL);
    moveTo({from.x + shift, midY(other.get())}, MK_LBUTTON | MK_CONTROL);
    release({from.x + shift, midY(other.get())}, MK_CONTROL);
    keyUp(VK_CONTROL);
    ASSERT_EQ(count(other.get()), 2);
    ComPtr<IASelection> copy;
    other->get_Selection(1, copy.put());
    EXPECT_EQ(startOf(copy.get()), 2600);
    EXPECT_EQ(endOf(copy.get()), 4600);
    EXPECT_EQ(startOf(a.get()), 2000);  // the original stays
    const RecordedEvent* end = nullptr;
    for (const auto& e : sink->events)
        if (e.id == DISPID_EndSelDrag)
            end = &e;
    ASSERT_NE(end, nullptr);
    expectIdle();
}

TEST_F(Snapping, TheGuideShowsWhileTheEdgeSitsOnTheTarget)
{
    editing->put_SnapMode(snapSelections);
    control->put_CursorColor(RGB(0, 0, 255));
    const LONG y = midY(line.get());
    const LONG target = xOf(line.get(), 5000);
    const auto guidePixels = [&] {
        const gfx::Surface* frame = timeLines->lastFrame();
        int count = 0;
        // The target's columns (the frame's axis and the lines' may differ by
        // one) over both lines.
        for (int x = target - 1; x <= target + 1; ++x)
            for (int row = rectOf(line.get()).top; row < rectOf(other.get()).bottom; ++row)
                count += (frame->pixel(x, row) & 0xFFFFFF) == 0x0000FF;
        return count;
    };
    const int before = guidePixels();
    press({xOf(line.get(), 4000), y});
    moveTo({target - 4, y});
    keepPicture(timeLines->lastFrame(), "snap_guide");
    EXPECT_GT(guidePixels(), before + 40);
    moveTo({target - 30, y});  // off the target: the guide goes
    EXPECT_EQ(guidePixels(), before);
    moveTo({target - 2, y});
    release({target - 2, y});
    EXPECT_EQ(guidePixels(), before);
    EXPECT_EQ(endOf(a.get()), 5000);
}

// The two parts of a split clip are drawn as two clips: their edges meet at the cut.
TEST_F(Snapping, ASplitClipIsDrawnAsTwo)
{
    const LONG cut = xOf(line.get(), 3000);
    const auto column = [&](LONG x) {
        std::vector<uint32_t> pixels;
        for (int row = rectOf(line.get()).top; row < rectOf(line.get()).bottom; ++row)
            pixels.push_back(timeLines->lastFrame()->pixel(x, row));
        return pixels;
    };
    const auto before = column(cut);
    ComPtr<IASelection> right;
    ASSERT_EQ(editing->SplitSelection(0, 0, 3000, right.put()), S_OK);
    layOut();
    keepPicture(timeLines->lastFrame(), "split_clip");
    EXPECT_NE(column(cut), before);                   // an edge where the cut is
    EXPECT_EQ(count(line.get()), 2);
    EXPECT_EQ(startOf(right.get()), 3000);
    EXPECT_EQ(endOf(right.get()), 4000);
    EXPECT_EQ(endOf(a.get()), 3000);
}

}  // namespace
}  // namespace nuv::test
