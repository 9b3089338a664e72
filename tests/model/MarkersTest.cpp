/*
 * Checks a marker collection on its own: FakeControl supplies what it reads and counts its refresh
 * requests, RecordingSinkList keeps the events it raises, and HeadlessSite holds its tooltip
 * windows. The fixture wires these together before attaching the collection, and its helpers zero
 * the counters after filling the list, so that a test sees only its own effects. The tests cover
 * sorted insertion and moves, drags, bad indices and null pointers, then the lifetime of the
 * tooltip window and its tool. The last one repeats the main members through IDispatch with
 * literal member ids.
 */
#include "DispatchCall.h"
#include "FakeControl.h"
#include "ModelClasses.h"
#include "RecordingSinkList.h"

#include "model/Markers.h"
#include "support/HeadlessSite.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace nuv::test {
namespace {

using model::Markers;

constexpr DISPID kMarkerPosChange = 17;

ComPtr<Markers> newMarkers() { return newObject<Markers, IAMarkers>(); }

class MarkersTest : public testing::Test {
protected:
    // The sinks and the site are in place before setControl, so the first Add of a test can
    // already build the tooltip window.
    void SetUp() override
    {
        markers = newMarkers();
        ASSERT_TRUE(markers);
        control.events().setSinkSource(&sinks);
        control.windowSite = &site;
        markers->setControl(&control);
    }
    void TearDown() override
    {
        // Some tests release the collection themselves, and gtest runs TearDown even after a
        // failed SetUp, hence the check for null.
        if (markers)
            markers->setControl(nullptr);
    }

    // Adds the frames in the given order and then forgets the refreshes and events this caused. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    void addAll(std::initializer_list<LONG> frames)
    {
        for (LONG frame : frames) {
            LONG index = -1;
            ASSERT_EQ(markers->Add(frame, &index), S_OK);
        }
        control.resetCounters();
        sinks.sink->events.clear();
    }
    std::string text(LONG index)
    {
        Bstr value;
        EXPECT_EQ(markers->get_ToolTipText(index, value.put()), S_OK);
        // A null BSTR is shown as "<null>", which keeps it apart from a string that exists but is
        // empty.
        return value.get() ? value.utf8() : "<null>";
    }
    void setText(LONG index, const char* utf8)
    {
        Bstr value(utf8);
        ASSERT_EQ(markers->put_ToolTipText(index, value.get()), S_OK);
    }
    // Returns the single tooltip window of the site, or null with a failed expectation when there
    // is none or more than one. The pointer leads into the copy kept in windows: it does not
    // follow later changes at the site, and the next call replaces what it points to.
    const HeadlessSite::ToolTipWindow* onlyWindow()
    {
        windows = site.toolTipWindows();
        EXPECT_EQ(windows.size(), 1u);
        return windows.size() == 1 ? &windows.begin()->second : nullptr;
    }

