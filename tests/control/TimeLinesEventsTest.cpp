/*
 * Fires events through the control's EventSender at recording sinks and checks what each sink
 * receives, what travels back to the caller, and what happens when a sink fails, throws or drops
 * the control. An event fired on the UI thread reaches the sinks before the fire call returns,
 * while one fired from a worker waits until the site pumps its posted work. Sinks and cookies are
 * kept in connection order, so a test can disconnect one by its index. Several tests clear a
 * recorder after building lines and selections, so that their expectations start at the first
 * event they fire themselves. The last tests send key messages to the control and query its
 * connection points directly.
 */
#include "SinkFixture.h"

#include "model/Selection.h"
#include "platform/com/ErrorInfo.h"

#include <new>
#include <stdexcept>

#include <functional>
#include <thread>

using namespace nuv;
using nuv::test::RecordedEvent;
using nuv::test::RecordingSink;

namespace {

class EventsTest : public nuv::test::SinkControlTest {
protected:
    // Goes through timeLines on each call and keeps nothing alive, so a test must not call it once
    // it has let go of the control.
    events::EventSender& events() { return timeLines->events(); }
};

}  // namespace

TEST_F(EventsTest, ArgumentsArriveTypedInCallOrderAsMethodCalls)
{
    RecordingSink* sink = connect();
    auto line = addLine();
    auto selection = addSelection(line.get());
    // Drops whatever the setup recorded, so that index 0 below is the ItemChange.
    sink->events.clear();

    events().fireItemChange(1, 2, 300, 400);
    // The negative coordinate shows that the sign survives the narrowing to VT_I2.
    events().fireMouseDown(-5, 7);
    events().fireKeyUp(0x41);
    events().fireStartSelDrag(line.get(), selection.get());
    events().firePosChange();

    // An ASSERT, because the checks below index up to events[4] and would read past the end if an
    // event were missing.
    ASSERT_EQ(sink->events.size(), 5u);
    const auto& change = sink->events[0];
    EXPECT_EQ(change.id, DISPID_ItemChange);
    EXPECT_EQ(change.flags, DISPATCH_METHOD);
    // IDispatch::Invoke reserves its interface id argument, which has to be IID_NULL.
    EXPECT_TRUE(change.nullInterfaceId);
    EXPECT_EQ(change.locale, LOCALE_USER_DEFAULT);
    ASSERT_EQ(change.args.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(change.args[i].vt, VT_I4);
    EXPECT_EQ(change.args[0].value, 1);
    EXPECT_EQ(change.args[1].value, 2);
    EXPECT_EQ(change.args[2].value, 300);
    EXPECT_EQ(change.args[3].value, 400);

    const auto& down = sink->events[1];
    ASSERT_EQ(down.args.size(), 2u);
    EXPECT_EQ(down.args[0].vt, VT_I2);
    EXPECT_EQ(down.args[0].value, -5);
    EXPECT_EQ(down.args[1].value, 7);

    EXPECT_EQ(sink->events[2].args[0].vt, VT_UI1);
    EXPECT_EQ(sink->events[2].args[0].value, 0x41);

    const auto& drag = sink->events[3];
    ASSERT_EQ(drag.args.size(), 2u);
    EXPECT_EQ(drag.args[0].vt, VT_DISPATCH);
    EXPECT_EQ(drag.args[0].object, static_cast<IDispatch*>(line.get()));
    EXPECT_EQ(drag.args[1].object, static_cast<IDispatch*>(selection.get()));

    EXPECT_TRUE(sink->events[4].args.empty());
}

TEST_F(EventsTest, EveryEventHasItsIdAndItsArgumentTypesInOrder)
{
    RecordingSink* sink = connect();
    auto line = addLine();
    auto selection = addSelection(line.get());
    IDispatch* lineObject = line.get();
    IDispatch* selectionObject = selection.get();
    // Four different values, so that two swapped references would show. The recorder stores the
    // value a reference points to, which is why the table expects 11 to 14 and not addresses.
    LONG refs[4] = {11, 12, 13, 14};
    sink->events.clear();

    constexpr VARTYPE ref = VT_I4 | VT_BYREF;
    // One expected argument. For an object, value stays 0 and object holds the pointer; for
    // numbers and references, object stays null. The loop can therefore compare all three fields
    // whatever the type.
    struct Arg {
        VARTYPE vt;
        int64_t value;
        IDispatch* object = nullptr;
    };
    // One event: how to fire it, its id and its arguments in call order. The ids are written as
    // plain numbers, so the table pins the values that hosts receive and does not merely compare a
    // constant with itself.
    struct Row {
        std::function<void()> fire;
        DISPID id;
        std::vector<Arg> args;
    };
    // The lambdas capture refs, line and selection by reference, so the table must be used while
    // those locals live. The ids run from 1 to 28 without a gap; a new event needs its own row
    // here, since nothing else makes the table complete.
    const Row rows[] = {
        {[&] { events().fireMouseDown(1, 2); }, 1, {{VT_I2, 1}, {VT_I2, 2}}},
        {[&] { events().fireSelectItem(3); }, 2, {{VT_I4, 3}}},
        {[&] { events().fireItemChange(1, 2, 3, 4); }, 3, {{VT_I4, 1}, {VT_I4, 2}, {VT_I4, 3}, {VT_I4, 4}}},
        {[&] { events().fireMouseUp(-3, 4); }, 4, {{VT_I2, -3}, {VT_I2, 4}}},
        {[&] { events().firePosChange(); }, 5, {}},
        {[&] { events().fireItemCheck(5); }, 6, {{VT_I4, 5}}},
        {[&] { events().fireCaptionMouseDown(6); }, 7, {{VT_I4, 6}}},
        {[&] { events().fireLineMouseDown(1, -1, 0); }, 8, {{VT_I4, 1}, {VT_I4, -1}, {VT_I4, 0}}},
        {[&] { events().firePosChanging(2, 30, 24); }, 9, {{VT_I4, 2}, {VT_I4, 30}, {VT_I4, 24}}},
        {[&] { events().fireItemChangeing(4, 1, 2, &refs[0], &refs[1], &refs[2], &refs[3]); },
         10,
         {{VT_I4, 4}, {VT_I4, 1}, {VT_I4, 2}, {ref, 11}, {ref, 12}, {ref, 13}, {ref, 14}}},
        {[&] { events().fireViewRangeChange(); }, 11, {}},
        {[&] { events().fireKeyDown(0x25); }, 12, {{VT_UI1, 0x25}}},
        {[&] { events().fireKeyUp(0x26); }, 13, {{VT_UI1, 0x26}}},
        {[&] { events().fireStartSelDrag(line.get(), selection.get()); },
         14,
         {{VT_DISPATCH, 0, lineObject}, {VT_DISPATCH, 0, selectionObject}}},
        {[&] { events().fireMoveSelDrag(line.get(), &refs[0]); }, 15, {{VT_DISPATCH, 0, lineObject}, {ref, 11}}},
        {[&] { events().fireEndSelDrag(line.get(), selection.get(), 7, 8); },
         16,
         {{VT_DISPATCH, 0, lineObject}, {VT_DISPATCH, 0, selectionObject}, {VT_I4, 7}, {VT_I4, 8}}},
        {[&] { events().fireMarkerPosChange(2, 0); }, 17, {{VT_I4, 2}, {VT_I4, 0}}},
        {[&] { events().fireMarkerPosChanging(2); }, 18, {{VT_I4, 2}}},
        {[&] { events().fireEndDrawing(); }, 19, {}},
        {[&] { events().fireStartDrawing(); }, 20, {}},
        {[&] { events().fireSituationChange(-2, 1, 3); }, 21, {{VT_I4, -2}, {VT_I4, 1}, {VT_I4, 3}}},
        {[&] { events().fireStartLineDrag(1); }, 22, {{VT_I4, 1}}},
        {[&] { events().fireMoveLineDrag(2, &refs[1]); }, 23, {{VT_I4, 2}, {ref, 12}}},
        {[&] { events().fireEndLineDrag(0, 1); }, 24, {{VT_I4, 0}, {VT_I4, 1}}},
        {[&] { events().fireMouseDblClickSelection(1, 2); }, 25, {{VT_I4, 1}, {VT_I4, 2}}},
        {[&] { events().fireMouseDblClickHeader(3); }, 26, {{VT_I4, 3}}},
        {[&] { events().fireOperationProcess(50); }, 27, {{VT_I4, 50}}},
        {[&] { events().fireSelectSelection(1, -1); }, 28, {{VT_I4, 1}, {VT_I4, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "event " << row.id);
        // Each row starts from an empty recorder, so the size check below proves that one fire
        // call delivers exactly one event.
        sink->events.clear();
        row.fire();
        ASSERT_EQ(sink->events.size(), 1u);
        const RecordedEvent& e = sink->events[0];
        EXPECT_EQ(e.id, row.id);
        EXPECT_EQ(e.flags, DISPATCH_METHOD);
        // Has to stop the test on a mismatch, because the loop indexes e.args by the expected
        // count.
        ASSERT_EQ(e.args.size(), row.args.size());
        for (size_t i = 0; i < row.args.size(); ++i) {
            EXPECT_EQ(e.args[i].vt, row.args[i].vt) << "argument " << i;
            EXPECT_EQ(e.args[i].value, row.args[i].value) << "argument " << i;
            EXPECT_EQ(e.args[i].object, row.args[i].object) << "argument " << i;
        }
    }
}

// Each handler appends its own number to a shared list, which reveals the order across sinks that
// separate recorders could not show.
TEST_F(EventsTest, SinksAreCalledInConnectionOrderSkippingDisconnectedOnes)
{
    std::vector<int> order;
    RecordingSink* a = connect();
    RecordingSink* b = connect();
    RecordingSink* c = connect();
    a->onEvent = [&](DISPID, DISPPARAMS*) { order.push_back(0); };
    b->onEvent = [&](DISPID, DISPPARAMS*) { order.push_back(1); };
    c->onEvent = [&](DISPID, DISPPARAMS*) { order.push_back(2); };
    // Index 1 is b, the second to connect. With it gone, one event must leave 0, 2 in the list.
    disconnect(1);
    events().fireSelectItem(3);
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    // The fixture still holds a reference to b after the disconnect, so its recorder can be read.
    EXPECT_TRUE(b->events.empty());
}

// The failing sink sits between two others, so one event shows both that the sink before it was
// served and that the one after it was skipped.
TEST_F(EventsTest, FailingSinkStopsOnlyThatEventAndSetsTheErrorInfo)
{
    RecordingSink* first = connect();
    RecordingSink* failing = connect();
    RecordingSink* last = connect();
    failing->answer = E_FAIL;
    events().fireMouseDown(1, 2);
    EXPECT_EQ(first->events.size(), 1u);
    EXPECT_EQ(failing->events.size(), 1u);
    EXPECT_TRUE(last->events.empty());

    ComPtr<IErrorInfo> error;
    // GetErrorInfo hands over the calling thread's error object and clears it. It answers S_FALSE
    // when there is none, so S_OK shows that the failed delivery left one on this thread.
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    ASSERT_TRUE(error);
    BSTR description = nullptr;
    error->GetDescription(&description);
    EXPECT_EQ(Utf8FromBstr(description), "sink refused");
    SysFreeString(description);

    failing->answer = S_OK;
    events().fireMouseUp(1, 2);
    // The list holds MouseUp alone: the failure did not disconnect the last sink, and the
    // MouseDown it missed is not delivered later.
    EXPECT_EQ(last->ids(), (std::vector<DISPID>{DISPID_MouseUp}));
}

TEST_F(EventsTest, ASinkThatThrowsIsAFailingSinkAndTheExceptionStaysInside)
{
    RecordingSink* throwing = connect();
    RecordingSink* last = connect();
    // What the handler throws and the code the error object must then carry: an allocation failure
    // keeps its own code, while another exception or a thrown int becomes E_FAIL.
    const struct {
        const char* name;
        std::function<void()> raise;
        HRESULT reported;
    } cases[] = {
        {"allocation", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY},
        {"logic", [] { throw std::runtime_error("handler bug"); }, E_FAIL},
        {"anything", [] { throw 42; }, E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        throwing->onEvent = [&](DISPID, DISPPARAMS*) { c.raise(); };
        last->events.clear();
        EXPECT_NO_THROW(events().fireMouseDown(1, 2));
        EXPECT_TRUE(last->events.empty());  // later sinks do not receive the event
        ComPtr<IErrorInfo> error;
        ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
        // IErrorInfo offers text and a source but no HRESULT, so the code is read from the
        // concrete class. Since GetErrorInfo clears the thread's object, each case sees the error
        // of its own event.
        auto* info = com::implementationOf<com::ErrorInfo>(error.get());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->code(), c.reported);
    }
    // Without the handler the sink answers normally again, so the next event gets past it to the
    // last sink.
    throwing->onEvent = nullptr;
    events().fireMouseUp(3, 4);
    EXPECT_EQ(last->ids(), (std::vector<DISPID>{DISPID_MouseUp}));
}

TEST_F(EventsTest, EachSinkGetsTheArgumentsAsBuiltAndWhatASinkLeavesInThemIsFreed)
{
    RecordingSink* overwriting = connect();
    RecordingSink* next = connect();
    auto line = addLine();
    auto selection = addSelection(line.get());
    // Something a careless sink stores into the by-value arguments without clearing them.
    ComPtr<IASelection> planted = addSelection(line.get());
    // AddRef returns the new count, so one less is the count before the call; the Release on the
    // next line restores it. The same probe at the end makes the two numbers comparable.
    const ULONG plantedRefs = planted->AddRef() - 1;
    planted->Release();
    // Replaces each by-value argument with a reference to planted. The two events below have four
    // arguments each, so eight references are left behind for the sender to free, and the next
    // sink must see none of them.
    overwriting->onEvent = [&](DISPID, DISPPARAMS* params) {
        for (UINT i = 0; i < params->cArgs; ++i) {
            VARIANT& arg = params->rgvarg[i];
            // A by-reference argument holds a pointer to the caller's variable, not a value the
            // argument owns, so it is left alone.
            if (arg.vt & VT_BYREF)
                continue;
            // Without this, overwriting pdispVal would lose the reference held on the line or
            // selection.
            if (arg.vt == VT_DISPATCH)
                VariantClear(&arg);  // the copy's own reference
            arg.vt = VT_DISPATCH;
            arg.pdispVal = planted.get();
            // The argument now owns this reference; clearing the argument after the call is what
            // gives it back.
            planted->AddRef();
        }
    };
    // Creating the line and selections may have been recorded, and the checks below take index 0
    // for the ItemChange.
    next->events.clear();
    events().fireItemChange(1, 2, 300, 400);
    events().fireEndSelDrag(line.get(), selection.get(), 5, 6);

    ASSERT_EQ(next->events.size(), 2u);
    const auto& change = next->events[0].args;
    ASSERT_EQ(change.size(), 4u);
    EXPECT_EQ(change[0].vt, VT_I4);
    EXPECT_EQ(change[0].value, 1);
    EXPECT_EQ(change[3].value, 400);
    const auto& drop = next->events[1].args;
    ASSERT_EQ(drop.size(), 4u);
    EXPECT_EQ(drop[0].vt, VT_DISPATCH);
    EXPECT_EQ(drop[0].object, static_cast<IDispatch*>(line.get()));
    EXPECT_EQ(drop[1].object, static_cast<IDispatch*>(selection.get()));
    EXPECT_EQ(drop[3].value, 6);

    const ULONG refsAfter = planted->AddRef() - 1;
    planted->Release();
    EXPECT_EQ(refsAfter, plantedRefs);  // every planted reference was released with the arguments
}

TEST_F(EventsTest, ByReferenceValuesComeBackFromTheHost)
{
    RecordingSink* sink = connect();
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        // rgvarg is reversed: the last argument comes first.
        if (id == DISPID_MoveSelDrag || id == DISPID_MoveLineDrag)
            *params->rgvarg[0].plVal = 0;
        // The four references are the last of seven arguments, so they sit at rgvarg[0] to [3] in
        // reverse: i = 0 is fadeOut, which goes from 4 to 1004, and i = 3 is start, which goes
        // from 1 to 4001. The different amounts would expose a mixed-up order.
        if (id == DISPID_ItemChangeing)
            for (UINT i = 0; i < 4; ++i)
                *params->rgvarg[i].plVal += 1000 * (i + 1);
    };
    auto line = addLine();
    LONG accept = 1;
    events().fireMoveSelDrag(line.get(), &accept);
    EXPECT_EQ(accept, 0);
    accept = 1;
    events().fireMoveLineDrag(4, &accept);
    EXPECT_EQ(accept, 0);

    LONG start = 1, end = 2, fadeIn = 3, fadeOut = 4;
    events().fireItemChangeing(2, 0, 0, &start, &end, &fadeIn, &fadeOut);
    EXPECT_EQ(fadeOut, 1004);
    EXPECT_EQ(fadeIn, 2003);
    EXPECT_EQ(end, 3002);
    EXPECT_EQ(start, 4001);
    // The recorder stores arguments in call order, so start is at index 3. It still reads 1
    // although the caller's variable is now 4001, because the sink records an event before it runs
    // its handler.
    const auto& recorded = sink->events.back();
    ASSERT_EQ(recorded.args.size(), 7u);
    EXPECT_EQ(recorded.args[3].vt, VT_I4 | VT_BYREF);
    EXPECT_EQ(recorded.args[3].value, 1);  // what the host saw on entry
}

TEST_F(EventsTest, SinkMayReleaseTheControlOrUnadviseInsideItsHandler)
{
    RecordingSink* sink = connect();
    RecordingSink* next = connect();
    ComPtr<IConnectionPoint> point;
    control.as<IConnectionPointContainer>()->FindConnectionPoint(DIID__IATimeLinesEvents, point.put());
    // Copied beforehand, so that the handler needs nothing from the fixture but the control it
    // releases.
    const DWORD cookie = cookies[0];
    // The handler removes its own connection while the sender is still going through the sinks,
    // then drops the test's references to the connection point and the control. The delivery must
    // still reach the second sink.
    sink->onEvent = [&](DISPID, DISPPARAMS*) {
        point->Unadvise(cookie);
        point = nullptr;
        control = nullptr;  // the host lets go of the control mid-event
    };
    events().fireSelectItem(0);  // the control stays alive for the whole delivery
    EXPECT_FALSE(control);
    // The later sink still got the event, then the teardown's EndDrawing.
    EXPECT_EQ(next->ids(), (std::vector<DISPID>{DISPID_SelectItem, DISPID_EndDrawing}));
    // Its connection ended during SelectItem, so it misses the EndDrawing that the other sink
    // receives.
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_SelectItem}));
}

