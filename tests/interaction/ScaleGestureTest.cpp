// The scale's gestures through window messages: the events in order with
// their arguments, the cursor or range afterwards, the capture.
#include "ScaleGestureFixture.h"

#include <algorithm>
#include <cmath>

namespace nuv::test {
namespace {

using Events = std::vector<Fired>;

Fired posChanging(LONG type, LONG left, LONG top) { return {kPosChanging, {type, left, top}}; }
Fired posChange() { return {kPosChange, {}}; }

TEST_F(ScaleGestureTest, AClickPlacesThePointCursor)
{
    const LONG x = xOf(6000), p = clickPos(x);
    press({x, middle()});
    EXPECT_TRUE(site->hasCapture());
    EXPECT_TRUE(scaleImpl().inGesture());
    EXPECT_EQ(fired(), (Events{posChanging(0, xOf(p), bottom()), posChanging(1, xOf(p), bottom())}));
    clearEvents();
    release({x, middle()});
    EXPECT_EQ(fired(), (Events{posChange(), posChanging(3, 0, 0)}));
    EXPECT_EQ(startSelect(), p);
    EXPECT_EQ(endSelect(), p);
    EXPECT_FALSE(site->hasCapture());
    EXPECT_FALSE(scaleImpl().inGesture());
    EXPECT_FALSE(markersImpl().isDragging());
}

TEST_F(ScaleGestureTest, AClickThenADragToTheLeftSelectsARangeReorderedOnce)
{
    const LONG x = xOf(6000);
    press({x, middle()});
    moveTo({x - 3, middle()});  // within 4 pixels: nothing moves
    moveTo({x - 50, middle()});
    moveTo({x - 80, middle()});
    clearEvents();
    release({x - 80, middle()});
    EXPECT_EQ(fired(), (Events{posChange(), posChanging(3, 0, 0)}));
    EXPECT_EQ(startSelect(), clickPos(x - 80));
    EXPECT_EQ(endSelect(), clickPos(x));
}

// Presses on the cursor, the range and its ends, then moves: the events
// of the press and of each step, and the selection at the release.
TEST_F(ScaleGestureTest, GrabbedEdgesAndRangesFollowThePointer)
{
    struct Case {
        const char* name;
        LONG start, end;      // selection before the press
        LONG pressPos;        // where the press lands (column of this position) ...
        LONG pressOffset;     // ... plus these pixels
        LONG dx;              // the drag, in pixels
        LONG pressType;       // PosChanging at the press
        bool pressOnEnd;      // its Left is the end's column, else the start's
        LONG stepType;        // PosChanging of each step
        LONG movedStart, movedEnd;  // -1: computed from the drag
    };
    const Case cases[] = {
        {"point cursor moves", 3000, 3000, 3000, 2, 60, 0, false, 1, -1, -1},
        {"range start", 2000, 5000, 2000, -2, -40, 0, false, 1, -1, 5000},
        {"range end", 2000, 5000, 5000, 2, 40, -1, true, 2, 2000, -1},
        {"whole range", 2000, 5000, 3500, 0, 30, 0, false, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scale->SelectionRange(c.start, c.end);
        clearEvents();
        const POINT at{xOf(c.pressPos) + c.pressOffset, middle()};
        press(at);
        const LONG pressLeft = xOf(c.pressOnEnd ? c.end : c.start);
        EXPECT_EQ(fired(), (Events{posChanging(c.pressType, pressLeft, bottom())}));
        moveTo({at.x + 4, at.y});  // 4 pixels do not move anything
        EXPECT_EQ(startSelect(), c.start);
        EXPECT_EQ(endSelect(), c.end);
        clearEvents();
        moveTo({at.x + c.dx, at.y});
        const Events step = fired();
        ASSERT_EQ(step.size(), 1u);
        EXPECT_EQ(step[0].args[0], c.stepType);
        release({at.x + c.dx, at.y});

        const LONG shift = posAt(at.x + c.dx) - posAt(at.x);
        LONG start = c.movedStart, end = c.movedEnd;
        if (c.stepType == 1 && c.movedEnd == -1) {  // the cursor or the whole range
            start = c.start + shift;
            end = c.end + shift;
        } else if (c.stepType == 1) {
            start = clickPos(at.x + c.dx);
        } else {
            end = clickPos(at.x + c.dx);
        }
        EXPECT_EQ(startSelect(), start);
        EXPECT_EQ(endSelect(), end);
        EXPECT_EQ(fired().back(), posChanging(3, 0, 0));
    }
}

TEST_F(ScaleGestureTest, AMovedRangeStopsAtMaxPosWithItsLength)
{
    control->put_MaxPos(12000);
    scale->SelectionRange(2000, 3000);
    const POINT at{xOf(2500), middle()};
    press(at);
    moveTo({band().right + 400, at.y});  // the capture delivers moves outside the window
    release({band().right + 400, at.y});
    EXPECT_EQ(endSelect(), 12000);
    EXPECT_EQ(startSelect(), 11000);
}

TEST_F(ScaleGestureTest, CursorsFollowTheZoneUnderThePointer)
{
    scale->SelectionRange(2000, 5000);
    addMarkers({8000});
    struct Case {
        POINT at;
        int cursor;
    };
    const Case cases[] = {
        {{xOf(2000) - 2, middle()}, 106},
        {{xOf(5000) + 2, middle()}, 204},
        {{xOf(3500), middle()}, 205},
        {{xOf(8000), upper()}, 220},
    };
    for (const Case& c : cases) {
        moveTo(c.at, 0);
        EXPECT_EQ(site->cursorId(), c.cursor) << c.at.x << ", " << c.at.y;
    }
    // The marker's tooltip tool covers it, with its text.
    markers->put_ToolTipText(0, Bstr("eight").get());
    markersImpl().resetShownTip();
    moveTo({xOf(8000) + 1, upper()}, 0);
    bool found = false;
    for (const auto& [id, window] : site->toolTipWindows())
        for (const auto& [toolId, tool] : window.tools)
            if (toolId == model::Markers::kToolId) {
                found = true;
                EXPECT_EQ(tool.rect.left, xOf(8000) - 8);
                EXPECT_EQ(tool.rect.right, xOf(8000) + 8);
                EXPECT_EQ(tool.text, "eight");
            }
    EXPECT_TRUE(found);
    moveTo({xOf(7000), lower()}, 0);
    EXPECT_EQ(site->cursorId(), 0);  // the arrow again
}

// ---- markers ----

TEST_F(ScaleGestureTest, AMarkerDraggedPastItsNeighbourKeepsItsIndexUntilTheRelease)
{
    addMarkers({2000, 4000, 6000});
    clearEvents();
    const POINT at{xOf(2000), upper()};
    press(at);
    EXPECT_TRUE(fired().empty());  // nothing at the press
    const LONG steps[] = {30, 90, 150};
    for (LONG dx : steps)
        moveTo({at.x + dx, at.y});
    const LONG moved = 2000 + posAt(at.x + 150) - posAt(at.x);
    ASSERT_GT(moved, 4000);
    ASSERT_LT(moved, 6000);
    EXPECT_EQ(markerPositions(), (std::vector<LONG>{moved, 4000, 6000}));  // unsorted meanwhile
    release({at.x + 150, at.y});
    EXPECT_EQ(fired(), (Events{{kMarkerPosChanging, {0}},
                               {kMarkerPosChanging, {0}},
                               {kMarkerPosChanging, {0}},
                               {kMarkerPosChanging, {0}},  // the release's last step
                               {kMarkerPosChange, {0, 1}},
                               posChanging(3, 0, 0)}));
    EXPECT_EQ(markerPositions(), (std::vector<LONG>{4000, moved, 6000}));
    EXPECT_EQ(startSelect(), 0);  // the cursor stayed
    EXPECT_EQ(endSelect(), 0);
    EXPECT_FALSE(markersImpl().isDragging());
    // Outside a gesture SetMarker sorts again.
    LONG newIndex = -1;
    markers->SetMarker(0, 7000, &newIndex);
    EXPECT_EQ(newIndex, 2);
}

TEST_F(ScaleGestureTest, WhereAPressOnAMarkerGrabsIt)
{
    scale->SelectionRange(3000, 3000);
    addMarkers({3000, 8000});
    struct Case {
        const char* name;
        POINT at;
        bool grabsMarker;
    };
    const Case cases[] = {
        {"upper third over the cursor", {xOf(3000), upper()}, true},
        {"middle third over the cursor", {xOf(3000), middle()}, false},
        {"middle third, marker alone", {xOf(8000), middle()}, true},
        {"lower third", {xOf(8000), lower()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.at);
        EXPECT_EQ(timeLines->pointer().scaleGesture().state().mode == 5, c.grabsMarker);
        release(c.at);
    }
    EXPECT_EQ(markerPositions(), (std::vector<LONG>{3000, 8000}));
}

TEST_F(ScaleGestureTest, ASinkThatRemovesTheDraggedMarkerEndsItsDrag)
{
    addMarkers({2000, 4000, 6000});
    sink->onEvent = [&](DISPID id, DISPPARAMS*) {
        if (id == kMarkerPosChanging)
            markers->Remove(0);
    };
    const POINT at{xOf(2000), upper()};
    press(at);
    moveTo({at.x + 40, at.y});
    moveTo({at.x + 80, at.y});  // index 0 names another marker now: it stays
    release({at.x + 80, at.y});
    sink->onEvent = nullptr;
    EXPECT_EQ(markerPositions(), (std::vector<LONG>{4000, 6000}));
    const Events events = fired();
    EXPECT_EQ(std::count(events.begin(), events.end(), Fired{kMarkerPosChanging, {0}}), 1);
    for (const Fired& f : events)
        EXPECT_NE(f.id, kMarkerPosChange);
    EXPECT_FALSE(markersImpl().isDragging());
    EXPECT_FALSE(site->hasCapture());
}

TEST_F(ScaleGestureTest, ASinkThatReleasesTheControlInAnEvent)
{
    addMarkers({2000});
    INuvInPlaceControl* raw = inPlace(control);
    sink->onEvent = [&](DISPID id, DISPPARAMS*) {
        if (id == kMarkerPosChanging) {
            sink->onEvent = nullptr;
            raw->SetSite(nullptr);  // the window goes in the middle of the drag
            scale = nullptr;
            markers = nullptr;
            control = nullptr;      // the last references but the message's own
        }
    };
    const POINT at{xOf(2000), upper()};
    LRESULT result = 0;
    raw->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y), &result);
    raw->OnWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 40, at.y), &result);
    // The control is gone; nothing was left held at the site.
    EXPECT_FALSE(site->hasCapture());
}