    // The order of these members matters: the collection is declared after the control, the site
    // and the sinks, so it is destroyed while all three still exist.
    FakeControl control;
    HeadlessSite site;
    RecordingSinkList sinks;
    ComPtr<Markers> markers;
    std::map<ToolTipWindowId, HeadlessSite::ToolTipWindow> windows;
};

TEST_F(MarkersTest, AddPlacesEachMarkerAfterThoseAtOrBeforeIt)
{
    struct Case {
        std::vector<LONG> frames;
        std::vector<LONG> returned;
        std::vector<LONG> positions;
    };
    // In the second case 30 and then 10 both go to index 0, 20 goes between them at 1, and the
    // second 10 goes behind the first 10, also at 1. The returned index is the place at the time
    // of the call, not the final one.
    const Case cases[] = {
        {{100, 50, 100}, {0, 0, 2}, {50, 100, 100}},
        {{30, 10, 20, 10}, {0, 0, 1, 1}, {10, 10, 20, 30}},
        {{-5, 7, -5}, {0, 1, 1}, {-5, -5, 7}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(markers->RemoveAll(), S_OK);
        // Comes after RemoveAll, so that a refresh requested by the removal is not counted with
        // those of Add.
        control.resetCounters();
        std::vector<LONG> returned;
        for (LONG frame : c.frames) {
            LONG index = -1;
            ASSERT_EQ(markers->Add(frame, &index), S_OK);
            returned.push_back(index);
        }
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(markers->positions(), c.positions);
        EXPECT_EQ(control.refreshCount, static_cast<int>(c.frames.size()));
    }
    // No Add in any of the cases raised an event; only the refresh tells the control about a new
    // marker.
    EXPECT_TRUE(sinks.sink->events.empty());
}

TEST_F(MarkersTest, ColourAndTextTravelWithTheirMarker)
{
    addAll({100});
    ASSERT_EQ(markers->put_MarkerColor(0, 0xFF), S_OK);
    setText(0, "hundred");
    LONG index = -1;
    // 50 sorts before 100, so the coloured and labelled marker moves from index 0 to 1 and has to
    // take both values along.
    ASSERT_EQ(markers->Add(50, &index), S_OK);
    ASSERT_EQ(index, 0);

    OLE_COLOR color = 1;
    EXPECT_EQ(markers->get_MarkerColor(0, &color), S_OK);
    EXPECT_EQ(color, 0u);  // a new marker has no colour of its own
    EXPECT_EQ(markers->get_MarkerColor(1, &color), S_OK);
    EXPECT_EQ(color, 0xFFu);
    EXPECT_EQ(text(0), "<null>");
    EXPECT_EQ(text(1), "hundred");
}

TEST_F(MarkersTest, SetMarkerResortsAndReportsTheMove)
{
    struct Case {
        LONG index;
        LONG position;
        LONG newIndex;
        std::vector<LONG> positions;
    };
    // The new index counts with the marker already taken out: moving 10 to 25 leaves {20, 30}, so
    // it lands at 1, and moving 10 to 30 puts it behind the equal 30, at 2.
    const Case cases[] = {
        {0, 25, 1, {20, 25, 30}},
        {2, 20, 2, {10, 20, 20}},  // stays after the other 20
        {2, 5, 0, {5, 10, 20}},
        {1, 20, 1, {10, 20, 30}},
        {0, 30, 2, {20, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SetMarker(" << c.index << ", " << c.position << ")");
        ASSERT_EQ(markers->RemoveAll(), S_OK);
        addAll({10, 20, 30});
        // The colour tags the marker under test, so that it can be recognised at its new index
        // even among equal positions.
        ASSERT_EQ(markers->put_MarkerColor(c.index, 0x123456), S_OK);
        control.resetCounters();

        LONG newIndex = -99;
        ASSERT_EQ(markers->SetMarker(c.index, c.position, &newIndex), S_OK);
        EXPECT_EQ(newIndex, c.newIndex);
        EXPECT_EQ(markers->positions(), c.positions);
        OLE_COLOR color = 0;
        markers->get_MarkerColor(c.newIndex, &color);
        EXPECT_EQ(color, 0x123456u);
        // -2 is the answer when no marker's text counts as loaded; a move has to bring it back to
        // that, because indices may now mean other markers.
        EXPECT_EQ(markers->shownTip(), -2);
        EXPECT_EQ(control.refreshCount, 1);

        // Exactly one event is expected even where the index stays the same, as in the cases (2,
        // 20) and (1, 20). Its arguments are the old index, then the new one.
        ASSERT_EQ(sinks.sink->events.size(), 1u);
        const RecordedEvent& event = sinks.sink->events[0];
        EXPECT_EQ(event.id, kMarkerPosChange);
        ASSERT_EQ(event.args.size(), 2u);
        EXPECT_EQ(event.args[0].vt, VT_I4);
        EXPECT_EQ(event.args[0].value, c.index);
        EXPECT_EQ(event.args[1].value, c.newIndex);
    }
}

TEST_F(MarkersTest, DuringADragSetMarkerOnlyMovesThePosition)
{
    addAll({10, 20, 30});
    markers->setDragging(true);
    LONG newIndex = -99;
    ASSERT_EQ(markers->SetMarker(0, 25, &newIndex), S_OK);
    // The sentinel survives: during a drag the call succeeds and redraws but writes no new index,
    // since the list is left unsorted and the marker keeps its index.
    EXPECT_EQ(newIndex, -99);
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{25, 20, 30}));
    EXPECT_TRUE(sinks.sink->events.empty());
    EXPECT_EQ(control.refreshCount, 1);

    // The end of the drag puts the marker in its place.
    EXPECT_EQ(markers->resort(0), 1);
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{20, 25, 30}));
    // resort returns the new index to its caller and raises no event of its own.
    EXPECT_TRUE(sinks.sink->events.empty());
}

