// Presses, edge and fade edits, check boxes, line heights and the host's
// answers through ItemChangeing, as message sequences.
#include "GestureFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// One line carries a from 1000 to 3000 and b from 5000 to 7000, at index 0 and 1. The gap between
// them lets an edge move freely before it meets its neighbour, and the frame gives the tests
// rectangles to aim at. Events of the set-up are dropped, so the recorded order begins with the
// test's first message.
class SelectionEditTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        line = addLine();
        a = clip(line.get(), 1000, 3000);
        b = clip(line.get(), 5000, 7000);
        layOut();
        sink->events.clear();
    }
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> a, b;
};

// Drags the end of a by 20 pixels and checks three things apart from each other: the order of the
// main events, the kinds reported by ItemChangeing, and the arguments of the final change.
TEST_F(SelectionEditTest, EndEdgeDragFiresTheStepsAndTheChangeInOrder)
{
    LONG activeBefore = -2;
    line->get_ActivedSelection(&activeBefore);
    const LONG y = midY(line.get());
    const LONG x = xOf(line.get(), 3000);
    press({x, y});
    EXPECT_TRUE(site->hasCapture());
    EXPECT_EQ(site->cursorId(), 204);
    moveTo({x + 20, y});
    release({x + 20, y});

    // The end moves by the distance between two pixels, not to the position under the pointer,
    // because the column of 3000 need not map back to exactly 3000. If x gave 2995 and x + 20 gave
    // 3395, the end would be 3000 + 400 = 3400.
    const LONG expected = 3000 + (posAt(line.get(), x + 20) - posAt(line.get(), x));
    EXPECT_EQ(endOf(a.get()), expected);
    EXPECT_EQ(startOf(a.get()), 1000);
    // ItemChangeing is left out of this list and checked below. SituationChange appears twice,
    // once before ItemChange and once after it.
    EXPECT_EQ(ids({DISPID_SelectItem, DISPID_SelectSelection, DISPID_LineMouseDown, DISPID_MouseDown,
                   DISPID_SituationChange, DISPID_ItemChange, DISPID_MouseUp}),
              (std::vector<DISPID>{DISPID_SelectItem, DISPID_SelectSelection, DISPID_LineMouseDown, DISPID_MouseDown,
                                   DISPID_SituationChange, DISPID_ItemChange, DISPID_SituationChange,
                                   DISPID_MouseUp}));
    // ItemChangeing: 1 for each selection examined (b, then a), steps of kind 4, 7 at the release.
    std::vector<int64_t> kinds;
    for (const auto& e : sink->events)
        if (e.id == DISPID_ItemChangeing)
            kinds.push_back(e.args[0].value);
    // The number of move steps is left open, so just the first three kinds and the last one are
    // fixed.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], 4);
    EXPECT_EQ(kinds.back(), 7);
    const RecordedEvent* change = first(DISPID_ItemChange);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->args[0].value, 0);
    EXPECT_EQ(change->args[1].value, 0);
    EXPECT_EQ(change->args[2].value, 1000);
    EXPECT_EQ(change->args[3].value, expected);
    const RecordedEvent* select = first(DISPID_SelectSelection);
    // The second argument of SelectSelection is the active index from before the press, which is
    // why it was read at the start.
    EXPECT_EQ(select->args[1].value, activeBefore);
    // Starting from -2 means that a call which wrote nothing could not pass for index 0.
    LONG active = -2;
    line->get_ActivedSelection(&active);
    EXPECT_EQ(active, 0);
    expectIdle();
}

// The press on a body runs the first move step at once: its ItemChangeing(6)
// comes after the press reports (1) and before SelectSelection, and changes
// nothing.
TEST_F(SelectionEditTest, ABodyPressRunsTheMoveStepBeforeTheSelectionIsSelected)
{
    press(bodyPoint(line.get(), a.get()));
    std::vector<std::string> order;
    for (const auto& e : sink->events) {
        // The first argument is the kind and the third the index of the selection. The press looks
        // at b, index 1, before a, index 0.
        if (e.id == DISPID_ItemChangeing)
            order.push_back("ItemChangeing " + std::to_string(e.args[0].value) + " of " +
                            std::to_string(e.args[2].value));
        else if (e.id == DISPID_SelectSelection)
            order.push_back("SelectSelection");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ItemChangeing 1 of 1", "ItemChangeing 1 of 0", "ItemChangeing 6 of 0",
                                               "SelectSelection"}));
    EXPECT_EQ(site->cursorId(), 205);
    release(bodyPoint(line.get(), a.get()));
    EXPECT_EQ(startOf(a.get()), 1000);
    EXPECT_EQ(endOf(a.get()), 3000);
}