TEST_F(ScaleGestureTest, TheWindowGoingEndsTheGestureWithTheMarkersSorted)
{
    addMarkers({2000, 4000});
    const POINT at{xOf(2000), upper()};
    press(at);
    moveTo({at.x + 80, at.y});
    clearEvents();
    inPlace(control)->SetSite(nullptr);
    EXPECT_FALSE(timeLines->pointer().scaleGesture().active());
    EXPECT_FALSE(markersImpl().isDragging());
    EXPECT_FALSE(scaleImpl().inGesture());
    const std::vector<LONG> positions = markerPositions();
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The end is reported as at a release (which may run one last step first).
    const Events events = fired();
    const auto end = std::find(events.begin(), events.end(), Fired{kMarkerPosChange, {0, 0}});
    ASSERT_NE(end, events.end());
    ASSERT_NE(end + 1, events.end());
    EXPECT_EQ(end[1], posChanging(3, 0, 0));
}

TEST_F(ScaleGestureTest, InMoveCursorModeAClickOnlyPlacesThePointCursor)
{
    control->BeginMoveCursor();
    const LONG x = xOf(6000);
    press({x, middle()});
    moveTo({x - 60, middle()});
    release({x - 60, middle()});
    control->EndMoveCursor();
    EXPECT_EQ(startSelect(), clickPos(x));
    EXPECT_EQ(endSelect(), clickPos(x));
}

}  // namespace
}  // namespace nuv::test