TEST_F(MarkersTest, ASinkMayReleaseTheCollectionWhileItIsNotified)
{
    addAll({10, 20});
    // Drops the fixture's reference in the middle of SetMarker, so the collection has to keep
    // itself alive until the call is done.
    sinks.sink->onEvent = [this](DISPID, DISPPARAMS*) { markers = nullptr; };
    // Needed because markers becomes null during the call. The pointer is not used after SetMarker
    // returns, when the object may be gone.
    Markers* raw = markers.get();
    LONG newIndex = -1;
    ASSERT_EQ(raw->SetMarker(0, 30, &newIndex), S_OK);  // outlives its own notification
    EXPECT_EQ(newIndex, 1);
    EXPECT_FALSE(markers);
    EXPECT_EQ(control.refreshCount, 1);
}

// Runs without the fixture, so no control is ever attached. Sorting in Add works from the list
// alone, while the tooltip calls must succeed or do nothing.
TEST(MarkersUnattached, AddSortsSetMarkerOnlyStoresWithoutAControl)
{
    ComPtr<Markers> markers = newMarkers();
    LONG index = -1;
    for (LONG frame : {30, 10, 20})
        ASSERT_EQ(markers->Add(frame, &index), S_OK);
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{10, 20, 30}));
    // Add has written to index, so it is set back to -1 to show that SetMarker leaves it
    // untouched.
    index = -1;
    ASSERT_EQ(markers->SetMarker(0, 25, &index), S_OK);
    EXPECT_EQ(index, -1);  // re-sorting needs a control
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{25, 20, 30}));
    EXPECT_EQ(markers->toolTipWindow(), 0);
    EXPECT_EQ(markers->put_ToolTipStyle(ttsBalloon), S_OK);
    markers->setToolRect({0, 0, 10, 10});
    markers->setToolTextFor(0);
    EXPECT_EQ(markers->shownTip(), -2);
}

TEST_F(MarkersTest, IndicesOutsideTheListChangeNothing)
{
    addAll({10, 20, 30});
    setText(1, "kept");
    sinks.sink->events.clear();
    control.resetCounters();
    // Covers the first index on either side of the valid range 0 to 2 and both extremes of LONG.
    // Each call answers S_OK, so a caller can tell a bad index only by its output staying
    // unchanged.
    for (LONG index : {-1, 3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        LONG value = 777;
        OLE_COLOR color = 777;
        Bstr sentinel("sentinel");
        // Borrows the sentinel's pointer, which is compared afterwards as an address: equality
        // proves that nothing was written. The sentinel keeps ownership, so textOut is not freed.
        BSTR textOut = sentinel.get();
        Bstr replacement("x");
        EXPECT_EQ(markers->get_Marker(index, &value), S_OK);
        EXPECT_EQ(markers->get_MarkerColor(index, &color), S_OK);
        EXPECT_EQ(markers->get_ToolTipText(index, &textOut), S_OK);
        EXPECT_EQ(markers->SetMarker(index, 0, &value), S_OK);
        EXPECT_EQ(markers->put_MarkerColor(index, 0xFF), S_OK);
        EXPECT_EQ(markers->put_ToolTipText(index, replacement.get()), S_OK);
        EXPECT_EQ(markers->Remove(index), S_OK);
        EXPECT_EQ(value, 777);
        EXPECT_EQ(color, 777u);
        EXPECT_EQ(textOut, sentinel.get());
    }
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{10, 20, 30}));
    EXPECT_EQ(markers->colors(), (std::vector<OLE_COLOR>{0, 0, 0}));
    EXPECT_EQ(text(1), "kept");
    EXPECT_EQ(control.refreshCount, 0);
    EXPECT_TRUE(sinks.sink->events.empty());
}