// Editing code calls a selection that only its line holds; a host handler may
// delete that selection while the write is still running.
TEST_F(EventsTest, SinkMayDeleteTheSelectionWhoseEndGrowsTheTimeline)
{
    RecordingSink* sink = connect();
    auto line = addLine();
    // The ComPtr that addSelection returns is gone at the end of this statement, which leaves a
    // plain pointer to an object held by the line. It must not be used once the handler has
    // deleted the selection.
    model::Selection* selection = com::implementationOf<model::Selection>(addSelection(line.get()).get());
    ASSERT_NE(selection, nullptr);
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(scale->SelectionRange(100, 200), S_OK);  // MaxPos will move it back to MinPos
    sink->onEvent = [&](DISPID id, DISPPARAMS*) {
        if (id == DISPID_PosChange)
            line->DeleteSelection(0);  // the line held the last reference
    };
    sink->events.clear();
    // The end lies beyond the timeline, so the write raises MaxPos to 2000000 and fires PosChange,
    // whose handler deletes this very selection. The call must still finish and return S_OK. The
    // checks below ask the control and the line, as the selection may be gone.
    ASSERT_EQ(selection->put_EndPos(2000000), S_OK);
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_PosChange}));
    LONG maxPos = 0;
    control->get_MaxPos(&maxPos);
    EXPECT_EQ(maxPos, 2000000);
    LONG count = -1;
    line->get_SelectionCount(&count);
    EXPECT_EQ(count, 0);
}

