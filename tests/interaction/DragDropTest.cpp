// Selection, group and line drags: drops, copies, refusals, the events and
// the state after each.
#include "GestureFixture.h"

#include <cstdlib>

using namespace nuv;
using namespace nuv::test;

namespace {

// Drives selection, group and line drags with simulated mouse and key input on a control with four
// lines, then checks positions, line contents, recorded events and the state left behind. The
// fixture builds the same three clips before a test starts, and the tests take their press points
// from the laid-out picture. A drag travels in pixels, so many expected positions are computed as
// a column with xOf, shifted, and turned back with posAt. Two tests play a host that refuses, by
// writing 0 into an event's by-reference argument from the sink's callback.
class DragDropTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        for (int i = 0; i < 4; ++i)
            lines.push_back(addLine());
        a = clip(lines[0].get(), 1000, 2000);
        b = clip(lines[0].get(), 4000, 5000);
        c = clip(lines[1].get(), 3000, 6000);
        layOut();
        // Building the lines and clips may itself be recorded; clearing last lets the tests count
        // from zero.
        sink->events.clear();
    }
    // Indexed like the control's lines; a test that reorders lines has to reorder this vector too.
    std::vector<ComPtr<IATimeLine>> lines;
    ComPtr<IASelection> a, b, c;
};

TEST_F(DragDropTest, BodyDropOnItsLineMovesItByThePointersColumns)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    const POINT to{from.x + 30, from.y};
    // Computed before the drag, while the column of 1000 still describes where a lies.
    const LONG expected = posAt(lines[0].get(), xOf(lines[0].get(), 1000) + 30);
    drag(from, to);
    EXPECT_EQ(startOf(a.get()), expected);
    EXPECT_EQ(endOf(a.get()) - startOf(a.get()), 1000);
    // DISPID_EndSelDrag is in the filter but not in the expected list, so this also checks that a
    // drop on the selection's own line does not fire it.
    EXPECT_EQ(ids({DISPID_StartSelDrag, DISPID_SituationChange, DISPID_ItemChange, DISPID_MouseUp, DISPID_EndSelDrag}),
              (std::vector<DISPID>{DISPID_StartSelDrag, DISPID_SituationChange, DISPID_SituationChange,
                                   DISPID_ItemChange, DISPID_MouseUp}));
    EXPECT_GE(countOf(DISPID_MoveSelDrag), 2u);
    expectIdle();
}

TEST_F(DragDropTest, MovingOnePixelIsAClick)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    drag(from, {from.x + 1, from.y});
    EXPECT_EQ(startOf(a.get()), 1000);
    // The start event comes even for a click; the missing situation change is what shows that
    // nothing was dropped.
    EXPECT_EQ(countOf(DISPID_StartSelDrag), 1u);
    EXPECT_EQ(countOf(DISPID_SituationChange), 0u);
    expectIdle();
}

TEST_F(DragDropTest, OverlapSnapsAfterTheNeighbourOrRefuses)
{
    // a's start lands inside b: placed right after b.
    const POINT from = bodyPoint(lines[0].get(), a.get());
    // Measured in columns so that a's start, 1000, lands on 4500, inside b's 4000 to 5000. The
    // ghost then has to go to 5000, b's end.
    const LONG dx = xOf(lines[0].get(), 4500) - xOf(lines[0].get(), 1000);
    drag(from, {from.x + dx, from.y});
    EXPECT_EQ(startOf(a.get()), posAt(lines[0].get(), xOf(lines[0].get(), 5000)));

    // A clip between two close neighbours cannot fit: refused, cursor 213, nothing moves.
    ComPtr<IASelection> d = clip(lines[2].get(), 1000, 3000);
    // The gap between d and e runs from 3000 to 3500, only 500 wide, while f is 2000 long.
    ComPtr<IASelection> e = clip(lines[2].get(), 3500, 5000);
    ComPtr<IASelection> f = clip(lines[2].get(), 6000, 8000);
    layOut();
    const POINT pick = bodyPoint(lines[2].get(), f.get());
    const LONG shift = xOf(lines[2].get(), 3000) - xOf(lines[2].get(), 6000);
    // Press, move and release are separate here because the refusal and its cursor can only be
    // seen while the button is down.
    press(pick);
    moveTo({pick.x + shift, pick.y});
    EXPECT_TRUE(timeLines->pointer().gestureState().dropRefused);
    EXPECT_EQ(site->cursorId(), 213);
    release({pick.x + shift, pick.y});
    EXPECT_EQ(startOf(f.get()), 6000);

    // The refused drop left f at 6000, so the same pick point and shift serve again; with
    // superposition on, the overlap is accepted where it falls.
    control->put_Superposition(VARIANT_TRUE);
    drag(pick, {pick.x + shift, pick.y});
    EXPECT_EQ(startOf(f.get()), posAt(lines[2].get(), xOf(lines[2].get(), 6000) + shift));
}

