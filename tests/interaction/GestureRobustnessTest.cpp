// Bad input and hostile hosts: messages without a layout or a site, stray
// releases, presses without releases, lost capture, and handlers that
// delete, release or re-enter the control inside a gesture's events.
#include "GestureFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// Two lines, with one selection from 1000 to 2000 on the first, give a drag something to grab and
// another line to go to. A frame lays them out before the event record is emptied, so points can
// be computed from stored rectangles and a test counts just the events it causes itself.
class GestureRobustnessTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        lines = {addLine(), addLine()};
        a = clip(lines[0].get(), 1000, 2000);
        layOut();
        sink->events.clear();
    }
    std::vector<ComPtr<IATimeLine>> lines;
    ComPtr<IASelection> a;
};

// Sends short message sequences that break the usual press, move, release order and checks after
// each one that no update level, capture or drag depth stays open. In the third sequence two
// presses are followed by a single release, which has to be enough to close both.
TEST_F(GestureRobustnessTest, StrayAndOutOfRangeMessagesLeaveNothingOpen)
{
    const POINT body = bodyPoint(lines[0].get(), a.get());
    const std::vector<std::vector<std::pair<UINT, POINT>>> sequences = {
        {{WM_LBUTTONUP, {10, 10}}},                                               // release without a press
        {{WM_MOUSEMOVE, {-500, -20000}}, {WM_LBUTTONDOWN, {-1, -1}}, {WM_LBUTTONUP, {32767, 32767}}},
        {{WM_LBUTTONDOWN, body}, {WM_LBUTTONDOWN, {body.x + 40, body.y}}, {WM_LBUTTONUP, body}},  // press, press
        {{WM_LBUTTONDOWN, body}, {WM_MOUSEMOVE, {body.x + 30, body.y}}, {WM_CAPTURECHANGED, {}}},
        {{WM_LBUTTONDOWN, body}, {WM_MOUSEMOVE, {body.x + 30, body.y}}, {WM_CANCELMODE, {}}},
        {{WM_RBUTTONDOWN, body}, {WM_MOUSEMOVE, {body.x + 30, body.y}}, {WM_RBUTTONUP, body}},
        {{WM_RBUTTONUP, body}, {WM_LBUTTONDBLCLK, {-3, 5}}, {WM_LBUTTONUP, {-3, 5}}},
    };
    for (size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(i);
        // The point body was computed once before the loop, and an earlier sequence may have moved
        // the selection. Putting it back to 1000 ... 2000 and running a frame makes the next press
        // land on it again.
        a->SetPos(1000, 2000);
        layOut();
        for (const auto& [id, p] : sequences[i]) {
            if (id == WM_CAPTURECHANGED)
                site->setCapture(false);  // the window system took it
            // A move claims that the left button is down even where no left press came before it,
            // as in the second and sixth sequences. MAKELPARAM keeps 16 bits of a coordinate, so
            // 32767 is the largest that still reads as positive.
            message(id, id == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
        }
        expectIdle();
    }
    // A drag ended by losing the capture dropped nothing.
    EXPECT_EQ(countOf(DISPID_EndSelDrag), 0u);
}

TEST_F(GestureRobustnessTest, CaptureLossEndsTheDragWithoutADrop)
{
    const POINT body = bodyPoint(lines[0].get(), a.get());
    press(body);
    // The pointer keeps its column and goes to the second line, so this drag has a line to drop on
    // when the capture is lost.
    moveTo({body.x, midY(lines[1].get())});
    EXPECT_EQ(timeLines->frames().updateCounter(), 1);  // the picture is frozen while the drag runs
    site->setCapture(false);  // the window system took it
    message(WM_CAPTURECHANGED, 0, 0);
    expectIdle();
    EXPECT_EQ(count(lines[0].get()), 1);
    // The release arrives after the drag was ended. It must not count as a drop, so the second
    // line stays without a selection.
    release({body.x, midY(lines[1].get())});
    EXPECT_EQ(count(lines[1].get()), 0);
}

// Runs once with a site of size 0 x 0 and once without a site, and no WM_SIZE or frame precedes
// the messages. The line and its selection exist, so the search for what lies under the pointer
// has a model but no laid out rectangles.
TEST_F(GestureRobustnessTest, MessagesWithoutSizeOrSiteDoNothing)
{
    for (bool withSite : {true, false}) {
        ComPtr<IATimeLines> fresh = createControl();
        HeadlessSite freshSite(SIZE{0, 0}, true);
        if (withSite)
            inPlace(fresh)->SetSite(&freshSite);
        ComPtr<IATimeLine> line;
        fresh->Add(line.put());
        ComPtr<IASelection> s;
        line->AddSelection(s.put());
        // Ten messages go to three points each, 30 calls per round, so a press arrives three times
        // before its release. The result pointer is null here, which the control has to accept.
        for (UINT id : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_RBUTTONDOWN,
                        WM_RBUTTONUP, WM_KEYDOWN, WM_MOUSELEAVE, WM_CAPTURECHANGED})
            for (POINT p : {POINT{0, 0}, POINT{5, 30}, POINT{-7, -7}})
                inPlace(fresh)->OnWindowMessage(id, 0, MAKELPARAM(p.x, p.y), nullptr);
        EXPECT_EQ(concrete(fresh).frames().updateCounter(), 0);
        EXPECT_FALSE(freshSite.hasCapture());
        // Locals are destroyed in reverse order, so freshSite goes before fresh. Detaching it here
        // keeps the control from outliving a site it is still set on.
        inPlace(fresh)->SetSite(nullptr);
    }
}