namespace nuv::test {
namespace {

TEST_F(ScaleGestureTest, TheZoomButtonsTakeTheirPressesFirst)
{
    const gfx::Rect zoomIn = timeLines->pointer().zoomButtons().rects[0];
    const POINT at{(zoomIn.left + zoomIn.right) / 2, (zoomIn.top + zoomIn.bottom) / 2};
    press(at);
    EXPECT_FALSE(timeLines->pointer().scaleGesture().active());
    release(at);
    LONG endView = 0;
    control->get_EndView(&endView);
    EXPECT_LT(endView, 10000);  // zoomed in
    EXPECT_TRUE(fired().empty());
}

TEST_F(ScaleGestureTest, APressWithoutAReleaseEndsTheOpenGestureFirst)
{
    addMarkers({2000, 4000});
    const POINT at{xOf(2000), upper()};
    press(at);
    moveTo({at.x + 150, at.y});
    clearEvents();
    const LONG x = xOf(8000);
    press({x, middle()});  // the release of the drag went elsewhere
    // The open drag ends as at a release (which may run one last step
    // first), then the new click begins.
    const Events events = fired();
    const auto end = std::find(events.begin(), events.end(), Fired{kMarkerPosChange, {0, 1}});
    ASSERT_NE(end, events.end());
    ASSERT_GE(events.end() - end, 3);
    EXPECT_EQ(end[1], (Fired{kPosChanging, {3, 0, 0}}));
    EXPECT_EQ(end[2].args[0], 0);  // the new click's press
    release({x, middle()});
    const std::vector<LONG> positions = markerPositions();
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(startSelect(), clickPos(x));
    EXPECT_FALSE(timeLines->pointer().scaleGesture().active());
}

TEST_F(ScaleGestureTest, AControlReleasedMidDragLeavesTheHostsMarkersAndScaleUsable)
{
    addMarkers({2000, 4000});
    const POINT at{xOf(2000), upper()};
    press(at);
    moveTo({at.x + 150, at.y});
    model::Markers& kept = markersImpl();
    model::Scale& keptScale = scaleImpl();
    sink->onEvent = nullptr;
    control = nullptr;  // released on its site in the middle of the drag; the host keeps the markers and the scale
    EXPECT_FALSE(kept.isDragging());
    EXPECT_FALSE(keptScale.inGesture());
    const std::vector<LONG> positions = kept.positions();
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST_F(ScaleGestureTest, TheScalesHoverCursorIsNotTakenBackByTheLines)
{
    ComPtr<IATimeLine> line = addLine();
    timeLines->refresh();
    scale->SelectionRange(2000, 5000);
    const RECT r = com::implementationOf<model::Line>(line.get())->lineRect();
    moveTo({r.left + 20, (r.top + r.bottom) / 2}, 0);  // the header's hand
    ASSERT_EQ(site->cursorId(), 220);
    moveTo({xOf(3500), middle()}, 0);
    EXPECT_EQ(site->cursorId(), 205);
}

// The zoom buttons show the hand from the first move onto them, whatever
// cursor the lines' hover showed before; leaving them brings the arrow back.
TEST_F(ScaleGestureTest, TheZoomButtonsHandShowsOnTheFirstMoveFromALine)
{
    ComPtr<IATimeLine> line = addLine();
    timeLines->refresh();
    const RECT r = com::implementationOf<model::Line>(line.get())->lineRect();
    const gfx::Rect zoomIn = timeLines->pointer().zoomButtons().rects[0];
    const POINT onButton{(zoomIn.left + zoomIn.right) / 2, (zoomIn.top + zoomIn.bottom) / 2};
    for (const POINT onLine : {POINT{r.left + 200, r.bottom - 2}, POINT{r.left + 20, (r.top + r.bottom) / 2}}) {
        moveTo(onLine, 0);  // the resize zone's arrows, then the header's hand
        ASSERT_NE(site->cursorId(), kCursorArrow);
        moveTo(onButton, 0);
        EXPECT_EQ(site->cursorId(), kCursorHand) << onLine.x << ", " << onLine.y;
        moveTo({onButton.x + 1, onButton.y}, 0);
        EXPECT_EQ(site->cursorId(), kCursorHand);
        moveTo({xOf(9000), middle() + 200}, 0);  // below the lines: nothing shows a cursor
        EXPECT_EQ(site->cursorId(), kCursorArrow);
    }
}

}  // namespace
}  // namespace nuv::test