// A worker fires three events and ends before the site pumps, so what the sink holds before and
// after the pump separates queuing from delivery.
TEST_F(EventsTest, EventsRaisedOffTheUiThreadAreDeliveredWhenTheSitePumps)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = connect();
    auto line = addLine();
    sink->events.clear();
    // Writes an answer that would set accept to 0 if the queued argument still pointed at the
    // caller's variable.
    sink->onEvent = [](DISPID id, DISPPARAMS* params) {
        if (id == DISPID_MoveSelDrag)
            *params->rgvarg[0].plVal = 0;
    };

    LONG accept = 1;
    std::thread worker([&] {
        events().fireStartDrawing();
        events().fireMoveSelDrag(line.get(), &accept);
        events().fireMarkerPosChange(4, 2);
    });
    worker.join();
    // Nothing reached the host's thread yet, and the worker did not wait for it.
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(accept, 1);

    line = nullptr;  // the queued event keeps its own reference to the line
    // One posted item for each event the worker fired; the sink then gets them in firing order.
    EXPECT_EQ(s.pumpPostedWork(), 3u);
    ASSERT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_StartDrawing, DISPID_MoveSelDrag, DISPID_MarkerPosChange}));
    EXPECT_EQ(sink->events[1].args[0].vt, VT_DISPATCH);
    EXPECT_NE(sink->events[1].args[0].object, nullptr);
    // The sink read 1 through its reference and then wrote 0 there, yet accept keeps its value:
    // the queued event carries its own copy of the number.
    EXPECT_EQ(sink->events[1].args[1].value, 1);
    EXPECT_EQ(sink->events[2].args[0].value, 4);
    EXPECT_EQ(sink->events[2].args[1].value, 2);
    EXPECT_EQ(accept, 1);  // the host's answer to a handed-over event does not travel back
}

