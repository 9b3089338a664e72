/*
 * Checks when the control renders a frame, when it merely asks the host to repaint, and what the
 * frames contain. The tests read a headless site: presentCount rises with a rendered frame,
 * invalidateCount with a repaint request, and lastFrame gives the pixels. Counts are mainly
 * compared as differences around the call under test, because setup calls can render frames too.
 * Window messages are sent straight to the control's in-place interface, with no message loop
 * between.
 */
#include "ControlFixture.h"

#include "model/Line.h"
#include "model/Selection.h"
#include "render/Colors.h"

#include <nuv/BstrUtf8.h>

using namespace nuv;
using nuv::test::ControlTest;
using nuv::test::inPlace;

namespace {

// Reads the header width; a failed call is reported as a test failure and yields 0.
LONG headerLength(IATimeLines* control)
{
    LONG value = 0;
    EXPECT_EQ(control->GetLengthHeader(&value), S_OK);
    return value;
}

}  // namespace

TEST_F(ControlTest, PaintingFollowsTheSiteState)
{
    // Each row: a member, and whether it asks for a frame (Refresh) or for the host to repaint.
    struct Row {
        const char* name;
        std::function<HRESULT()> call;
        bool refreshes;
    };
    // The rows run three times: without a site, with an inactive one and with an active one. Each
    // pass writes the same values again, so these setters have to ask for their frame or repaint
    // even when the value does not change.
    const Row rows[] = {
        {"BorderColor", [&] { return control->put_BorderColor(1); }, true},
        {"MarkerColor", [&] { return control->put_MarkerColor(2); }, true},
        {"Gradient", [&] { return control->put_Gradient(VARIANT_TRUE); }, true},
        {"Caption", [&] { Bstr t("x"); return control->put_Caption(t.get()); }, true},
        {"FixedLines", [&] { return control->put_FixedLines(1); }, true},
        {"LevelTick", [&] { return control->put_LevelTick(VARIANT_TRUE); }, true},
        {"BackColor", [&] { return control->put_BackColor(3); }, false},
        {"CursorColor", [&] { return control->put_CursorColor(4); }, false},
        {"SelCursorColor", [&] { return control->put_SelCursorColor(5); }, false},
        {"CursorStyle", [&] { return control->put_CursorStyle(csSolid); }, false},
        {"CursorType", [&] { return control->put_CursorType(scsFull); }, false},
        {"HighlightColor", [&] { return control->put_HighlightColor(6); }, false},
        {"ShadowColor", [&] { return control->put_ShadowColor(7); }, false},
    };
    // No site: nothing to count, and nothing breaks.
    for (const Row& row : rows)
        EXPECT_EQ(row.call(), S_OK) << row.name;

    // The site is attached here but not in-place active.
    HeadlessSite& s = activate(false);
    for (const Row& row : rows) {
        const int invalidated = s.invalidateCount();
        row.call();
        // Not in-place active: both kinds end as a repaint request.
        EXPECT_EQ(s.invalidateCount(), invalidated + 1) << row.name;
        EXPECT_EQ(s.presentCount(), 0) << row.name;
    }

    s.setInPlaceActive(true);
    for (const Row& row : rows) {
        const int presented = s.presentCount();
        const int invalidated = s.invalidateCount();
        row.call();
        EXPECT_EQ(s.presentCount(), presented + (row.refreshes ? 1 : 0)) << row.name;
        EXPECT_EQ(s.invalidateCount(), invalidated + (row.refreshes ? 0 : 1)) << row.name;
    }
}

TEST_F(ControlTest, FrameCoversTheClientAreaInTheResolvedBackColor)
{
    HeadlessSite& s = activate();
    // No WM_SIZE is sent: the next frame takes its size from the site.
    s.setClientSize({32, 16});
    ComPtr<IAScale> scale;
    control->get_Scale(scale.put());
    scale->put_Visible(VARIANT_FALSE);  // the scale band and its buttons would cover the corner
    const int presentsBefore = s.presentCount();
    ASSERT_EQ(control->put_BackColor(RGB(10, 20, 30)), S_OK);  // invalidates only
    EXPECT_EQ(s.presentCount(), presentsBefore);
    LRESULT result = 0;
    ASSERT_EQ(inPlace(control)->OnWindowMessage(WM_PAINT, 0, 0, &result), S_OK);
    ASSERT_EQ(s.presentCount(), presentsBefore + 1);
    auto frame = s.lastFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 16);
    // Inside the one-pixel outer frame of the default border style.
    EXPECT_EQ(frame->at(1, 1), 0xFF0A141Eu);
    EXPECT_EQ(frame->at(30, 14), 0xFF0A141Eu);

    // A system colour resolves through the colour table at drawing time.
    ASSERT_EQ(control->put_BackColor(0x80000000 | COLOR_BTNFACE), S_OK);
    inPlace(control)->OnWindowMessage(WM_PAINT, 0, 0, &result);
    EXPECT_EQ(s.lastFrame()->at(5, 5), render::argbFromColorRef(GetSysColor(COLOR_BTNFACE)));

    ASSERT_EQ(inPlace(control)->OnWindowMessage(WM_ERASEBKGND, 0, 0, &result), S_OK);
    EXPECT_EQ(result, 1);  // handled without erasing
}