TEST_F(MarkersTest, NullOutPointersAreRefused)
{
    addAll({10});
    EXPECT_EQ(markers->Add(5, nullptr), E_POINTER);
    EXPECT_EQ(markers->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(markers->get_Marker(0, nullptr), E_POINTER);
    EXPECT_EQ(markers->get_MarkerColor(0, nullptr), E_POINTER);
    EXPECT_EQ(markers->get_ToolTipText(0, nullptr), E_POINTER);
    EXPECT_EQ(markers->get_ToolTipStyle(nullptr), E_POINTER);
    EXPECT_EQ(markers->SetMarker(0, 99, nullptr), E_POINTER);
    // The null check comes before any change: neither the 5 of the refused Add nor the 99 of the
    // refused SetMarker has reached the list.
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{10}));
    EXPECT_EQ(control.refreshCount, 0);
}

TEST_F(MarkersTest, RemoveTakesAllThreeValuesOfTheMarker)
{
    addAll({10, 20, 30});
    markers->put_MarkerColor(1, 0xAA);
    setText(1, "gone");
    setText(2, "stays");
    control.resetCounters();
    ASSERT_EQ(markers->Remove(1), S_OK);
    LONG count = 0;
    EXPECT_EQ(markers->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{10, 30}));
    // The 0xAA of the removed marker is gone too; had only the position been erased, it would now
    // belong to 30.
    EXPECT_EQ(markers->colors(), (std::vector<OLE_COLOR>{0, 0}));
    // Index 1 is now the marker that was at 2, together with its own text.
    EXPECT_EQ(text(1), "stays");
    EXPECT_EQ(control.refreshCount, 1);
}

TEST_F(MarkersTest, ToolTipTextIsCopiedInAndOut)
{
    addAll({10});
    const std::u16string written = u"Intro \u266A";
    BSTR input = SysAllocStringLen(written.data(), static_cast<UINT>(written.size()));
    ASSERT_EQ(markers->put_ToolTipText(0, input), S_OK);
    SysFreeString(input);  // the collection keeps its own copy

    BSTR first = nullptr;
    BSTR second = nullptr;
    ASSERT_EQ(markers->get_ToolTipText(0, &first), S_OK);
    ASSERT_EQ(markers->get_ToolTipText(0, &second), S_OK);
    ASSERT_NE(first, nullptr);
    // Separate copies mean that each caller frees its own, as the two SysFreeString calls below
    // do.
    EXPECT_NE(first, second);  // a new copy for every caller
    EXPECT_EQ(std::u16string(first, SysStringLen(first)), written);
    SysFreeString(first);
    SysFreeString(second);

    Bstr empty("");
    ASSERT_EQ(markers->put_ToolTipText(0, empty.get()), S_OK);
    // An empty text and a null one are stored alike: both read back as null, so a caller cannot
    // tell them apart.
    EXPECT_EQ(text(0), "<null>");
    setText(0, "again");
    ASSERT_EQ(markers->put_ToolTipText(0, nullptr), S_OK);
    EXPECT_EQ(text(0), "<null>");
    EXPECT_EQ(control.refreshCount, 0);  // texts need no redraw
}

TEST_F(MarkersTest, MarkerToolExistsWhileTheCollectionIsNotEmpty)
{
    EXPECT_TRUE(site.toolTipWindows().empty());
    addAll({10});
    const auto* window = onlyWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowStyle.exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(window->windowStyle.style, 0x80000003u);
    EXPECT_TRUE(window->windowStyle.ownedByControl);
    ASSERT_EQ(window->tools.count(1u), 1u);
    const ToolInfo& tool = window->tools.at(1);
    EXPECT_EQ(tool.flags, TTF_SUBCLASS | TTF_TRANSPARENT);
    EXPECT_TRUE(tool.textCallback);
    // The OR of the four edges is zero only if each edge is zero: the tool starts with an empty
    // rectangle until a hover places it.
    EXPECT_EQ(tool.rect.left | tool.rect.top | tool.rect.right | tool.rect.bottom, 0);
    // Kept to show that a second marker reuses the window instead of making another.
    const ToolTipWindowId firstWindow = markers->toolTipWindow();

    addAll({20});
    EXPECT_EQ(markers->toolTipWindow(), firstWindow);
    // With two markers the first Remove leaves the tool in place. The second empties the list and
    // takes the tool away, but the window itself stays.
    markers->Remove(0);
    ASSERT_TRUE(onlyWindow());
    EXPECT_EQ(onlyWindow()->tools.size(), 1u);
    markers->Remove(0);
    ASSERT_TRUE(onlyWindow());
    EXPECT_TRUE(onlyWindow()->tools.empty());

    addAll({30});  // 0 -> 1 again: a fresh window with the tool
    // Still exactly one window, so the one left over from the emptied list has not been kept
    // beside the fresh one.
    ASSERT_TRUE(onlyWindow());
    EXPECT_EQ(onlyWindow()->tools.count(1u), 1u);
    markers->RemoveAll();
    ASSERT_TRUE(onlyWindow());
    EXPECT_TRUE(onlyWindow()->tools.empty());
}