TEST_F(DragDropTest, DropOntoAnotherLineMovesTheVerySelection)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    const POINT to{from.x, midY(lines[2].get())};
    drag(from, to);
    EXPECT_EQ(count(lines[0].get()), 1);
    ASSERT_EQ(count(lines[2].get()), 1);
    ComPtr<IASelection> moved;
    lines[2]->get_Selection(0, moved.put());
    // Compares object identity: the selection itself changes lines, so a host's pointer to it
    // stays good.
    EXPECT_EQ(moved.get(), a.get());
    EXPECT_EQ(startOf(a.get()), posAt(lines[2].get(), xOf(lines[2].get(), 1000)));
    const RecordedEvent* end = first(DISPID_EndSelDrag);
    ASSERT_TRUE(end);
    // These are the times a had before the drag.
    EXPECT_EQ(end->args[2].value, 1000);
    EXPECT_EQ(end->args[3].value, 2000);
    std::vector<int64_t> situations;
    for (const auto& ev : sink->events)
        if (ev.id == DISPID_SituationChange)
            situations.push_back(ev.args[0].value);
    // Comparing the whole vector fixes the number of situation changes as well as their order.
    EXPECT_EQ(situations, (std::vector<int64_t>{2, -2}));
    expectIdle();
}

TEST_F(DragDropTest, CtrlCopiesOnTheSameLineAndOntoAnother)
{
    // Stays down until the keyUp near the end, so both drags below copy.
    keyDown(VK_CONTROL);
    const POINT from = bodyPoint(lines[0].get(), a.get());
    const LONG dx = xOf(lines[0].get(), 2500) - xOf(lines[0].get(), 1000);
    press(from);
    moveTo({from.x + dx, from.y});
    EXPECT_EQ(site->cursorId(), 271);
    release({from.x + dx, from.y});
    ASSERT_EQ(count(lines[0].get()), 3);
    EXPECT_EQ(startOf(a.get()), 1000);  // the dragged selection stays
    ComPtr<IASelection> copy;
    // The copy has index 2, behind a and b, although it starts near 2500 and b at 4000: indices do
    // not follow start times.
    lines[0]->get_Selection(2, copy.put());
    EXPECT_EQ(startOf(copy.get()), posAt(lines[0].get(), xOf(lines[0].get(), 2500)));

    drag(bodyPoint(lines[0].get(), a.get()), {bodyPoint(lines[0].get(), a.get()).x, midY(lines[3].get())});
    EXPECT_EQ(count(lines[0].get()), 3);
    EXPECT_EQ(count(lines[3].get()), 1);
    keyUp(VK_CONTROL);
    expectIdle();
}

TEST_F(DragDropTest, HostRefusalMakesEveryDropANoOp)
{
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        // DISPPARAMS holds arguments in reverse order, so rgvarg[0] is the event's last one, a
        // pointer through which the host answers.
        if (id == DISPID_MoveSelDrag)
            *params->rgvarg[0].plVal = 0;
    };
    const POINT from = bodyPoint(lines[0].get(), a.get());
    drag(from, {from.x + 40, midY(lines[2].get())});
    EXPECT_EQ(startOf(a.get()), 1000);
    EXPECT_EQ(count(lines[0].get()), 2);
    EXPECT_EQ(countOf(DISPID_EndSelDrag), 0u);
    EXPECT_EQ(countOf(DISPID_SituationChange), 0u);
    expectIdle();
}

TEST_F(DragDropTest, DisabledTargetLineRefuses)
{
    lines[2]->put_Enabled(VARIANT_FALSE);
    const POINT from = bodyPoint(lines[0].get(), a.get());
    drag(from, {from.x, midY(lines[2].get())});
    EXPECT_EQ(count(lines[2].get()), 0);
    EXPECT_EQ(count(lines[0].get()), 2);
}

TEST_F(DragDropTest, ShiftClicksBuildAGroupThatMovesTogether)
{
    keyDown(VK_SHIFT);
    // The owning line is asked from the selection, since bodyPoint needs both. Press and release
    // at one point make a click, and a, clicked first, becomes the anchor.
    for (IASelection* s : {a.get(), b.get()}) {
        IATimeLine* line = impl(s).line();
        const POINT p = bodyPoint(line, s);
        press(p);
        release(p);
    }
    const POINT p = bodyPoint(lines[1].get(), c.get());
    press(p);
    release(p);
    keyUp(VK_SHIFT);
    EXPECT_TRUE(impl(a.get()).state().grouped);
    EXPECT_TRUE(impl(b.get()).state().grouped);
    EXPECT_TRUE(impl(c.get()).state().grouped);
    EXPECT_EQ(timeLines->groupAnchor(), &impl(a.get()));
    control->AlignPosition(aLeft);
    // c began at 3000; aligning left brings it to the start of the anchor a.
    EXPECT_EQ(startOf(c.get()), 1000);

    // A group drag moves every member by the pointer's columns.
    const LONG bStart = startOf(b.get());
    const POINT from = bodyPoint(lines[0].get(), a.get());
    drag(from, {from.x + 20, from.y});
    EXPECT_EQ(startOf(a.get()), posAt(lines[0].get(), xOf(lines[0].get(), 1000) + 20));
    // bStart was read after AlignPosition, so this holds wherever that call left b.
    EXPECT_EQ(startOf(b.get()), posAt(lines[0].get(), xOf(lines[0].get(), bStart) + 20));

    // A plain click on a selection outside the group clears it.
    ComPtr<IASelection> outside = clip(lines[3].get(), 8000, 9000);
    layOut();
    const POINT q = bodyPoint(lines[3].get(), outside.get());
    press(q);
    release(q);
    EXPECT_FALSE(impl(a.get()).state().grouped);
    EXPECT_EQ(timeLines->groupAnchor(), nullptr);
}