TEST_F(ControlTest, UpdateFreezingNestsAndEndsWithOneFrame)
{
    HeadlessSite& s = activate();
    ASSERT_EQ(control->put_MarkerColor(1), S_OK);
    // An exact count works because activate rendered nothing by itself; the setter above produced
    // the first frame.
    ASSERT_EQ(s.presentCount(), 1);
    // A background pixel of the empty lines region.
    const auto probe = [&] { return s.lastFrame()->at(100, 60); };
    const uint32_t before = probe();

    control->BeginUpdate();
    control->BeginUpdate();
    control->put_BackColor(RGB(255, 0, 0));
    control->put_MarkerColor(2);
    control->put_Gradient(VARIANT_TRUE);
    EXPECT_EQ(s.presentCount(), 1);
    control->EndUpdate();
    EXPECT_EQ(s.presentCount(), 1);  // still frozen: one level remains

    // A paint request while frozen shows the saved picture, not the new state.
    LRESULT result = 0;
    inPlace(control)->OnWindowMessage(WM_PAINT, 0, 0, &result);
    EXPECT_EQ(probe(), before);

    // Read again here because the paint request above may have presented the saved picture.
    const int presented = s.presentCount();
    control->EndUpdate();
    EXPECT_EQ(s.presentCount(), presented + 1);
    // Opaque red: the background written during the freeze shows only now that the last level is
    // gone.
    EXPECT_EQ(probe(), 0xFFFF0000u);
}

// The counter runs through -1, 0 and 1. Freezing starts on the step from 0 to 1, so a surplus
// EndUpdate uses up the next BeginUpdate; callers have to keep the two balanced.
TEST_F(ControlTest, UnbalancedEndUpdateIsNotGuarded)
{
    HeadlessSite& s = activate();
    control->EndUpdate();  // counter -1: no snapshot is made by the next BeginUpdate
    control->BeginUpdate();
    const int presented = s.presentCount();
    control->put_MarkerColor(9);
    EXPECT_EQ(s.presentCount(), presented + 1);
    control->BeginUpdate();  // 0 -> 1 freezes now
    control->put_MarkerColor(10);
    EXPECT_EQ(s.presentCount(), presented + 1);
}

TEST_F(ControlTest, FreezingWithoutASiteDoesNothing)
{
    // Neither call moves the counter without a site, so a pair made this early leaves no level
    // behind.
    control->BeginUpdate();
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
    control->EndUpdate();
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
}

TEST_F(ControlTest, MoveCursorModeFreezesOnceAndRefreshStillRenders)
{
    HeadlessSite& s = activate();
    ASSERT_EQ(control->BeginMoveCursor(), S_OK);
    ASSERT_EQ(control->BeginMoveCursor(), S_OK);  // already on: no second level
    // The mode takes one level of the update counter, but unlike a plain BeginUpdate it does not
    // hold back frames.
    EXPECT_EQ(timeLines->frames().updateCounter(), 1);
    EXPECT_TRUE(timeLines->frames().moveCursorMode());

    const int presented = s.presentCount();
    control->put_MarkerColor(3);  // move-cursor mode renders frames
    EXPECT_EQ(s.presentCount(), presented + 1);

    ASSERT_EQ(control->EndMoveCursor(), S_OK);
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
    EXPECT_FALSE(timeLines->frames().moveCursorMode());
    // One frame came from put_MarkerColor above and one from leaving the mode.
    EXPECT_EQ(s.presentCount(), presented + 2);
    ASSERT_EQ(control->EndMoveCursor(), S_OK);  // already off
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);
}

