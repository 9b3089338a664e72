// A host's typed sink on the real control: its answers, written through the
// handlers' references, steer the gestures as Invoke answers do.
#include "GestureFixture.h"

#include <nuv/TimeLinesEvents.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Refuses every drop target; the end edge snaps to whole thousands.
class SteeringEvents final : public TimeLinesEvents {
public:
    int refusals = 0;
    std::vector<LONG> kinds;

private:
    void onMoveSelDrag(IATimeLine* line, LONG& accept) override
    {
        // The control offers the drop as accepted (1), so writing 0 through the reference is what
        // turns it into a refusal.
        EXPECT_NE(line, nullptr);
        EXPECT_EQ(accept, 1);
        accept = 0;
        ++refusals;
    }
    void onItemChangeing(LONG kind, LONG, LONG, LONG&, LONG& end, LONG&, LONG&) override
    {
        kinds.push_back(kind);
        // Only this kind is rounded, to the nearest thousand: 3600 becomes 4100 / 1000 * 1000 =
        // 4000, while 3400 falls back to 3000.
        if (kind == 4)
            end = (end + 500) / 1000 * 1000;
    }
};

class TypedSinkTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        for (int i = 0; i < 3; ++i)
            lines.push_back(addLine());
        a = clip(lines[0].get(), 1000, 3000);
        layOut();
        ASSERT_EQ(events.connect(control.get()), S_OK);
        // Drops what the setup itself recorded, so countOf in the tests counts only events of the
        // gesture.
        sink->events.clear();
    }
    std::vector<ComPtr<IATimeLine>> lines;
    ComPtr<IASelection> a;
    // Declared last and so destroyed first, while the control held by the base fixture still
    // exists.
    SteeringEvents events;
};

TEST_F(TypedSinkTest, RefusalInMoveSelDragKeepsTheSelectionWhereItWas)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    drag(from, {from.x + 40, midY(lines[2].get())});
    EXPECT_GE(events.refusals, 1);
    EXPECT_EQ(startOf(a.get()), 1000);
    EXPECT_EQ(count(lines[0].get()), 1);
    EXPECT_EQ(count(lines[2].get()), 0);
    EXPECT_EQ(countOf(DISPID_EndSelDrag), 0u);
    expectIdle();
}

TEST_F(TypedSinkTest, AdjustedEndInItemChangeingIsWhatTheSelectionTakes)
{
    const LONG y = midY(lines[0].get());
    const LONG x = xOf(lines[0].get(), 3000);
    drag({x, y}, {x + 23, y});
    // Adds the distance between two pixel positions to the old end 3000 instead of reading posAt(x
    // + 23) directly, so the rounding in xOf does not shift the expected value.
    const LONG proposed = posAt(lines[0].get(), x + 23) - posAt(lines[0].get(), x) + 3000;
    ASSERT_NE(proposed % 1000, 0) << "the drag must propose a value the host changes";
    EXPECT_EQ(endOf(a.get()), (proposed + 500) / 1000 * 1000);
    EXPECT_EQ(startOf(a.get()), 1000);
    EXPECT_NE(std::find(events.kinds.begin(), events.kinds.end(), 4), events.kinds.end());
}

TEST_F(TypedSinkTest, DisconnectedSinkHearsNothingMore)
{
    events.disconnect();
    EXPECT_FALSE(events.isConnected());
    const POINT from = bodyPoint(lines[0].get(), a.get());
    // The same drag as in the refusal test, so the different outcome can only come from the
    // disconnected sink.
    drag(from, {from.x + 40, midY(lines[2].get())});
    EXPECT_EQ(events.refusals, 0);
    EXPECT_EQ(count(lines[2].get()), 1);  // nobody refused: the drop happened
    EXPECT_GE(countOf(DISPID_MoveSelDrag), 1u);  // the recording sink still hears it
}

}  // namespace
