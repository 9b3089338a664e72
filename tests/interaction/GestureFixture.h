// A control on a headless site with lines and selections laid out by a
// first frame, a recording sink, and helpers that send mouse and key
// messages at coordinates computed from the rectangles the frame stored.
#pragma once

#include "control/SinkFixture.h"
#include "interaction/GestureState.h"
#include "model/Selection.h"

#include <string>

namespace nuv::test {

class GestureTest : public SinkControlTest {
protected:
    void SetUp() override
    {
        SinkControlTest::SetUp();
        site = std::make_unique<HeadlessSite>(SIZE{600, 400}, true);
        inPlace(control)->SetSite(site.get());
        message(WM_SIZE, 0, MAKELPARAM(600, 400));
        control->put_RecalcFramerate(480.0);  // a view of 10000 frames is allowed
        control->put_MaxPos(100000);
        timeLines->refresh();  // the first frame creates the scroll bar, which takes the view as it is
        control->SetViewRange(0, 10000);
        timeLines->refresh();
        sink = connect();
    }

    LRESULT message(UINT id, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        inPlace(control)->OnWindowMessage(id, wParam, lParam, &result);
        return result;
    }
    void press(POINT p, WPARAM flags = MK_LBUTTON) { message(WM_LBUTTONDOWN, flags, MAKELPARAM(p.x, p.y)); }
    void moveTo(POINT p, WPARAM flags = MK_LBUTTON) { message(WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y)); }
    void release(POINT p, WPARAM flags = 0) { message(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y)); }
    void drag(POINT from, POINT to)
    {
        press(from);
        moveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        moveTo(to);
        release(to);
    }
    void keyDown(int vk) { message(WM_KEYDOWN, WPARAM(vk), 0); }
    void keyUp(int vk) { message(WM_KEYUP, WPARAM(vk), 0); }

    // Lines with selections at the given spans; then one frame lays them out.
    ComPtr<IASelection> clip(IATimeLine* line, LONG start, LONG end)
    {
        ComPtr<IASelection> selection = addSelection(line);
        selection->put_EndPos(end);
        selection->put_StartPos(start);
        selection->put_EndPos(end);
        return selection;
    }
    void layOut() { timeLines->refresh(); }

    model::Line& impl(IATimeLine* line) { return *com::implementationOf<model::Line>(line); }
    model::Selection& impl(IASelection* selection) { return *com::implementationOf<model::Selection>(selection); }
    RECT rectOf(IATimeLine* line) { return impl(line).lineRect(); }
    LONG xOf(IATimeLine* line, LONG pos)
    {
        const RECT r = rectOf(line);
        return timeLines->posToX(r.left, r.right, pos, false);
    }
    LONG posAt(IATimeLine* line, LONG x)
    {
        const RECT r = rectOf(line);
        return timeLines->xToPos(r.left, r.right, x, false);
    }
    LONG midY(IATimeLine* line) { return (rectOf(line).top + rectOf(line).bottom) / 2; }
    POINT bodyPoint(IATimeLine* line, IASelection* s)
    {
        return POINT{(xOf(line, impl(s).state().startPos) + xOf(line, impl(s).state().endPos)) / 2, midY(line)};
    }
    LONG startOf(IASelection* s) { return impl(s).state().startPos; }
    LONG endOf(IASelection* s) { return impl(s).state().endPos; }
    LONG count(IATimeLine* line)
    {
        LONG n = 0;
        line->get_SelectionCount(&n);
        return n;
    }

    std::vector<DISPID> ids(std::initializer_list<DISPID> keep) const
    {
        std::vector<DISPID> out;
        for (const auto& e : sink->events)
            for (DISPID k : keep)
                if (e.id == k)
                    out.push_back(e.id);
        return out;
    }
    const RecordedEvent* first(DISPID id) const
    {
        for (const auto& e : sink->events)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    size_t countOf(DISPID id) const
    {
        size_t n = 0;
        for (const auto& e : sink->events)
            n += e.id == id;
        return n;
    }

    // Nothing of a gesture is left open.
    void expectIdle()
    {
        EXPECT_EQ(timeLines->frames().updateCounter(), 0);
        EXPECT_FALSE(site->hasCapture());
        const interaction::GestureState& g = timeLines->pointer().gestureState();
        EXPECT_FALSE(g.buttonDown);
        EXPECT_EQ(g.selectionDragDepth, 0);
        EXPECT_EQ(g.lineDragDepth, 0);
    }

    RecordingSink* sink = nullptr;
};

}  // namespace nuv::test