TEST_F(MarkersTest, ToolTipStyleRecreatesTheWindowAndKeepsTheTool)
{
    struct Case {
        ToolTipStyleMarker style;
        DWORD exStyle;
        DWORD windowStyle;
        bool owned;
    };
    const Case cases[] = {
        {ttsBalloon, 0, 0x80000042, false},
        {ttsRect, WS_EX_TOPMOST, 0x80000003, true},
        {static_cast<ToolTipStyleMarker>(7), 0, 0x80000042, false},  // any non-zero value is a balloon
    };
    addAll({10});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // Every put must give a new window id, and onlyWindow below then shows that the old window
        // is gone.
        const ToolTipWindowId before = markers->toolTipWindow();
        ASSERT_EQ(markers->put_ToolTipStyle(c.style), S_OK);
        ToolTipStyleMarker stored = ttsRect;
        EXPECT_EQ(markers->get_ToolTipStyle(&stored), S_OK);
        // The value is stored as given: 7 reads back as 7, although its window looks the same as
        // for ttsBalloon.
        EXPECT_EQ(stored, c.style);
        EXPECT_NE(markers->toolTipWindow(), before);
        const auto* window = onlyWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowStyle.exStyle, c.exStyle);
        EXPECT_EQ(window->windowStyle.style, c.windowStyle);
        EXPECT_EQ(window->windowStyle.ownedByControl, c.owned);
        EXPECT_EQ(window->tools.count(1u), 1u);
    }

    markers->RemoveAll();
    // The style change still builds a window for an empty list, but the tool is added only when
    // there are markers.
    ASSERT_EQ(markers->put_ToolTipStyle(ttsRect), S_OK);
    ASSERT_TRUE(onlyWindow());
    EXPECT_TRUE(onlyWindow()->tools.empty());  // no markers, no tool
}

TEST_F(MarkersTest, HoverLoadsTheMarkersTextIntoTheTool)
{
    addAll({10, 20});
    setText(1, "Chorus \u266A");
    // A hover comes in two steps, first the rectangle of the marker under the mouse and then its
    // text.
    markers->setToolRect({5, 0, 21, 24});
    markers->setToolTextFor(1);
    const auto* window = onlyWindow();
    ASSERT_TRUE(window);
    // Refers into the copy held by windows, so the checks further down ask onlyWindow again
    // instead of reusing it.
    const ToolInfo& tool = window->tools.at(1);
    EXPECT_EQ(tool.rect.left, 5);
    EXPECT_EQ(tool.rect.right, 21);
    EXPECT_EQ(tool.rect.bottom, 24);
    EXPECT_EQ(tool.text, "Chorus \u266A");
    EXPECT_EQ(markers->shownTip(), 1);

    // A new text for the shown marker, and any reordering, force a reload.
    setText(1, "Bridge");
    EXPECT_EQ(markers->shownTip(), -2);
    markers->setToolTextFor(0);
    // A marker without text loads an empty string, which replaces the earlier one, and still
    // counts as shown: shownTip answers 0, not -2.
    EXPECT_EQ(onlyWindow()->tools.at(1).text, "");
    EXPECT_EQ(markers->shownTip(), 0);
    LONG index = 0;
    // 15 goes between 10 and 20 and shifts the latter, so the loaded index can no longer be relied
    // on.
    markers->Add(15, &index);
    EXPECT_EQ(markers->shownTip(), -2);

    // Index 9 lies beyond the three markers, so nothing is loaded and the tip stays unset.
    markers->setToolTextFor(9);
    EXPECT_EQ(markers->shownTip(), -2);
}