// A worker holds no reference: an event it raised is delivered while the
// control lives and dropped once the host has released it.
TEST_F(EventsTest, QueuedEventsHoldOnlyAWeakHandleToTheControl)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = connect();
    // Joined at once, so the event is already queued when the pump runs.
    std::thread([&] { events().fireViewRangeChange(); }).join();
    s.pumpPostedWork();
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_ViewRangeChange}));

    std::thread([&] { events().fireViewRangeChange(); }).join();
    control = nullptr;  // the host releases while the event is queued
    s.pumpPostedWork();
    // One ViewRangeChange, from the first round. The second was dropped with the control, and
    // EndDrawing comes from the teardown.
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_ViewRangeChange, DISPID_EndDrawing}));
}

// Messages go straight to OnWindowMessage, with no site activated. The modifiers are read back
// after each key, and the events are compared together at the end.
TEST_F(EventsTest, KeysSetTheModifiersAndFireTheLowByte)
{
    RecordingSink* sink = connect();
    auto* window = static_cast<INuvInPlaceControl*>(timeLines);
    LRESULT result = -1;
    ASSERT_EQ(window->OnWindowMessage(WM_KEYDOWN, VK_CONTROL, 0, &result), S_OK);
    EXPECT_TRUE(timeLines->pointer().modifiers().copy);
    window->OnWindowMessage(WM_KEYDOWN, VK_SHIFT, 0, &result);
    EXPECT_TRUE(timeLines->pointer().modifiers().multiSelect);
    // Besides checking the release, this clears the copy flag; otherwise the later check with the
    // Ctrl key disabled would start from true.
    window->OnWindowMessage(WM_KEYUP, VK_CONTROL, 0, &result);
    EXPECT_FALSE(timeLines->pointer().modifiers().copy);
    // 0x1241 & 0xFF is 0x41, the value expected in the fourth event.
    window->OnWindowMessage(WM_KEYDOWN, 0x1241, 0, &result);  // only the low 8 bits travel

    VARIANT off;
    VariantInit(&off);
    off.vt = VT_BOOL;
    off.boolVal = VARIANT_FALSE;
    Bstr key("CtrlKeyEnabled");
    // Turning the parameter off stops Ctrl from setting the copy modifier, but not the event: the
    // fifth KeyDown below belongs to this disabled key.
    control->SetAdditionalParam(key.get(), off);
    window->OnWindowMessage(WM_KEYDOWN, VK_CONTROL, 0, &result);
    EXPECT_FALSE(timeLines->pointer().modifiers().copy);

    ASSERT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_KeyDown, DISPID_KeyDown, DISPID_KeyUp, DISPID_KeyDown,
                                                DISPID_KeyDown}));
    EXPECT_EQ(sink->events[0].args[0].value, VK_CONTROL);
    EXPECT_EQ(sink->events[3].args[0].value, 0x41);
}

