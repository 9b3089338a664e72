// The selection drag a host drives through MouseDownOut, BeginMoveOut,
// MouseMoveOut and MouseUpOut.
#include "GestureFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

class ExternalDragTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        lines = {addLine(), addLine(), addLine()};
        a = clip(lines[0].get(), 1000, 2000);
        control->put_SelectedIndex(0);
        lines[0]->put_ActivedSelection(0);
        layOut();
        sink->events.clear();
    }
    // Down at from, begin, the moves, up at the last; returns MoveLine.
    ComPtr<IATimeLine> run(POINT from, std::vector<POINT> moves, bool begin = true)
    {
        control->MouseDownOut(SHORT(from.x), SHORT(from.y), 1);
        if (begin)
            control->BeginMoveOut();
        for (POINT p : moves)
            control->MouseMoveOut(p.x, p.y);
        const POINT last = moves.empty() ? from : moves.back();
        ComPtr<IATimeLine> moveLine;
        control->MouseUpOut(SHORT(last.x), SHORT(last.y), moveLine.put());
        return moveLine;
    }
    std::vector<ComPtr<IATimeLine>> lines;
    ComPtr<IASelection> a;
};

TEST_F(ExternalDragTest, DropsOntoTheLineUnderTheReportedPoint)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    const int cursorBefore = site->cursorId();
    ComPtr<IATimeLine> target = run(from, {{from.x + 10, midY(lines[1].get())}, {from.x + 20, midY(lines[2].get())}});
    EXPECT_EQ(target.get(), lines[2].get());
    EXPECT_EQ(count(lines[2].get()), 1);
    // The first feedback frame is the first reported move: the ghost follows from there.
    EXPECT_EQ(startOf(a.get()), posAt(lines[2].get(), xOf(lines[2].get(), 1000) + 10));
    EXPECT_EQ(site->cursorId(), cursorBefore);  // the host's cursor stays
    EXPECT_FALSE(site->hasCapture());
    EXPECT_EQ(countOf(DISPID_MouseUp) + countOf(DISPID_MouseDown), 0u);
    EXPECT_EQ(countOf(DISPID_StartSelDrag), 1u);
    EXPECT_EQ(countOf(DISPID_EndSelDrag), 1u);
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
}

TEST_F(ExternalDragTest, ShortRefusedAndUnstartedDragsMoveNothing)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    // Less than 2 pixels: the drag ends, the picture thaws, nothing moves.
    EXPECT_EQ(run(from, {{from.x + 1, from.y}}).get(), lines[0].get());
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
    EXPECT_EQ(startOf(a.get()), 1000);

    // Without BeginMoveOut the moves only record the point; MoveLine is null.
    EXPECT_FALSE(run(from, {{from.x + 30, midY(lines[1].get())}}, false));
    EXPECT_EQ(count(lines[1].get()), 0);

    // Refused by the host: the selected line comes back.
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        if (id == DISPID_MoveSelDrag)
            *params->rgvarg[0].plVal = 0;
    };
    EXPECT_EQ(run(from, {{from.x + 30, midY(lines[2].get())}}).get(), lines[0].get());
    EXPECT_EQ(count(lines[2].get()), 0);
    EXPECT_EQ(startOf(a.get()), 1000);
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
}

}  // namespace