TEST_F(MarkersTest, MarkersAddedBeforeTheSiteGetTheirTooltipOnFirstHover)
{
    // Detaches and attaches again with no site, so that the Add below finds nowhere to create a
    // window.
    markers->setControl(nullptr);
    control.windowSite = nullptr;
    markers->setControl(&control);
    addAll({10});
    EXPECT_EQ(markers->toolTipWindow(), 0);

    control.windowSite = &site;
    // The first tooltip call after the site appears builds the missing window and its tool, and
    // the rectangle is applied at once.
    markers->setToolRect({1, 2, 3, 4});
    const auto* window = onlyWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->tools.at(1).rect.right, 3);

    // On another site the old window is left alone and a new one is made.
    HeadlessSite other;
    control.windowSite = &other;
    markers->setToolTextFor(0);
    EXPECT_EQ(other.toolTipWindows().size(), 1u);
    EXPECT_EQ(markers->shownTip(), 0);
    // Has to happen before other goes out of scope, because the collection's window lives on that
    // site. TearDown then finds the collection already detached.
    markers->setControl(nullptr);
    EXPECT_TRUE(other.toolTipWindows().empty());
}

TEST_F(MarkersTest, DetachingOrDestroyingRemovesTheWindow)
{
    addAll({10});
    markers->setControl(nullptr);
    // Detaching removes the whole window, unlike emptying the list, which removes only the tool.
    EXPECT_TRUE(site.toolTipWindows().empty());

    markers->setControl(&control);
    markers->setToolRect({0, 0, 8, 8});  // re-attached: the next hover builds the window again
    EXPECT_EQ(site.toolTipWindows().size(), 1u);
    // Releases the fixture's reference without detaching first, so the destructor has to remove
    // the window.
    markers = nullptr;  // destroyed while attached
    EXPECT_TRUE(site.toolTipWindows().empty());
}

// ---- through IDispatch, as a script host calls ----

TEST_F(MarkersTest, MembersAnswerThroughInvoke)
{
    ComPtr<IDispatch> dispatch = markers.as<IDispatch>();
    ASSERT_TRUE(dispatch);
    VARIANT result;
    VariantInit(&result);

    for (LONG frame : {100, 50}) {
        // Both calls return 0: 100 enters an empty list, and 50 is then placed in front of it.
        ASSERT_EQ(call(dispatch.get(), 1, DISPATCH_METHOD, {i4(frame)}, &result), S_OK);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, 0);
    }
    ASSERT_EQ(call(dispatch.get(), 3, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 2);
    ASSERT_EQ(call(dispatch.get(), 4, DISPATCH_PROPERTYGET, {i4(1)}, &result), S_OK);
    EXPECT_EQ(result.lVal, 100);
    // Moves 50 to 150, past 100, so the marker's new index 1 comes back as the result of the call.
    ASSERT_EQ(call(dispatch.get(), 10, DISPATCH_METHOD, {i4(0), i4(150)}, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);
    // Arguments stand in call order, index before value; call reverses them and marks the value as
    // the one being put.
    ASSERT_EQ(call(dispatch.get(), 5, DISPATCH_PROPERTYPUT, {i4(1), i4(0xFF)}, nullptr), S_OK);
    EXPECT_EQ(markers->positions(), (std::vector<LONG>{100, 150}));
    EXPECT_EQ(markers->colors(), (std::vector<OLE_COLOR>{0, 0xFF}));
    // The moves made through Invoke notify the sinks as direct calls do; the two adds and the
    // colour raised nothing.
    ASSERT_EQ(sinks.sink->events.size(), 1u);
    EXPECT_EQ(sinks.sink->events[0].id, kMarkerPosChange);

    // The name is given in lower case and must still resolve to 10, the id used for the move
    // above, since script hosts may not keep the case.
    LPOLESTR name = const_cast<LPOLESTR>(u"setmarker");
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 10);
}

}  // namespace
}  // namespace nuv::test