TEST_F(SelectionEditTest, StartEdgeStopsAtTheNeighbourWithoutSuperposition)
{
    const LONG y = midY(line.get());
    const LONG x = xOf(line.get(), 5000);
    // The target 2000 lies inside a, so the start has to stop at 3000. The end stays at 7000: b
    // grows from a length of 2000 to 4000 and is not moved as a whole.
    drag({x, y}, {xOf(line.get(), 2000), y});  // across a's end at 3000
    EXPECT_EQ(startOf(b.get()), 3000);
    EXPECT_EQ(endOf(b.get()), 7000);

    control->put_Superposition(VARIANT_TRUE);
    const LONG from = xOf(line.get(), 3000) + 1;  // b's start edge, right of a's end edge zone
    drag({from, y}, {xOf(line.get(), 2000) + 1, y});
    EXPECT_LT(startOf(b.get()), 3000);
}

TEST_F(SelectionEditTest, FadeOutHandleShortensAsItMovesRight)
{
    a->put_FadeEnabled(VARIANT_TRUE);
    a->put_FadeOutLen(800);
    // The fade is set after the first layout, so another frame is run before the handle is
    // pressed.
    layOut();
    const LONG y = midY(line.get());
    // The length counts back from the end, which puts the handle near 3000 - 800 = 2200; the press
    // lands 2 pixels left of that column.
    const LONG handle = xOf(line.get(), 3000 - 800) - 2;
    press({handle, y});
    EXPECT_EQ(site->cursorId(), 206);
    moveTo({handle + 10, y});
    release({handle + 10, y});
    const LONG moved = posAt(line.get(), handle + 10) - posAt(line.get(), handle);
    // Moving right brings the handle closer to the end, so the length loses what the pointer
    // gains: a move worth 200 positions would leave 600.
    EXPECT_EQ(impl(a.get()).state().fadeOutLen, 800 - moved);
}

TEST_F(SelectionEditTest, HostAnswersOnlyTheControlledValueCounts)
{
    // Answers are written through the pointers in the event's arguments. Limiting them to kind 4
    // leaves the press reports and the final report as the control made them.
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        if (id != DISPID_ItemChangeing)
            return;
        // rgvarg is reversed: [0] FOUT, [1] FIN, [2] EPos, [3] SPos, [6] ChangeType.
        if (params->rgvarg[6].lVal == 4) {
            *params->rgvarg[2].plVal = 4000;  // the end: taken
            *params->rgvarg[3].plVal = 10;    // the start: ignored
        }
    };
    const LONG y = midY(line.get());
    const LONG x = xOf(line.get(), 3000);
    // The pointer travels just 3 pixels, so an end of exactly 4000 must come from the host's
    // answer. It lies short of b's start at 5000, so the neighbour does not limit it.
    drag({x, y}, {x + 3, y});
    EXPECT_EQ(endOf(a.get()), 4000);
    EXPECT_EQ(startOf(a.get()), 1000);
}

TEST_F(SelectionEditTest, CheckBoxTogglesWithoutSelectingTheLine)
{
    const RECT box = impl(line.get()).checkBoxRect();
    ASSERT_LT(box.left, box.right);
    press({box.left + 3, box.top + 3});
    release({box.left + 3, box.top + 3});
    // The variable starts with the opposite of the expected value, so the getter has to write it.
    // The same holds for selected below, which starts at 0 and must become -1.
    VARIANT_BOOL checked = VARIANT_TRUE;
    line->get_Checked(&checked);
    EXPECT_EQ(checked, VARIANT_FALSE);
    // The filter also asks for the line, caption and select events, so a list holding just
    // ItemCheck proves that none of them came.
    EXPECT_EQ(ids({DISPID_ItemCheck, DISPID_LineMouseDown, DISPID_CaptionMouseDown, DISPID_SelectItem}),
              std::vector<DISPID>{DISPID_ItemCheck});
    EXPECT_EQ(first(DISPID_ItemCheck)->args[0].value, 0);
    LONG selected = 0;
    control->get_SelectedIndex(&selected);
    EXPECT_EQ(selected, -1);
}