// A handler deletes the dragged selection or its line, empties the
// control through its XML, or freezes and thaws it, at each event of a drag.
TEST_F(GestureRobustnessTest, HandlersThatChangeTheModelInsideAnyEvent)
{
    enum class Action { deleteSelection, deleteLine, replaceXml, updates, deleteAll };
    const DISPID events[] = {DISPID_ItemChangeing, DISPID_SelectSelection, DISPID_LineMouseDown, DISPID_StartSelDrag,
                             DISPID_MouseDown, DISPID_MoveSelDrag, DISPID_SituationChange, DISPID_EndSelDrag,
                             DISPID_ItemChange};
    // The text for replaceXml is taken from a blank control. The handler passes it in many rounds,
    // so it is freed after the last of them.
    BSTR emptyXml = nullptr;
    {
        ComPtr<IATimeLines> blank = createControl();
        blank->GetXMLString(0, &emptyXml);
    }
    for (Action action : {Action::deleteSelection, Action::deleteLine, Action::replaceXml, Action::updates,
                          Action::deleteAll}) {
        // Five actions at nine events make 45 drags. Each round empties the control and builds new
        // lines, because the action before may have removed the old ones.
        for (DISPID when : events) {
            SCOPED_TRACE(testing::Message() << int(action) << " at " << when);
            control->DeleteAll();
            lines = {addLine(), addLine()};
            a = clip(lines[0].get(), 1000, 2000);
            layOut();
            bool done = false;
            IATimeLines* c = control.get();
            // This reference keeps the first line alive after the control has deleted it.
            ComPtr<IATimeLine> first = lines[0];
            sink->onEvent = [&, c](DISPID id, DISPPARAMS*) {
                if (id != when || done)
                    return;
                // Set before the action runs, so an event fired by the action itself cannot start
                // it a second time.
                done = true;
                switch (action) {
                case Action::deleteSelection: first->DeleteSelection(0); break;
                case Action::deleteLine: c->Delete(0); break;
                case Action::replaceXml: c->PutXMLString(0, emptyXml); break;
                case Action::updates:
                    c->BeginUpdate();
                    c->EndUpdate();
                    break;
                case Action::deleteAll: c->DeleteAll(); break;
                }
            };
            const POINT body = bodyPoint(lines[0].get(), a.get());
            drag(body, {body.x + 30, midY(lines[1].get())});
            // The handler holds references to this round's locals, such as done and first, so it
            // has to go before they do.
            sink->onEvent = nullptr;
            expectIdle();
            LONG n = 0;
            control->get_Count(&n);
            for (LONG i = 0; i < n; ++i) {
                ComPtr<IATimeLine> line;
                control->get_Item(i, line.put());
                LONG index = -1;
                line->get_Index(&index);
                // Whatever lines are left must be numbered by their place. If the first of the two
                // was deleted, the remaining one has to report 0 and no longer 1.
                EXPECT_EQ(index, i);
            }
        }
    }
    SysFreeString(emptyXml);
}

TEST_F(GestureRobustnessTest, HandlerReleasingTheControlMidDrag)
{
    // The test's reference is the last one: the control goes when the
    // message that fired the event is done, and gives the capture back.
    sink->onEvent = [this](DISPID id, DISPPARAMS*) {
        if (id == DISPID_StartSelDrag)
            control = nullptr;
    };
    // Taken beforehand, because control is null once the handler has run. It holds no reference of
    // its own, so it must not be used after the message returns.
    INuvInPlaceControl* face = inPlace(control);
    const POINT body = bodyPoint(lines[0].get(), a.get());
    // The press alone is enough: StartSelDrag is fired inside it, as the null control afterwards
    // shows.
    face->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(body.x, body.y), nullptr);
    EXPECT_FALSE(control);
    EXPECT_FALSE(site->hasCapture());
}

TEST_F(GestureRobustnessTest, SiteRemovedMidDragClosesTheDragLevels)
{
    const POINT body = bodyPoint(lines[0].get(), a.get());
    press(body);
    moveTo({body.x + 30, body.y});
    inPlace(control)->SetSite(nullptr);
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
    EXPECT_FALSE(site->hasCapture());
    // With the site back, the late release reaches the control in a normal state. The counter must
    // still be 0: closing the same drag levels a second time would take it below.
    inPlace(control)->SetSite(site.get());
    release(body);
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
}

}  // namespace