TEST_F(ControlTest, HeaderWidthNeedsAnActiveWindowAndACaptionFont)
{
    auto line = addLine();
    Bstr longCaption("A rather long line caption");
    ASSERT_EQ(line->put_Caption(longCaption.get()), S_OK);

    timeLines->recalcHeaderWidth();
    // 66 is the width a new control reports. The long caption would need more, so finding 66 in
    // these three cases shows that the recomputation left the width alone.
    EXPECT_EQ(headerLength(control.get()), 66);  // no window

    HeadlessSite& s = activate(false);
    timeLines->recalcHeaderWidth();
    EXPECT_EQ(headerLength(control.get()), 66);  // not active
    s.setInPlaceActive(true);
    timeLines->recalcHeaderWidth();
    EXPECT_EQ(headerLength(control.get()), 66);  // no caption font before the first frame

    control->put_MarkerColor(1);  // the first frame creates the default font
    ASSERT_NE(timeLines->captionFontHandle(), nullptr);
    const int presented = s.presentCount();
    timeLines->recalcHeaderWidth();
    const LONG wide = headerLength(control.get());
    // The sum is the narrowest header, 66; anything above it means the measured caption was used.
    EXPECT_GT(wide, 43 + 19 + 4);
    EXPECT_EQ(s.presentCount(), presented + 1);

    Bstr shortCaption("A");
    line->put_Caption(shortCaption.get());
    timeLines->recalcHeaderWidth();
    EXPECT_EQ(headerLength(control.get()), 43 + 19 + 4);  // the minimum of 43 applies
    control->put_LevelTick(VARIANT_TRUE);
    EXPECT_EQ(headerLength(control.get()), 66);  // LevelTick alone does not recompute
    timeLines->recalcHeaderWidth();
    // With LevelTick on, the recomputation adds 10, giving 76 for the short caption.
    EXPECT_EQ(headerLength(control.get()), 43 + 19 + 10 + 4);
}

TEST_F(ControlTest, ResizeMarksEveryLineDirtyAndRendersAtTheNewSize)
{
    HeadlessSite& s = activate();
    auto line = addLine();
    auto selection = addSelection(line.get());
    control->put_MarkerColor(1);
    auto* impl = com::implementationOf<model::Line>(line.get());
    auto* clip = com::implementationOf<model::Selection>(selection.get());
    // Both flags are cleared by hand, so the redrawn line and the set wave flag further down can
    // only come from the resize.
    clip->state().waveDirty = false;
    impl->setDirty(false);
    const size_t rendered = timeLines->lineRenderCount();
    s.setClientSize({120, 40});
    LRESULT result = 0;
    // The message carries the width in the low word and the height in the high word, matching the
    // size given to the site.
    inPlace(control)->OnWindowMessage(WM_SIZE, 0, MAKELPARAM(120, 40), &result);
    ASSERT_TRUE(s.lastFrame());
    EXPECT_EQ(s.lastFrame()->width, 120);
    EXPECT_EQ(s.lastFrame()->height, 40);
    EXPECT_EQ(timeLines->lineRenderCount(), rendered + 1);  // marked dirty and drawn again
    EXPECT_TRUE(clip->state().waveDirty.load());
}

namespace {

// Lives on the test's stack, so Release only counts down and never deletes. The count starts at 0
// because the test takes no reference of its own, and it must be back at 0 once the connection is
// closed.
class PropertySink final : public IPropertyNotifySink {
public:
    std::vector<DISPID> changed;
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IPropertyNotifySink) {
            *ppv = static_cast<IPropertyNotifySink*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT OnChanged(DISPID id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
    ULONG refs = 0;
};

}  // namespace

TEST_F(ControlTest, DefaultCaptionFontIsCreatedOnceAndAnnounced)
{
    PropertySink sink;
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(control.as<IConnectionPointContainer>()->FindConnectionPoint(IID_IPropertyNotifySink, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    activate();
    control->put_MarkerColor(1);
    control->put_MarkerColor(2);
    // Two setters each rendered, but the font was made for the first frame and reused for the
    // second, so one change is announced.
    EXPECT_EQ(sink.changed, (std::vector<DISPID>{6}));

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
    CONNECTDATA data{};
    ULONG fetched = 0;
    ASSERT_EQ(connections->Next(1, &data, &fetched), S_OK);
    EXPECT_EQ(data.dwCookie, cookie);
    // Next hands out the sink with a reference that belongs to the caller; without this release
    // the final count could not reach 0.
    data.pUnk->Release();
    EXPECT_EQ(connections->Next(1, &data, &fetched), S_FALSE);
    // Any reference the enumerator holds on the sink has to be gone before refs is compared.
    connections = nullptr;

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // A cookie is good for one Unadvise; the second finds no connection.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(sink.refs, 0u);
}