TEST_F(EventsTest, ConnectionPointContainerAnswersOnlyTheEventInterface)
{
    auto container = control.as<IConnectionPointContainer>();
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IATimeLines, point.put()), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(container->FindConnectionPoint(DIID__IATimeLinesEvents, nullptr), E_POINTER);
    ASSERT_EQ(container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put()), S_OK);
    IID iid{};
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, DIID__IATimeLinesEvents);
    ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(point->GetConnectionPointContainer(back.put()), S_OK);
    EXPECT_EQ(back.get(), container.get());
}

// Moves one enumerator, clones it in the middle and resets the original, so the two positions must
// be independent for both sets of checks to hold.
TEST_F(EventsTest, ConnectionPointsAreListedInOrderByASnapshotEnumerator)
{
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(control.as<IConnectionPointContainer>()->EnumConnectionPoints(points.put()), S_OK);
    // Next stores pointers that carry a reference, so each one fetched has to be released by hand.
    IConnectionPoint* listed[3] = {};
    EXPECT_EQ(points->Next(2, listed, nullptr), E_INVALIDARG);  // a count above one needs somewhere to say how many
    EXPECT_EQ(points->Next(1, nullptr, nullptr), E_POINTER);
    // Puts the position at the second point before the clone is made.
    ASSERT_EQ(points->Skip(1), S_OK);
    ComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(clone.put()), S_OK);

    ASSERT_EQ(points->Reset(), S_OK);
    ULONG fetched = 0;
    // Asks for three where two exist: S_FALSE reports the shortfall, and fetched tells how many
    // entries are valid.
    ASSERT_EQ(points->Next(3, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    const IID expected[] = {DIID__IATimeLinesEvents, IID_IPropertyNotifySink};
    for (ULONG i = 0; i < fetched; ++i) {
        IID iid{};
        EXPECT_EQ(listed[i]->GetConnectionInterface(&iid), S_OK);
        EXPECT_EQ(iid, expected[i]) << i;
        listed[i]->Release();
    }

    // The clone goes on from where the original stood when it was made.
    ASSERT_EQ(clone->Next(1, listed, &fetched), S_OK);
    IID iid{};
    EXPECT_EQ(listed[0]->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IPropertyNotifySink);
    listed[0]->Release();
    // The clone is at its end. listed[0] still holds the pointer released above, so the count of 0
    // is what tells a caller not to touch it.
    EXPECT_EQ(clone->Next(1, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}