TEST_F(SelectionEditTest, HeaderPressAndHoverCursors)
{
    const RECT r = rectOf(line.get());
    const POINT header{r.left + 30, r.top + 5};
    moveTo(header, 0);
    EXPECT_EQ(site->cursorId(), 220);
    moveTo(bodyPoint(line.get(), a.get()), 0);
    EXPECT_EQ(site->cursorId(), 205);
    message(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(site->cursorId(), 0);
    press(header);
    release(header);
    // A press on the header reports CaptionMouseDown in place of LineMouseDown; both are in the
    // filter to show it.
    EXPECT_EQ(ids({DISPID_CaptionMouseDown, DISPID_LineMouseDown}), std::vector<DISPID>{DISPID_CaptionMouseDown});
}

TEST_F(SelectionEditTest, ResizeZoneChangesTheHeightNeverBelowLineHeight)
{
    const RECT r = rectOf(line.get());
    LONG height = 0;
    line->get_Height(&height);
    const POINT zone{r.left + 200, r.bottom - 2};
    press(zone);
    EXPECT_EQ(site->cursorId(), 266);
    moveTo({zone.x, zone.y + 25});
    release({zone.x, zone.y + 25});
    LONG after = 0;
    line->get_Height(&after);
    EXPECT_EQ(after, height + 25);

    // rectOf returns what the last frame stored. Without this frame the second drag would start
    // from the old bottom, 25 pixels too high.
    layOut();
    const RECT grown = rectOf(line.get());
    // Goes 198 pixels up from the grab point, far enough that the height ends at lineHeight().
    drag({grown.left + 200, grown.bottom - 2}, {grown.left + 200, grown.bottom - 200});
    line->get_Height(&after);
    EXPECT_EQ(after, timeLines->lineHeight());
}

TEST_F(SelectionEditTest, DoubleClicksOnHeaderSelectionAndElsewhere)
{
    const RECT r = rectOf(line.get());
    message(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 10, r.top + 10));
    const POINT body = bodyPoint(line.get(), b.get());
    message(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(body.x, body.y));
    ASSERT_TRUE(first(DISPID_MouseDblClickHeader));
    EXPECT_EQ(first(DISPID_MouseDblClickHeader)->args[0].value, 0);
    ASSERT_TRUE(first(DISPID_MouseDblClickSelection));
    EXPECT_EQ(first(DISPID_MouseDblClickSelection)->args[1].value, 1);
    // The double clicks on the header and on b have events of their own and must not be reported
    // as presses too.
    EXPECT_EQ(countOf(DISPID_MouseDown), 0u);
    // Nowhere on a line: a press.
    message(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 395));
    EXPECT_EQ(countOf(DISPID_MouseDown), 1u);
    // The double click at this point opened a press, so it needs its release.
    release({300, 395});
}

// Ctrl sets copy and Shift sets multiSelect. Losing the focus clears copy as well, since the key's
// release may then go to another window.
TEST_F(SelectionEditTest, KeysSetModifiersAndReportTheirCodes)
{
    keyDown(VK_CONTROL);
    keyDown(VK_SHIFT);
    EXPECT_TRUE(timeLines->pointer().modifiers().copy);
    EXPECT_TRUE(timeLines->pointer().modifiers().multiSelect);
    keyUp(VK_SHIFT);
    EXPECT_FALSE(timeLines->pointer().modifiers().multiSelect);
    message(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(timeLines->pointer().modifiers().copy);
    keyDown(0x141);  // only the low 8 bits are reported
    // Ctrl, Shift and 0x141 make three key events; the last is reported as 0x141 & 0xFF = 0x41.
    ASSERT_EQ(countOf(DISPID_KeyDown), 3u);
    EXPECT_EQ(sink->events.back().args[0].value, 0x41);

    VARIANT off;
    off.vt = VT_I4;
    off.lVal = 0;
    BSTR name = SysAllocString(u"CtrlKeyEnabled");
    control->SetAdditionalParam(name, off);
    SysFreeString(name);
    // copy was already cleared by the lost focus, so if it is set after this key, the parameter
    // had no effect.
    keyDown(VK_CONTROL);
    EXPECT_FALSE(timeLines->pointer().modifiers().copy);
}

}  // namespace

namespace {

// In this mode a press on a selection still takes the capture and is reported by MouseDown and
// MouseUp, but it neither selects the line nor starts a drag, so a keeps its start at 1000.
TEST_F(SelectionEditTest, MoveCursorModeLeavesLinesAndSelectionsAlone)
{
    ASSERT_EQ(control->BeginMoveCursor(), S_OK);
    const POINT body = bodyPoint(line.get(), a.get());
    press(body);
    EXPECT_TRUE(site->hasCapture());
    moveTo({body.x + 30, body.y});
    release({body.x + 30, body.y});
    EXPECT_FALSE(site->hasCapture());
    EXPECT_EQ(startOf(a.get()), 1000);
    LONG selected = 0;
    control->get_SelectedIndex(&selected);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(ids({DISPID_MouseDown, DISPID_MouseUp, DISPID_LineMouseDown, DISPID_StartSelDrag}),
              (std::vector<DISPID>{DISPID_MouseDown, DISPID_MouseUp}));
    ASSERT_EQ(control->EndMoveCursor(), S_OK);
}

}  // namespace