// With b as anchor at index 1, deleting a leaves b alone at index 0. A stored index would now
// point past the end, while the pointer still names b. Deleting b must clear the anchor, or it
// would outlive its selection.
TEST_F(DragDropTest, GroupAnchorNamesTheSelectionNotItsIndex)
{
    keyDown(VK_SHIFT);
    const POINT p = bodyPoint(lines[0].get(), b.get());
    press(p);
    release(p);
    keyUp(VK_SHIFT);
    ASSERT_EQ(timeLines->groupAnchor(), &impl(b.get()));
    lines[0]->DeleteSelection(0);  // b moves to index 0
    EXPECT_EQ(timeLines->groupAnchor(), &impl(b.get()));
    lines[0]->DeleteSelection(0);  // b goes
    EXPECT_EQ(timeLines->groupAnchor(), nullptr);
}

TEST_F(DragDropTest, LineDragReordersByHeaders)
{
    struct Case {
        int line;
        int over;  // line index under the release, or 4 for below the last
        LONG expected;
    };
    for (const Case& k : {Case{1, 3, 2}, Case{1, 4, 3}, Case{3, 0, 0}}) {
        SCOPED_TRACE(k.line);
        // Without this, first() below would find the end event of an earlier case.
        sink->events.clear();
        ComPtr<IATimeLine> moving = lines[k.line];
        layOut();
        const RECT r = rectOf(moving.get());
        control->put_SelectedIndex(k.line);  // a header press on the selected line starts the drag
        const POINT from{r.left + 30, r.top + 8};
        const LONG y = k.over < 4 ? midY(lines[k.over].get()) : rectOf(lines[3].get()).bottom + 5;
        drag(from, {from.x, y});
        LONG index = -1;
        moving->get_Index(&index);
        EXPECT_EQ(index, k.expected);
        LONG selected = -1;
        control->get_SelectedIndex(&selected);
        // The selected index follows the moved line to its new place.
        EXPECT_EQ(selected, k.expected);
        ASSERT_TRUE(first(DISPID_EndLineDrag));
        EXPECT_EQ(first(DISPID_EndLineDrag)->args[1].value, k.expected);
        expectIdle();
        // Back in order for the next case.
        lines.erase(lines.begin() + k.line);
        // Repeats the control's move in the vector: for the first case 0, 1, 2, 3 becomes 0, 2, 1,
        // 3. The next case's indices refer to that new order.
        lines.insert(lines.begin() + k.expected, moving);
    }
}

TEST_F(DragDropTest, LineDragRefusedByTheHostMovesNothing)
{
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        if (id == DISPID_MoveLineDrag)
            *params->rgvarg[0].plVal = 0;
    };
    // Needed for the header press to start a drag that the host can refuse.
    control->put_SelectedIndex(0);
    const RECT r = rectOf(lines[0].get());
    drag({r.left + 30, r.top + 8}, {r.left + 30, midY(lines[3].get())});
    LONG index = -1;
    lines[0]->get_Index(&index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(countOf(DISPID_EndLineDrag), 0u);
}

}  // namespace

namespace {

TEST_F(DragDropTest, FeedbackFramesShowTheGhostOnTheTargetLineUntilTheRelease)
{
    const POINT from = bodyPoint(lines[0].get(), a.get());
    const POINT to{from.x + 40, midY(lines[2].get())};
    press(from);
    moveTo(to);
    const render::DragFeedbackState& feedback = timeLines->dragFeedback();
    EXPECT_EQ(feedback.kind, render::DragFeedbackState::Kind::selection);
    EXPECT_EQ(feedback.bandTop, rectOf(lines[2].get()).top);
    // The ghost's columns come from the source line plus the 40 pixels moved; only its band
    // belongs to the target line.
    EXPECT_EQ(feedback.ghostStart, xOf(lines[0].get(), 1000) + 40);
    EXPECT_EQ(feedback.ghostEnd - feedback.ghostStart, xOf(lines[0].get(), 2000) - xOf(lines[0].get(), 1000));
    EXPECT_TRUE(feedback.movedEnough);
    EXPECT_EQ(impl(a.get()).state().editState, model::EditState::body);
    // Writes a picture only when the variable names a directory, and before the release, while the
    // ghost is still shown.
    if (const char* dir = std::getenv("NUV_INTERACTION_PNG"))
        site->writeLastFramePng(std::string(dir) + "/drag-feedback.png");
    release(to);
    EXPECT_FALSE(timeLines->dragFeedback().active());
    EXPECT_EQ(impl(a.get()).state().editState, model::EditState::none);
}

}  // namespace
