// The library as a host application sees it: only the public header, every
// object created through CoCreateInstance, events through a connection point,
// the control shown on a window site of the host's own.
#include <nuv/NuvAudioTimeLines.h>

#include "support/CoCreate.h"
#include "support/VariantValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using nuv::test::boolean;
using nuv::test::coCreate;
using nuv::test::i4;
using nuv::test::r8;

// The arguments are copied bit by bit with no VariantClear and no added reference, so a string or
// object pointer among them belongs to the caller and may be dead once the call returns. The tests
// therefore read just the type and the integer members of stored arguments.
struct Event {
    DISPID id;
    std::vector<VARIANT> args;  // in call order; shallow copies of the values
};

// A host's event sink: a bare IDispatch that records each call and may
// answer with a failure or act inside the call.
class Sink final : public IDispatch {
public:
    // Grows with each call until a test clears it; tests clear it between steps so that the next
    // comparison covers one step alone.
    std::vector<Event> events;
    // Returned only after the event has been stored, so a sink set to fail still shows that it was
    // reached.
    HRESULT answer = S_OK;
    std::function<void(DISPID, DISPPARAMS*)> onEvent;

    // The sink answers to IUnknown and IDispatch and refuses the event interface's own id. That
    // Advise still succeeds in connect() means the control accepts a plain IDispatch as a sink, as
    // scripting hosts supply one.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            // A pointer handed out through QueryInterface carries its own reference, which the
            // receiver releases. Without this the count would fall below the real number of
            // holders and refs() could not be trusted at the end of a test.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        // COM requires the output to be null on failure, so the caller cannot pick up a stale
        // pointer.
        return E_NOINTERFACE;
    }
    // The count starts at zero, not one, because the test's own use of the object is not counted:
    // refs() is exactly the number of references held by others.
    ULONG AddRef() override { return ++m_refs; }
    // Reaching zero deletes nothing, which lets a test read the count after the control has let
    // go.
    ULONG Release() override { return --m_refs; }  // lives on the test's stack
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        // Zero means that no type information is offered, which agrees with GetTypeInfo refusing
        // below; the control has to call Invoke with ids it already knows.
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Checks the form of the call, stores the event, runs the hook and then gives the configured
    // answer. The checks are EXPECT rather than ASSERT because ASSERT returns without a value and
    // cannot be used in a function that returns an HRESULT.
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        // The riid parameter of Invoke is reserved and has to be IID_NULL.
        EXPECT_TRUE(riid == IID_NULL);
        EXPECT_EQ(params->cNamedArgs, 0u);
        Event e{id, {}};
        // DISPPARAMS holds the arguments last first, so walking it backwards restores call order.
        // For a marker moved from index 0 to 1, rgvarg is {1, 0} and args becomes {0, 1}. The
        // decrement inside the condition lets the unsigned counter stop at zero and skips the loop
        // when there are no arguments.
        for (UINT i = params->cArgs; i-- > 0;)
            e.args.push_back(params->rgvarg[i]);
        events.push_back(e);
        // Runs after the event is stored, so code in the hook already finds it in the list. It
        // receives the raw parameters, still in reversed order.
        if (onEvent)
            onEvent(id, params);
        return answer;
    }
    // Reduces the log to its ids, so one comparison checks which events came, how many and in what
    // order.
    std::vector<DISPID> ids() const
    {
        std::vector<DISPID> result;
        for (const auto& e : events)
            result.push_back(e.id);
        return result;
    }
    // Expected to be zero once the control is gone; anything else means that a connection still
    // points at a sink about to leave the stack.
    ULONG refs() const { return m_refs; }

private:
    ULONG m_refs = 0;
};

// A host window: counts the frames presented and the repaint requests.
class HostSite final : public nuv::WindowSite {
public:
    // Compared as a difference around one write, never as an absolute number, because earlier
    // steps of a test may have drawn as well.
    int presented = 0;
    // Kept apart from the frame count so that a test can tell a write that draws at once from one
    // that merely asks for a repaint.
    int invalidated = 0;

    // Has to agree with positionRect(), which describes the same 400 by 200 window with its corner
    // at the origin.
    SIZE clientSize() const override { return {400, 200}; }
    RECT positionRect() const override { return {0, 0, 400, 200}; }
    // The site reports itself active from the start, so a test needs no activation step after
    // SetSite.
    bool isInPlaceActive() const override { return true; }
    // A fixed point inside the client area keeps results independent of the real mouse.
    POINT cursorPosition() const override { return {10, 10}; }
    void present(const nuv::FrameView&) override { ++presented; }
    // Counts the request and paints nothing. If it led to a frame, a write that just invalidates
    // could not be told from one that renders.
    void invalidate() override { ++invalidated; }
    void setCapture(bool) override {}
    // Stays false even after setCapture(true), since the site keeps no capture state.
    bool hasCapture() const override { return false; }
    void setCursor(int) override {}
    // Each window gets a fresh id, the first being 1, so zero is never handed out.
    nuv::ToolTipWindowId createToolTipWindow(const nuv::ToolTipWindowStyle&) override { return ++m_windows; }
    void destroyToolTipWindow(nuv::ToolTipWindowId) override {}
    void addTool(nuv::ToolTipWindowId, const nuv::ToolInfo&) override {}
    void removeTool(nuv::ToolTipWindowId, UINT) override {}
    void setToolRect(nuv::ToolTipWindowId, UINT, const RECT&) override {}
    void setToolText(nuv::ToolTipWindowId, UINT, const std::string&) override {}
    void setMaxTipWidth(nuv::ToolTipWindowId, int) override {}
    // Answers at once with 1, the value of IDOK, so a message box cannot block a test run.
    int messageBox(const std::string&, const std::string&, UINT) override { return 1; }
    // Runs the work inside the call, so whatever was posted is finished when this returns and the
    // tests need no message loop. It fits isUiThread(), which reports every caller as being on the
    // UI thread.
    void postToUiThread(std::function<void()> work) override { work(); }
    bool isUiThread() const override { return true; }

private:
    int m_windows = 0;
};

// A property read through the public interface, widened for comparison.
template <class I, class T>
int64_t get(I* object, HRESULT (I::*getter)(T*))
{
    // Starts at zero, so a getter that fails without writing yields a defined 0 next to the
    // reported failure.
    T value{};
    EXPECT_EQ((object->*getter)(&value), S_OK);
    // Widening keeps the sign rules of the property's own type: VARIANT_TRUE, a 16-bit -1, becomes
    // -1, while an unsigned OLE_COLOR such as 0x8000000F stays positive. Expected values have to
    // be written with the same rules in mind.
    return static_cast<int64_t>(value);
}

// The counterpart of get() for strings. The BSTR returned by a getter belongs to the caller, so it
// is copied into a std::string first and freed afterwards; freeing it before the conversion would
// read released memory.
template <class I>
std::string text(I* object, HRESULT (I::*getter)(BSTR*))
{
    BSTR value = nullptr;
    EXPECT_EQ((object->*getter)(&value), S_OK);
    std::string result = nuv::Utf8FromBstr(value);
    SysFreeString(value);
    return result;
}

// Calls an object the way a late-bound client does, so a test can compare the dispatch route with
// the direct interface calls. The vector and the named id are locals that params merely points
// into, so they have to stay alive until Invoke returns.
HRESULT invoke(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> argsInCallOrder, VARIANT* result)
{
    // Callers list arguments in natural order and Invoke expects the last one first: {30, 20} is
    // passed as {20, 30}.
    std::vector<VARIANT> reversed(argsInCallOrder.rbegin(), argsInCallOrder.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // By the Automation rules the new value of a property put is a named argument with the id
    // DISPID_PROPERTYPUT. Without it an object may refuse the put. Gets and methods pass
    // positional arguments only.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    UINT argErr = 0;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &info, &argErr);
}

// The button face with n added to each channel, clamped.
OLE_COLOR face(int n)
{
    // Read from the system on each call, so the expected colours follow the palette of the machine
    // instead of being fixed constants.
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    // Without the clamp a channel would wrap into a wrong colour: 240 + 60 gives 300 and is held
    // at 255, and 40 - 60 gives -20 and is held at 0.
    auto shift = [n](int channel) { return std::clamp(channel + n, 0, 255); };
    return RGB(shift(GetRValue(c)), shift(GetGValue(c)), shift(GetBValue(c)));
}

// One line of a table of defaults. Wrapping the read in a std::function and widening the value to
// 64 bits lets properties of different interfaces and types share one vector.
struct DefaultRow {
    const char* name;
    std::function<int64_t()> read;
    int64_t expected;
};

// EXPECT rather than ASSERT, so a wrong default is reported by name and the remaining rows are
// still checked.
void expectDefaults(const std::vector<DefaultRow>& rows)
{
    for (const DefaultRow& row : rows)
        EXPECT_EQ(row.read(), row.expected) << row.name;
}

// Builds the row's name and the getter from one token: Height gives the text "Height" and the
// member get_Height. The lambda captures the smart pointer by reference, so the rows have to be
// evaluated while that pointer still holds its object, as expectDefaults does immediately.
#define ROW(object, Iface, Member, expected) \
    DefaultRow { #Member, [&] { return get(object.get(), &Iface::get_##Member); }, static_cast<int64_t>(expected) }
// The same row for methods whose names carry no get_ prefix, such as GetFrequency, but which also
// return one value through a pointer.
#define CALL(object, Iface, Member, expected) \
    DefaultRow { #Member, [&] { return get(object.get(), &Iface::Member); }, static_cast<int64_t>(expected) }

// Gives each test a COM apartment, a fresh control and a window site of its own. Member order
// matters: members are destroyed in reverse, so the site, declared first, goes last.
class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first CoCreateInstance; the control lives in this single-threaded
        // apartment and is used from this thread.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        control = coCreate<IATimeLines>(CLSID_CATimeLines);
        // A fatal failure here makes the framework skip the test body but still run TearDown,
        // which is why TearDown checks the pointer before using it.
        ASSERT_TRUE(control);
    }
    // The order is: detach the window site, release the control, then leave COM. Letting the
    // member's destructor release the control instead would do so after CoUninitialize.
    void TearDown() override
    {
        // The event tests release the control themselves, so it may already be null at this point.
        if (control)
            if (auto window = control.as<INuvInPlaceControl>())
                window->SetSite(nullptr);
        control = nullptr;
        CoUninitialize();
    }
    // Returns the cookie that Unadvise needs. The sink lives on the test body's stack, which
    // unwinds before TearDown, so a test that connects has to release the control or unadvise
    // before its body ends.
    DWORD connect(Sink& sink)
    {
        ComPtr<IConnectionPointContainer> container = control.as<IConnectionPointContainer>();
        EXPECT_TRUE(container);
        // The connection point is looked up once and then reused, so several sinks of a test are
        // connected to the same point in the order of the calls.
        if (!point) {
            EXPECT_EQ(container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put()), S_OK);
        }
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(&sink, &cookie), S_OK);
        return cookie;
    }
    // Gives the control its window. Tests that skip this run without one, which several
    // expectations depend on, such as the caption font being unreadable. A failed ASSERT in here
    // leaves just this helper, not the calling test.
    void show()
    {
        auto window = control.as<INuvInPlaceControl>();
        ASSERT_TRUE(window);
        ASSERT_EQ(window->SetSite(&site), S_OK);
    }
    // The line comes from the control's own Add, so it is bound to the control and its limits.
    // Tests that want an unattached object create it with coCreate instead.
    ComPtr<IATimeLine> addLine()
    {
        ComPtr<IATimeLine> line;
        EXPECT_EQ(control->Add(line.put()), S_OK);
        return line;
    }
    // The line is borrowed for the call; the returned pointer owns a reference of its own to the
    // new selection.
    ComPtr<IASelection> addSelection(IATimeLine* line)
    {
        ComPtr<IASelection> selection;
        EXPECT_EQ(line->AddSelection(selection.put()), S_OK);
        return selection;
    }

    HostSite site;  // outlives the control
    ComPtr<IATimeLines> control;
    // Filled by the first connect(). The tests that connect sinks reset it themselves before
    // releasing the control.
    ComPtr<IConnectionPoint> point;
};

}  // namespace

// ---- creation and defaults ----

TEST_F(Host, AllSevenClassesAreCreatable)
{
    // Pairs each class with its own main interface, so a class registered under the wrong id fails
    // at creation.
    const std::pair<CLSID, IID> classes[] = {
        {CLSID_CATimeLines, IID_IATimeLines},     {CLSID_CATimeLine, IID_IATimeLine},
        {CLSID_CASelection, IID_IASelection},     {CLSID_CAMarkers, IID_IAMarkers},
        {CLSID_CAScale, IID_IAScale},             {CLSID_CAScrollBarOptions, IID_IAScrollBarOptions},
        {CLSID_CAItemColors, IID_IAItemColors},
    };
    for (const auto& [clsid, iid] : classes) {
        // Declared inside the loop so that each object is released before the next class is
        // created.
        ComPtr<IUnknown> object;
        // ASSERT, because the checks that follow would call through a null pointer.
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.putVoid()), S_OK);
        ASSERT_TRUE(object);
        // Each is a dual interface: IDispatch and IUnknown answer too.
        EXPECT_TRUE(object.as<IDispatch>());
        EXPECT_TRUE(object.as<IUnknown>());
    }
    ComPtr<IUnknown> none;
    // An interface id has the same type as a class id, so the call compiles, but no class is
    // registered under it. The next check uses a real class with an interface it lacks; a host can
    // tell the two failures apart by their codes.
    EXPECT_EQ(CoCreateInstance(IID_IATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, none.putVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_CASelection, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, none.putVoid()),
              E_NOINTERFACE);
}

// Covers objects created on their own. The ones a control owns can differ: LargeChange is 5 here,
// while the control's scroll bars start with 48000 and 60.
TEST_F(Host, ModelObjectsStartWithTheirDefaults)
{
    auto selection = coCreate<IASelection>(CLSID_CASelection);
    auto line = coCreate<IATimeLine>(CLSID_CATimeLine);
    auto markers = coCreate<IAMarkers>(CLSID_CAMarkers);
    auto scale = coCreate<IAScale>(CLSID_CAScale);
    auto options = coCreate<IAScrollBarOptions>(CLSID_CAScrollBarOptions);
    auto colors = coCreate<IAItemColors>(CLSID_CAItemColors);
    ComPtr<IAItemColors> lineColors, selectedColors, disableColors;
    ASSERT_EQ(line->get_Colors(lineColors.put()), S_OK);
    ASSERT_EQ(line->get_SelectedColors(selectedColors.put()), S_OK);
    ASSERT_EQ(line->get_DisableColors(disableColors.put()), S_OK);
    // The rows below dereference these pointers, so a missing colour set has to stop the test
    // here.
    ASSERT_TRUE(lineColors && selectedColors && disableColors);

    // The trace stays active until the end of the test, so later ones add to it: a failure in the
    // last group prints all the group names, and the innermost tells where it happened.
    SCOPED_TRACE("IASelection");
    // The -1 for Visible and Enabled is VARIANT_TRUE after widening. Colours of the form
    // 0x800000xx are system colour references kept unresolved, while the face() rows are concrete
    // RGB values, so the two kinds cannot be exchanged even where they would look alike on screen.
    expectDefaults({
        ROW(selection, IASelection, StartPos, 0),
        ROW(selection, IASelection, EndPos, 10),
        ROW(selection, IASelection, FadeInLen, 0),
        ROW(selection, IASelection, FadeOutLen, 0),
        ROW(selection, IASelection, Index, 0),
        ROW(selection, IASelection, Samples, 0),
        ROW(selection, IASelection, StartOffset, 0),
        ROW(selection, IASelection, ParamCount, 0),
        ROW(selection, IASelection, ToolTipStyle, ttRect),
        ROW(selection, IASelection, ToolTipMaxWidth, 0),
        ROW(selection, IASelection, SynchroFade, 0),
        ROW(selection, IASelection, FadeEnabled, 0),
        ROW(selection, IASelection, Visible, -1),
        ROW(selection, IASelection, Enabled, -1),
        ROW(selection, IASelection, Color, 0x8000000F),
        ROW(selection, IASelection, ColorEnd, 0xFFFFFF),
        ROW(selection, IASelection, SelectedColor, 0x8000000F),
        ROW(selection, IASelection, SelectedColorEnd, 0xFFFFFF),
        ROW(selection, IASelection, ActivedColor, face(30)),
        ROW(selection, IASelection, ActivedColorEnd, 0xFFFFFF),
        ROW(selection, IASelection, BoundaryColor, 0x80000010),
        ROW(selection, IASelection, SelectedBoundaryColor, 0x80000010),
        ROW(selection, IASelection, ActivedBoundaryColor, 0x80000010),
        ROW(selection, IASelection, TextColor, 0x80000010),
        ROW(selection, IASelection, WaveColor, face(-60)),
        CALL(selection, IASelection, GetFrequency, 48000),
        CALL(selection, IASelection, GetChannels, 2),
    });
    // Strings do not fit the integer rows and are read one by one.
    EXPECT_EQ(text(selection.get(), &IASelection::get_Text), "");
    EXPECT_EQ(text(selection.get(), &IASelection::get_ToolTipText), "");
    EXPECT_EQ(text(selection.get(), &IASelection::get_FileName), "");

    SCOPED_TRACE("IATimeLine");
    expectDefaults({
        ROW(line, IATimeLine, Height, 30),
        ROW(line, IATimeLine, Checked, -1),
        ROW(line, IATimeLine, Enabled, -1),
        ROW(line, IATimeLine, CheckBox, -1),
        ROW(line, IATimeLine, ActivedSelection, -1),
        ROW(line, IATimeLine, Index, 0),
        ROW(line, IATimeLine, SelectionCount, 0),
        ROW(line, IATimeLine, ParamCount, 0),
    });
    EXPECT_EQ(text(line.get(), &IATimeLine::get_Caption), "NewLine");

    SCOPED_TRACE("IAItemColors");
    // The colours of a separate object serve as the base, and the line's sets are compared with
    // it. Of the three values checked for the disabled set, just BoundaryCaptionColor departs from
    // that base. Colour values hold blue in the high byte, so 0xFF0000 is blue, not red.
    expectDefaults({
        ROW(colors, IAItemColors, BackColor, face(30)),
        ROW(colors, IAItemColors, CaptionColor, 0x80000012),
        ROW(colors, IAItemColors, CaptionBackColor, 0x8000000F),
        ROW(colors, IAItemColors, BorderColor, 0x80000010),
        ROW(colors, IAItemColors, BoundaryCaptionColor, 0x80000012),
        // A line's three sets: the defaults with the line's own changes.
        ROW(lineColors, IAItemColors, BackColor, face(30)),
        ROW(lineColors, IAItemColors, BoundaryCaptionColor, 0x80000012),
        ROW(selectedColors, IAItemColors, BackColor, face(60)),
        ROW(selectedColors, IAItemColors, BorderColor, 0xFF0000),
        ROW(selectedColors, IAItemColors, CaptionBackColor, face(30)),
        ROW(selectedColors, IAItemColors, BoundaryCaptionColor, 0xFF0000),
        ROW(selectedColors, IAItemColors, CaptionColor, 0x80000012),
        ROW(disableColors, IAItemColors, BoundaryCaptionColor, 0xFF0000),
        ROW(disableColors, IAItemColors, BackColor, face(30)),
        ROW(disableColors, IAItemColors, BorderColor, 0x80000010),
    });

    SCOPED_TRACE("IAMarkers, IAScale, IAScrollBarOptions");
    expectDefaults({
        ROW(markers, IAMarkers, Count, 0),
        ROW(markers, IAMarkers, ToolTipStyle, ttsRect),
        ROW(scale, IAScale, BorderColor, 0x00000010),
        ROW(scale, IAScale, BackColor, 0x8000000F),
        ROW(scale, IAScale, CaptionsColor, 0x80000012),
        ROW(scale, IAScale, TickColor, 0),
        ROW(scale, IAScale, SelectedColor, face(30)),
        ROW(scale, IAScale, Visible, 1),  // 1, not VARIANT_TRUE
        ROW(scale, IAScale, ZoomButtons, 1),
        ROW(scale, IAScale, StartSelect, 0),
        ROW(scale, IAScale, EndSelect, 0),
        ROW(scale, IAScale, ScaleType, stTime1),
        ROW(options, IAScrollBarOptions, LargeChange, 5),
        ROW(options, IAScrollBarOptions, SmallChange, 1),
        ROW(options, IAScrollBarOptions, Width, 16),
        ROW(options, IAScrollBarOptions, Visible, vtAuto),
    });

    // The scale's caption font without a font of its own: 7-point Small Fonts.
    ComPtr<IFontDisp> fontDisp;
    // The getter has to build a font object even though none was ever assigned to this scale.
    ASSERT_EQ(scale->get_CaptionFont(fontDisp.put()), S_OK);
    ComPtr<IFont> font = fontDisp.as<IFont>();
    ASSERT_TRUE(font);
    EXPECT_EQ(text(font.get(), &IFont::get_Name), "Small Fonts");
    CY size{};
    ASSERT_EQ(font->get_Size(&size), S_OK);
    // CY is a fixed-point number scaled by 10000, so 7 points are stored as 70000.
    EXPECT_EQ(size.int64, 70000);
    // 400 is the normal weight, FW_NORMAL.
    EXPECT_EQ(get(font.get(), &IFont::get_Weight), 400);
}

TEST_F(Host, ControlStartsWithItsDefaults)
{
    ComPtr<IAScrollBarOptions> hScroll, vScroll;
    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
    ASSERT_EQ(control->get_HScroll(hScroll.put()), S_OK);
    ASSERT_EQ(control->get_VScroll(vScroll.put()), S_OK);
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
    // The rows below read through all four pointers, so any that is null has to end the test
    // first.
    ASSERT_TRUE(hScroll && vScroll && scale && markers);

    // Some defaults hang together: the view covers the whole range from MinPos to MaxPos, the
    // vertical LargeChange of 60 equals LineHeight and its SmallChange of 6 is a tenth of that.
    // The view is read by property and by method because the interface offers both.
    expectDefaults({
        ROW(control, IATimeLines, Count, 0),
        ROW(control, IATimeLines, SelectedIndex, -1),
        ROW(control, IATimeLines, MinPos, 0),
        ROW(control, IATimeLines, MaxPos, 1000000),
        ROW(control, IATimeLines, StartView, 0),
        ROW(control, IATimeLines, EndView, 1000000),
        CALL(control, IATimeLines, GetStartView, 0),
        CALL(control, IATimeLines, GetEndView, 1000000),
        ROW(control, IATimeLines, LineHeight, 60),
        ROW(control, IATimeLines, Chamfer, 6),
        ROW(control, IATimeLines, FixedLines, 0),
        ROW(control, IATimeLines, NumberPosition, mdUp),
        ROW(control, IATimeLines, BorderStyle, bsLowered),
        ROW(control, IATimeLines, BorderColor, 0x80000010),
        ROW(control, IATimeLines, BackColor, 0x8000000F),
        ROW(control, IATimeLines, HighlightColor, 0x80000014),
        ROW(control, IATimeLines, ShadowColor, 0x80000010),
        ROW(control, IATimeLines, CursorColor, RGB(0, 128, 0)),
        ROW(control, IATimeLines, SelCursorColor, RGB(255, 128, 0)),
        ROW(control, IATimeLines, MarkerColor, RGB(192, 0, 0)),
        ROW(control, IATimeLines, EnvelopeColor, RGB(122, 219, 5)),
        ROW(control, IATimeLines, EnvelopeTickColor, RGB(253, 237, 81)),
        ROW(control, IATimeLines, CursorStyle, csDot),
        ROW(control, IATimeLines, CursorType, scsScale),
        ROW(control, IATimeLines, EnvelopeType, 1),
        ROW(control, IATimeLines, LineType, 0),
        ROW(control, IATimeLines, CheckBoxes, VARIANT_TRUE),
        ROW(control, IATimeLines, ResizeLine, VARIANT_TRUE),
        ROW(control, IATimeLines, Superposition, VARIANT_FALSE),
        ROW(control, IATimeLines, FullZoom, VARIANT_FALSE),
        ROW(control, IATimeLines, Envelope, VARIANT_FALSE),
        ROW(control, IATimeLines, Gradient, VARIANT_FALSE),
        ROW(control, IATimeLines, LevelTick, VARIANT_FALSE),
        ROW(control, IATimeLines, ScrollVisible, VARIANT_FALSE),
        ROW(control, IATimeLines, Percent, 100),
        CALL(control, IATimeLines, GetMoveCursorPos, -1),
        CALL(control, IATimeLines, GetLengthHeader, 66),
        CALL(control, IATimeLines, GetHeightScale, 24),
        // The option objects as construction leaves them.
        ROW(hScroll, IAScrollBarOptions, LargeChange, 48000),
        ROW(hScroll, IAScrollBarOptions, SmallChange, 1),
        ROW(vScroll, IAScrollBarOptions, LargeChange, 60),
        ROW(vScroll, IAScrollBarOptions, SmallChange, 6),
        ROW(scale, IAScale, Visible, 1),
        ROW(markers, IAMarkers, Count, 0),
    });
    // Read separately, since get() converts to an integer and would cut off any fraction.
    double rate = 0;
    ASSERT_EQ(control->get_RecalcFramerate(&rate), S_OK);
    EXPECT_EQ(rate, 48000.0);
    EXPECT_EQ(text(control.get(), &IATimeLines::get_Caption), "");

    // The working folder: NuvTest in the temporary folder, created.
    const char* tmp = std::getenv("TMPDIR");
    // Follows the rule the test expects of the control: TMPDIR if it is set and not empty,
    // otherwise /tmp. The separator is added only when absent, so "/var/tmp" and "/var/tmp/" both
    // lead to "/var/tmp/NuvTest".
    std::string folder = (tmp && *tmp) ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    folder += "NuvTest";
    EXPECT_EQ(text(control.get(), &IATimeLines::get_WorkingDir), folder);
    // The test creates nothing itself, so the folder has to exist as a result of using the
    // control.
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // Without a window the caption font cannot be read: the output is left alone.
    IFontDisp* untouched = reinterpret_cast<IFontDisp*>(0x1);
    // The call reports success although it delivers nothing, so a host has to preset its pointer.
    // A raw pointer is used because a smart pointer would try to release the marker address 1 when
    // it goes out of scope.
    EXPECT_EQ(control->get_CaptionFont(&untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IFontDisp*>(0x1));
}

// ---- bounds ----

TEST_F(Host, SelectionSpanAndFadeBounds)
{
    auto line = addLine();
    auto s = addSelection(line.get());
    ASSERT_TRUE(s);
    // Reads start, end, fade-in and fade-out together, so each check also catches a write that
    // disturbs one of the other three.
    auto span = [&] {
        return std::vector<int64_t>{get(s.get(), &IASelection::get_StartPos), get(s.get(), &IASelection::get_EndPos),
                                    get(s.get(), &IASelection::get_FadeInLen), get(s.get(), &IASelection::get_FadeOutLen)};
    };

    // The end moves first because the fades have to fit inside the span, and a new selection is
    // just 10 long.
    ASSERT_EQ(s->put_EndPos(100), S_OK);
    ASSERT_EQ(s->put_FadeInLen(30), S_OK);
    ASSERT_EQ(s->put_FadeOutLen(40), S_OK);
    // The latest start that leaves room for both fades is 100 - 30 - 40 = 30, so the requested 50
    // is pulled back to 30 and the fades are kept.
    ASSERT_EQ(s->put_StartPos(50), S_OK);  // the fades keep the start at 30
    EXPECT_EQ(span(), (std::vector<int64_t>{30, 100, 30, 40}));
    ASSERT_EQ(s->put_StartPos(-20), S_OK);  // MinPos 0 wins
    EXPECT_EQ(span(), (std::vector<int64_t>{0, 100, 30, 40}));

    ASSERT_EQ(s->put_FadeInLen(0), S_OK);
    // With a fade-out of 40 in a span of 100, a fade-in can take at most 60, so 80 is cut to 60
    // and the fade-out is not touched.
    ASSERT_EQ(s->put_FadeInLen(80), S_OK);
    EXPECT_EQ(span(), (std::vector<int64_t>{0, 100, 60, 40}));

    // SynchroFade takes only VARIANT_TRUE; the other fade follows the written value, clamped.
    ASSERT_EQ(s->put_SynchroFade(1), S_OK);
    EXPECT_EQ(get(s.get(), &IASelection::get_SynchroFade), 0);
    ASSERT_EQ(s->put_SynchroFade(VARIANT_TRUE), S_OK);
    EXPECT_EQ(get(s.get(), &IASelection::get_SynchroFade), -1);
    // Synchronised now: writing the fade-in also writes 0 to the fade-out, which was 40.
    ASSERT_EQ(s->put_FadeInLen(0), S_OK);
    EXPECT_EQ(span(), (std::vector<int64_t>{0, 100, 0, 0}));
    // The written fade takes its full 80 and the other one is offered the same 80 but gets what is
    // left, 100 - 80 = 20.
    ASSERT_EQ(s->put_FadeInLen(80), S_OK);
    EXPECT_EQ(span(), (std::vector<int64_t>{0, 100, 80, 20}));

    // The timeline grows under an end beyond MaxPos.
    ASSERT_EQ(s->put_SynchroFade(0), S_OK);
    // Synchronisation is switched off first so that the later fade writes act on one fade each.
    // The end is not cut back to the old MaxPos of 1000000; the control's range is raised instead.
    ASSERT_EQ(s->put_EndPos(1500000), S_OK);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_MaxPos), 1500000);

    // SetPos opens the end first; Move keeps the length and ignores MinPos.
    ASSERT_EQ(s->put_FadeInLen(0), S_OK);
    ASSERT_EQ(s->put_FadeOutLen(0), S_OK);
    // The fades are cleared before the span shrinks to 0..10, which sets up a span lying wholly
    // before the next target.
    ASSERT_EQ(s->put_EndPos(10), S_OK);
    // Starting from an end of 10, writing the start first would hold 500 back at the old end;
    // moving the end to 600 first makes room for it.
    ASSERT_EQ(s->SetPos(500, 600), S_OK);
    EXPECT_EQ(span(), (std::vector<int64_t>{500, 600, 0, 0}));
    EXPECT_EQ(get(s.get(), &IASelection::get_StartOffset), 0);
    // The argument is the new start, not a distance: 500..600 becomes -50..50, still 100 long.
    // Unlike put_StartPos(-20) above, which stopped at 0, the negative start is kept.
    ASSERT_EQ(s->Move(-50), S_OK);
    EXPECT_EQ(span(), (std::vector<int64_t>{-50, 50, 0, 0}));

    // A negative width is stored as 0 rather than refused.
    ASSERT_EQ(s->put_ToolTipMaxWidth(-5), S_OK);
    EXPECT_EQ(get(s.get(), &IASelection::get_ToolTipMaxWidth), 0);

    // A selection that no line holds stores its span without the control's rules.
    auto loose = coCreate<IASelection>(CLSID_CASelection);
    ASSERT_EQ(loose->put_StartPos(-5), S_OK);
    EXPECT_EQ(get(loose.get(), &IASelection::get_StartPos), -5);
    ASSERT_EQ(loose->SetPos(500, 600), S_OK);  // does nothing without a control
    // 10 is the default end, which shows that SetPos returned S_OK without storing either value.
    EXPECT_EQ(get(loose.get(), &IASelection::get_EndPos), 10);
}

TEST_F(Host, LineListAndHeightBounds)
{
    auto line = addLine();
    ASSERT_EQ(control->put_LineHeight(60), S_OK);
    // The control's LineHeight is the lower bound for each line, so 20 is raised to 60 and the
    // call still succeeds.
    ASSERT_EQ(line->put_Height(20), S_OK);
    EXPECT_EQ(get(line.get(), &IATimeLine::get_Height), 60);

    auto a = addSelection(line.get());
    auto b = addSelection(line.get());
    ComPtr<IASelection> inserted;
    // Inserting at 1 puts the new selection between the first two, giving a, inserted, b.
    ASSERT_EQ(line->InsertSelection(1, inserted.put()), S_OK);
    ASSERT_TRUE(inserted);
    // Besides returning the order it checks that each selection's Index equals its place, so a
    // list change that forgets to renumber is caught. The pointers are kept for comparing
    // identity; the test's own references keep the objects alive.
    auto order = [&] {
        std::vector<IASelection*> result;
        for (LONG i = 0; i < get(line.get(), &IATimeLine::get_SelectionCount); ++i) {
            ComPtr<IASelection> s;
            EXPECT_EQ(line->get_Selection(i, s.put()), S_OK);
            EXPECT_EQ(get(s.get(), &IASelection::get_Index), i);
            result.push_back(s.get());
        }
        return result;
    };
    EXPECT_EQ(order(), (std::vector<IASelection*>{a.get(), inserted.get(), b.get()}));
    // The value is 2 although the new selection sits at 1.
    EXPECT_EQ(get(line.get(), &IATimeLine::get_ActivedSelection), 2);  // the attachment's last place

    // Both indices are brought into range: 5 becomes 2, the last place, and -1 becomes 0. So b
    // moves from the end to the front.
    ASSERT_EQ(line->MoveSelection(5, -1), S_OK);  // clamped: the last one to the front
    EXPECT_EQ(order(), (std::vector<IASelection*>{b.get(), a.get(), inserted.get()}));
    // Removes b, which the move has just put in front.
    ASSERT_EQ(line->DeleteSelection(0), S_OK);
    EXPECT_EQ(order(), (std::vector<IASelection*>{a.get(), inserted.get()}));
    // The host's reference keeps the deleted selection usable, detached.
    EXPECT_EQ(b->put_StartPos(-5), S_OK);
    // While it was attached, a start of -5 would have been raised to MinPos 0. That -5 is kept
    // shows that the control's limits no longer apply to it.
    EXPECT_EQ(get(b.get(), &IASelection::get_StartPos), -5);

    // A line no control has adopted hands out a new selection but keeps none.
    auto loose = coCreate<IATimeLine>(CLSID_CATimeLine);
    ComPtr<IASelection> created;
    ASSERT_EQ(loose->AddSelection(created.put()), S_OK);
    EXPECT_TRUE(created);
    // The call succeeds and the caller gets a usable object, so the count is the sole sign that
    // the line did not keep it.
    EXPECT_EQ(get(loose.get(), &IATimeLine::get_SelectionCount), 0);
}

TEST_F(Host, MarkerAndScaleSelectionBounds)
{
    ComPtr<IAMarkers> markers;
    ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
    LONG index = -1;
    std::vector<LONG> returned;
    // The order and the repeated value are deliberate: the second frame has to go in front of the
    // first, and the third equals one already present.
    for (LONG frame : {100, 50, 100}) {
        ASSERT_EQ(markers->Add(frame, &index), S_OK);
        returned.push_back(index);
    }
    // 100 enters an empty list at 0, 50 goes before it at 0, and the second 100 goes behind the
    // equal one at 2. A returned index holds only until the next insertion: the first 100 is no
    // longer at 0.
    EXPECT_EQ(returned, (std::vector<LONG>{0, 0, 2}));
    auto positions = [&] {
        std::vector<LONG> result;
        for (LONG i = 0; i < get(markers.get(), &IAMarkers::get_Count); ++i) {
            LONG position = 0;
            markers->get_Marker(i, &position);
            result.push_back(position);
        }
        return result;
    };
    EXPECT_EQ(positions(), (std::vector<LONG>{50, 100, 100}));
    // The marker at 50 is taken out and sorted in again with its new frame, so its index changes
    // from 0 to 2, and the caller learns the new one through the last argument.
    ASSERT_EQ(markers->SetMarker(0, 100, &index), S_OK);  // after the others at 100
    EXPECT_EQ(index, 2);

    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(control->put_MaxPos(1000), S_OK);
    auto range = [&] {
        return std::pair<int64_t, int64_t>{get(scale.get(), &IAScale::get_StartSelect),
                                           get(scale.get(), &IAScale::get_EndSelect)};
    };
    // Each end is limited to the range first, 1200 to 1000 and -5 to 0, and the pair is then put
    // in order, giving 0..1000.
    ASSERT_EQ(scale->SelectionRange(1200, -5), S_OK);
    EXPECT_EQ(range(), (std::pair<int64_t, int64_t>{0, 1000}));
    ASSERT_EQ(scale->SelectionRange(100, 200), S_OK);
    // Raising the start to 300 over the end at 200 does not push or refuse; the old end becomes
    // the start and 300 becomes the end.
    ASSERT_EQ(scale->put_StartSelect(300), S_OK);  // crosses the end: the two exchange
    EXPECT_EQ(range(), (std::pair<int64_t, int64_t>{200, 300}));
    // Collapses the range to one point, start and end both 40.
    ASSERT_EQ(scale->SetPos(40), S_OK);
    EXPECT_EQ(range(), (std::pair<int64_t, int64_t>{40, 40}));
}

TEST_F(Host, ControlPropertyBounds)
{
    ComPtr<IAScrollBarOptions> vScroll;
    ASSERT_EQ(control->get_VScroll(vScroll.put()), S_OK);
    // 10 is the smallest line height, so 5 is raised to it.
    ASSERT_EQ(control->put_LineHeight(5), S_OK);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_LineHeight), 10);
    // The vertical scroll bar follows the line height: a page is one line, 10, and a step is a
    // tenth of it, 1.
    EXPECT_EQ(get(vScroll.get(), &IAScrollBarOptions::get_LargeChange), 10);
    EXPECT_EQ(get(vScroll.get(), &IAScrollBarOptions::get_SmallChange), 1);

    ASSERT_EQ(control->put_LineHeight(60), S_OK);
    // Half of 60 is 30, so 31 is one too many. It is dropped rather than cut to 30, and the call
    // still returns S_OK, so a caller learns of it only by reading back.
    ASSERT_EQ(control->put_Chamfer(31), S_OK);  // over half the line height: ignored
    EXPECT_EQ(get(control.get(), &IATimeLines::get_Chamfer), 6);
    // Exactly half is still allowed.
    ASSERT_EQ(control->put_Chamfer(30), S_OK);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_Chamfer), 30);

    // Zero is raised to the smallest rate, 0.01, instead of being refused.
    ASSERT_EQ(control->put_RecalcFramerate(0), S_OK);
    double rate = 0;
    control->get_RecalcFramerate(&rate);
    EXPECT_EQ(rate, 0.01);

    // Only the exact VARIANT_TRUE switches this on; 1 counts as false. A host whose language uses
    // 1 for true has to convert.
    ASSERT_EQ(control->put_Superposition(1), S_OK);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_Superposition), VARIANT_FALSE);
    ASSERT_EQ(control->put_Superposition(VARIANT_TRUE), S_OK);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_Superposition), VARIANT_TRUE);

    // ResizeLine and FixedLines are separate fields.
    ASSERT_EQ(control->put_FixedLines(3), S_OK);
    ASSERT_EQ(control->put_ResizeLine(VARIANT_FALSE), S_OK);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_FixedLines), 3);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_ResizeLine), VARIANT_FALSE);

    // An option object must bring its interface; a refused one leaves the current object.
    ComPtr<IAScrollBarOptions> before;
    control->get_HScroll(before.put());
    auto notOptions = coCreate<IAItemColors>(CLSID_CAItemColors);
    // The cast gives the control a live COM object of the wrong kind. Asking it for the interface
    // is valid, since every COM interface begins with the IUnknown methods, and its refusal has to
    // come back as the result of the put.
    EXPECT_EQ(control->put_HScroll(reinterpret_cast<IAScrollBarOptions*>(notOptions.get())), E_NOINTERFACE);
    ComPtr<IAScrollBarOptions> after;
    control->get_HScroll(after.put());
    EXPECT_EQ(after.get(), before.get());
}

// ---- which writes redraw ----

TEST_F(Host, WritesRefreshInvalidateOrStoreOnly)
{
    // A site is needed before the counts mean anything, because both frames and repaint requests
    // are delivered to it.
    show();
    auto line = addLine();
    auto selection = addSelection(line.get());
    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
    ComPtr<IAScrollBarOptions> hScroll, vScroll;
    ComPtr<IAItemColors> lineColors;
    control->get_Scale(scale.put());
    control->get_Markers(markers.put());
    control->get_HScroll(hScroll.put());
    control->get_VScroll(vScroll.put());
    line->get_Colors(lineColors.put());
    LONG marker = 0;
    // The marker rows write to index 0, and a write to an index outside the list does nothing, so
    // one marker has to exist.
    markers->Add(10, &marker);
    // Shared by all the rows that write text and freed after the loop; the rows lend it to the
    // setters.
    BSTR word = SysAllocString(u"Word");

    // Refresh means that a frame is presented during the call and no repaint is requested,
    // invalidate means the reverse, and none means that neither happens.
    enum Effect { refresh, invalidate, none };
    struct Row {
        const char* what;
        std::function<HRESULT()> write;
        Effect effect;
    };
    // The rows run in this order on one control and build on each other. LineHeight 70 is written
    // twice to show that an equal value does nothing. It also sets the limit for Chamfer to 35, so
    // 36 is ignored without drawing, and it lies below the 90 written to the line's Height later.
    // Moving or removing a row can change what the ones after it expect.
    const Row rows[] = {
        // the control
        {"BorderStyle", [&] { return control->put_BorderStyle(bsSingle); }, refresh},
        {"BorderColor", [&] { return control->put_BorderColor(1); }, refresh},
        {"CheckBoxes", [&] { return control->put_CheckBoxes(0); }, refresh},
        {"LineHeight", [&] { return control->put_LineHeight(70); }, refresh},
        {"LineHeight unchanged", [&] { return control->put_LineHeight(70); }, none},
        {"MarkerColor", [&] { return control->put_MarkerColor(2); }, refresh},
        {"RecalcFramerate", [&] { return control->put_RecalcFramerate(44100); }, refresh},
        {"Chamfer", [&] { return control->put_Chamfer(4); }, refresh},
        {"Chamfer too large", [&] { return control->put_Chamfer(36); }, none},
        {"Gradient", [&] { return control->put_Gradient(VARIANT_TRUE); }, refresh},
        {"NumberPosition", [&] { return control->put_NumberPosition(mdDown); }, refresh},
        {"FullZoom", [&] { return control->put_FullZoom(VARIANT_TRUE); }, refresh},
        {"Envelope", [&] { return control->put_Envelope(VARIANT_TRUE); }, refresh},
        {"EnvelopeTickColor", [&] { return control->put_EnvelopeTickColor(3); }, refresh},
        {"EnvelopeColor", [&] { return control->put_EnvelopeColor(4); }, refresh},
        {"Caption", [&] { return control->put_Caption(word); }, refresh},
        {"EnvelopeType", [&] { return control->put_EnvelopeType(2); }, refresh},
        {"LineType", [&] { return control->put_LineType(1); }, refresh},
        {"ResizeLine", [&] { return control->put_ResizeLine(0); }, refresh},
        {"FixedLines", [&] { return control->put_FixedLines(1); }, refresh},
        {"ScrollVisible", [&] { return control->put_ScrollVisible(VARIANT_TRUE); }, refresh},
        {"LevelTick", [&] { return control->put_LevelTick(VARIANT_TRUE); }, refresh},
        {"CursorColor", [&] { return control->put_CursorColor(5); }, invalidate},
        {"SelCursorColor", [&] { return control->put_SelCursorColor(6); }, invalidate},
        {"CursorStyle", [&] { return control->put_CursorStyle(csSolid); }, invalidate},
        {"BackColor", [&] { return control->put_BackColor(7); }, invalidate},
        {"CursorType", [&] { return control->put_CursorType(scsFull); }, invalidate},
        {"HighlightColor", [&] { return control->put_HighlightColor(8); }, invalidate},
        {"ShadowColor", [&] { return control->put_ShadowColor(9); }, invalidate},
        {"HScroll", [&] { return control->put_HScroll(hScroll.get()); }, invalidate},
        {"Superposition", [&] { return control->put_Superposition(VARIANT_TRUE); }, none},
        {"WorkingDir", [&] {
             // Writes back the folder that is already set, so the test does not move the control
             // to another directory. The string is freed after the put, which still reads it, and
             // the result is saved first so that it can be returned.
             BSTR dir = nullptr;
             control->get_WorkingDir(&dir);
             const HRESULT hr = control->put_WorkingDir(dir);
             SysFreeString(dir);
             return hr;
         }, none},
        // the option objects
        {"Scale BackColor", [&] { return scale->put_BackColor(1); }, refresh},
        {"Scale Visible", [&] { return scale->put_Visible(VARIANT_TRUE); }, refresh},
        {"HScroll Width", [&] { return hScroll->put_Width(18); }, refresh},
        {"HScroll Visible", [&] { return hScroll->put_Visible(vtYes); }, refresh},
        {"VScroll LargeChange", [&] { return vScroll->put_LargeChange(7); }, none},
        {"VScroll SmallChange", [&] { return vScroll->put_SmallChange(2); }, none},
        {"MarkerColor of a marker", [&] { return markers->put_MarkerColor(0, 3); }, refresh},
        {"ToolTipText of a marker", [&] { return markers->put_ToolTipText(0, word); }, none},
        {"line's Colors BackColor", [&] { return lineColors->put_BackColor(4); }, refresh},
        // the line and the selection
        {"Line Checked", [&] { return line->put_Checked(0); }, refresh},
        {"Line Height", [&] { return line->put_Height(90); }, refresh},
        {"Line ActivedSelection", [&] { return line->put_ActivedSelection(0); }, refresh},
        {"Line AddParam", [&] { return line->AddParam(boolean(0)); }, none},
        {"Selection Color", [&] { return selection->put_Color(5); }, refresh},
        {"Selection Visible", [&] { return selection->put_Visible(0); }, refresh},
        {"Selection Text", [&] { return selection->put_Text(word); }, refresh},
        {"Selection ToolTipText", [&] { return selection->put_ToolTipText(word); }, none},
        {"Selection ToolTipMaxWidth", [&] { return selection->put_ToolTipMaxWidth(300); }, none},
        {"Selection SetFormatEx", [&] { return selection->SetFormatEx(1, 2, 3, 4); }, none},
        {"Selection AddParam", [&] { return selection->AddParam(i4(1)); }, none},
    };
    for (const Row& row : rows) {
        // Both counters are sampled anew for each row, so the drawing of earlier rows and of the
        // set-up does not count.
        const int frames = site.presented;
        const int requests = site.invalidated;
        // Stops at the first write that fails, because the rows after it rely on its state.
        ASSERT_EQ(row.write(), S_OK) << row.what;
        // Any increase counts as drawn; the number of frames for one write is not fixed here.
        const bool rendered = site.presented > frames;
        const bool invalidated = site.invalidated > requests;
        // Both effects are checked for each row, so a write that draws and also requests a repaint
        // fails whichever effect it is listed under.
        EXPECT_EQ(rendered, row.effect == refresh) << row.what;
        EXPECT_EQ(invalidated, row.effect == invalidate) << row.what;
    }
    SysFreeString(word);

    // BeginUpdate freezes the picture until the matching EndUpdate.
    const int frames = site.presented;
    // Two nested calls, to show that the control counts them instead of keeping a simple flag.
    ASSERT_EQ(control->BeginUpdate(), S_OK);
    ASSERT_EQ(control->BeginUpdate(), S_OK);
    // The table above lists both of these as writes that draw at once, so any frame now would show
    // that the freeze does not hold.
    control->put_BorderColor(10);
    selection->put_Color(11);
    ASSERT_EQ(control->EndUpdate(), S_OK);
    // The first EndUpdate merely closes the inner pair, so the picture is still frozen.
    EXPECT_EQ(site.presented, frames);
    ASSERT_EQ(control->EndUpdate(), S_OK);
    // Exactly one frame for the two changes made in between: the pending drawing is merged, not
    // replayed write by write.
    EXPECT_EQ(site.presented, frames + 1);
}

// ---- events ----

TEST_F(Host, EventsArriveWithTheirIdsAndArgumentsInOrder)
{
    Sink sink;
    // The cookie is not kept, because the release of the control at the end is meant to drop the
    // connection by itself.
    connect(sink);
    auto a = addLine();
    auto b = addLine();
    // Discards whatever adding the lines may have sent, so the next list holds the selection event
    // alone.
    sink.events.clear();

    ASSERT_EQ(control->put_SelectedIndex(1), S_OK);
    ASSERT_EQ(control->put_SelectedIndex(1), S_OK);  // unchanged: no event
    // ASSERT, since the lines below index into the list and would read past its end if the event
    // had not come.
    ASSERT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_SelectItem}));
    ASSERT_EQ(sink.events[0].args.size(), 1u);
    EXPECT_EQ(sink.events[0].args[0].vt, VT_I4);
    EXPECT_EQ(sink.events[0].args[0].lVal, 1);

    sink.events.clear();
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(scale->SelectionRange(100, 200), S_OK);
    ASSERT_EQ(scale->SelectionRange(100, 200), S_OK);  // unchanged: no event
    ASSERT_EQ(control->put_MinPos(10), S_OK);         // moves the scale selection to MinPos
    // Three calls, two events: one for the new range and one for the MinPos change, with none for
    // the repeated range.
    EXPECT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_PosChange, DISPID_PosChange}));
    EXPECT_TRUE(sink.events[0].args.empty());

    sink.events.clear();
    // SelectedIndex and SelectionRange stay silent when nothing changes, but this call reports
    // even the view that is already set. A host that calls it from its own handler for this event
    // therefore has to guard against a loop.
    ASSERT_EQ(control->SetViewRange(10, 1000000), S_OK);  // the current view: still one event
    EXPECT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_ViewRangeChange}));

    sink.events.clear();
    ComPtr<IAMarkers> markers;
    ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
    LONG index = -1;
    for (LONG frame : {10, 20, 30})
        markers->Add(frame, &index);
    // Adding markers sends no event; only moving one is reported.
    EXPECT_TRUE(sink.events.empty());
    // The first marker goes from 10 to 25 and lands between 20 and 30, so its index changes from 0
    // to 1, and both numbers appear in the event.
    ASSERT_EQ(markers->SetMarker(0, 25, &index), S_OK);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_MarkerPosChange}));
    ASSERT_EQ(sink.events[0].args.size(), 2u);
    // The two values differ, so this also checks the argument order: a control that filled
    // DISPPARAMS first to last would deliver 1 here.
    EXPECT_EQ(sink.events[0].args[0].lVal, 0);  // OldIndex first
    EXPECT_EQ(sink.events[0].args[1].lVal, 1);

    // Keys reach the host as the low byte of the key code.
    sink.events.clear();
    auto window = control.as<INuvInPlaceControl>();
    ASSERT_TRUE(window);
    // 0x141 does not fit in a byte; keeping the low eight bits leaves 0x41, sent as an unsigned
    // byte. No site was set in this test, so key events do not need one.
    window->OnWindowMessage(WM_KEYDOWN, 0x141, 0, nullptr);
    window->OnWindowMessage(WM_KEYUP, VK_SHIFT, 0, nullptr);
    ASSERT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_KeyDown, DISPID_KeyUp}));
    EXPECT_EQ(sink.events[0].args[0].vt, VT_UI1);
    EXPECT_EQ(sink.events[0].args[0].bVal, 0x41);
    EXPECT_EQ(sink.events[1].args[0].bVal, VK_SHIFT);

    // Cleared before anything is released, so the list below holds exactly what the shutdown
    // sends.
    sink.events.clear();
    // Each pointer the test still holds is dropped before the control, so that resetting the
    // control is the last release and the shutdown happens inside that statement, while the sink
    // is still alive.
    window = nullptr;
    scale = nullptr;
    markers = nullptr;
    a = nullptr;
    b = nullptr;
    point = nullptr;
    control = nullptr;  // the final release fires EndDrawing and lets go of the sink
    EXPECT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_EndDrawing}));
    // Zero references show that the connection was closed without Unadvise. TearDown then finds
    // the control null and skips the site.
    EXPECT_EQ(sink.refs(), 0u);
}

TEST_F(Host, FailingSinkStopsThatEventOnlyAndUnadvisedSinksHearNothing)
{
    // Connected in this order, so the failing sink stands between one that is reached before it
    // and one that would come after.
    Sink first, failing, last;
    connect(first);
    connect(failing);
    const DWORD lastCookie = connect(last);
    failing.answer = E_FAIL;
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);

    // The sink's E_FAIL does not reach the caller: the range is stored and the method still
    // returns S_OK.
    ASSERT_EQ(scale->SelectionRange(5, 6), S_OK);  // the change happens regardless
    EXPECT_EQ(get(scale.get(), &IAScale::get_StartSelect), 5);
    EXPECT_EQ(first.ids(), (std::vector<DISPID>{DISPID_PosChange}));
    // The failing sink has the event because it records before it answers; the delivery ends there
    // and the last sink gets nothing.
    EXPECT_EQ(failing.ids(), (std::vector<DISPID>{DISPID_PosChange}));
    EXPECT_TRUE(last.events.empty());

    // The failure ended one delivery and no more. The third sink hears the very next event, so a
    // failing sink does not shut out the others for good.
    failing.answer = S_OK;
    ASSERT_EQ(scale->SelectionRange(7, 8), S_OK);
    EXPECT_EQ(last.ids(), (std::vector<DISPID>{DISPID_PosChange}));

    ASSERT_EQ(point->Unadvise(lastCookie), S_OK);
    // A cookie is valid for one Unadvise; the second attempt is told that no such connection
    // exists.
    EXPECT_EQ(point->Unadvise(lastCookie), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(scale->SelectionRange(9, 10), S_OK);
    EXPECT_EQ(last.events.size(), 1u);
    // Three ranges, three events: 5..6, 7..8 and 9..10. The last sink stays at the single event it
    // received before it was disconnected.
    EXPECT_EQ(first.events.size(), 3u);

    // Only the event interface (and property notifications) can be connected.
    ComPtr<IConnectionPoint> other;
    EXPECT_EQ(control.as<IConnectionPointContainer>()->FindConnectionPoint(IID_IATimeLines, other.put()),
              CONNECT_E_NOCONNECTION);
    scale = nullptr;
    point = nullptr;
    control = nullptr;
    // The counts are unsigned, so the sum is zero when every sink has been released, including the
    // one that was unadvised earlier.
    EXPECT_EQ(first.refs() + failing.refs() + last.refs(), 0u);
}

// ---- Invoke by dispatch id ----

TEST_F(Host, InvokeReachesTheSameStateAsTheInterfaceCalls)
{
    auto line = addLine();
    auto selection = addSelection(line.get());
    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
    ComPtr<IAScrollBarOptions> hScroll;
    ComPtr<IAItemColors> colors;
    control->get_Scale(scale.put());
    control->get_Markers(markers.put());
    control->get_HScroll(hScroll.put());
    line->get_DisableColors(colors.put());
    // Sets the lower limit that the "Line Height" row runs into, where 20 comes back as 40.
    ASSERT_EQ(control->put_LineHeight(40), S_OK);

    // Each row writes through Invoke and reads through the interface, so both routes have to reach
    // the same field. The object pointer is borrowed from the smart pointers above.
    struct Row {
        const char* what;
        IDispatch* object;
        DISPID id;
        VARIANT value;
        std::function<int64_t()> read;  // through the interface, after the put
        // Differs from the written value where the property has limits, which shows that Invoke
        // applies the same rules as the direct setter.
        int64_t expected;
    };
    // The rows depend on their order. EndPos 400 has to be set before StartPos 500 can be held
    // back at 400, and the control's LineHeight of 3 becomes 10, half of which just allows the
    // Chamfer of 5. EndSelect stops at MaxPos 1000000. FadeEnabled keeps the 1 it is given,
    // whereas Superposition turns a 1 into 0.
    const Row rows[] = {
        {"Selection EndPos", selection.get(), 2, i4(400), [&] { return get(selection.get(), &IASelection::get_EndPos); }, 400},
        {"Selection StartPos", selection.get(), 1, i4(500), [&] { return get(selection.get(), &IASelection::get_StartPos); }, 400},
        {"Selection SynchroFade", selection.get(), 32, boolean(VARIANT_TRUE), [&] { return get(selection.get(), &IASelection::get_SynchroFade); }, -1},
        {"Selection FadeEnabled", selection.get(), 27, boolean(1), [&] { return get(selection.get(), &IASelection::get_FadeEnabled); }, 1},
        {"Selection Color", selection.get(), 18, i4(0x123456), [&] { return get(selection.get(), &IASelection::get_Color); }, 0x123456},
        {"Selection ToolTipMaxWidth", selection.get(), 30, i4(-5), [&] { return get(selection.get(), &IASelection::get_ToolTipMaxWidth); }, 0},
        {"Selection Enabled", selection.get(), 61, boolean(0), [&] { return get(selection.get(), &IASelection::get_Enabled); }, 0},
        {"Line Height", line.get(), 25, i4(20), [&] { return get(line.get(), &IATimeLine::get_Height); }, 40},
        {"Line Checked", line.get(), 15, boolean(0), [&] { return get(line.get(), &IATimeLine::get_Checked); }, 0},
        {"Line ActivedSelection", line.get(), 0x60020024, i4(7), [&] { return get(line.get(), &IATimeLine::get_ActivedSelection); }, 7},
        {"Markers ToolTipStyle", markers.get(), 8, i4(ttsBalloon), [&] { return get(markers.get(), &IAMarkers::get_ToolTipStyle); }, ttsBalloon},
        {"Scale Visible", scale.get(), 5, boolean(0), [&] { return get(scale.get(), &IAScale::get_Visible); }, 0},
        {"Scale ScaleType", scale.get(), 13, i4(stTime3), [&] { return get(scale.get(), &IAScale::get_ScaleType); }, stTime3},
        {"Scale EndSelect", scale.get(), 8, i4(2000000), [&] { return get(scale.get(), &IAScale::get_EndSelect); }, 1000000},
        {"HScroll Width", hScroll.get(), 3, i4(20), [&] { return get(hScroll.get(), &IAScrollBarOptions::get_Width); }, 20},
        {"HScroll Visible", hScroll.get(), 4, i4(vtNo), [&] { return get(hScroll.get(), &IAScrollBarOptions::get_Visible); }, vtNo},
        {"ItemColors BoundaryCaptionColor", colors.get(), 7, i4(0x654321), [&] { return get(colors.get(), &IAItemColors::get_BoundaryCaptionColor); }, 0x654321},
        {"Control LineHeight", control.get(), 13, i4(3), [&] { return get(control.get(), &IATimeLines::get_LineHeight); }, 10},
        {"Control Superposition", control.get(), 43, boolean(1), [&] { return get(control.get(), &IATimeLines::get_Superposition); }, 0},
        {"Control Chamfer", control.get(), 42, i4(5), [&] { return get(control.get(), &IATimeLines::get_Chamfer); }, 5},
        {"Control FixedLines", control.get(), 78, i4(2), [&] { return get(control.get(), &IATimeLines::get_FixedLines); }, 2},
        {"Control EnvelopeType", control.get(), 67, i4(2), [&] { return get(control.get(), &IATimeLines::get_EnvelopeType); }, 2},
        {"Control BorderStyle", control.get(), 10, i4(9), [&] { return get(control.get(), &IATimeLines::get_BorderStyle); }, 9},
        {"Control CursorColor", control.get(), 19, i4(-1), [&] { return get(control.get(), &IATimeLines::get_CursorColor); }, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(invoke(row.object, row.id, DISPATCH_PROPERTYPUT, {row.value}, nullptr), S_OK);
        EXPECT_EQ(row.read(), row.expected);
        // The get by the same id reads the same state.
        VARIANT result;
        // Needed before the variant is passed as an output; its contents are undefined until then.
        VariantInit(&result);
        ASSERT_EQ(invoke(row.object, row.id, DISPATCH_PROPERTYGET, {}, &result), S_OK);
        // Booleans come back as booleans, their value as stored.
        EXPECT_EQ(result.vt == VT_BOOL, row.value.vt == VT_BOOL);
        // A boolean is compared unconverted, because the stored number matters: FadeEnabled has to
        // come back as 1, not as -1.
        if (result.vt == VT_BOOL) {
            EXPECT_EQ(result.boolVal, row.expected);
        } else {
            // Results may arrive in different integer types, so they are brought to 64 bits for
            // one comparison. This also checks the sign: CursorColor is written as -1 and has to
            // come back as 4294967295, which a signed 32-bit result would not give.
            VARIANT wide;
            VariantInit(&wide);
            ASSERT_EQ(VariantChangeType(&wide, &result, 0, VT_I8), S_OK);
            EXPECT_EQ(wide.llVal, row.expected);
        }
        VariantClear(&result);
    }

    // RecalcFramerate (35) is a double.
    ASSERT_EQ(invoke(control.get(), 35, DISPATCH_PROPERTYPUT, {r8(0)}, nullptr), S_OK);
    double rate = 0;
    control->get_RecalcFramerate(&rate);
    EXPECT_EQ(rate, 0.01);

    // Methods with a [retval]: Add (3) on the control and on the markers (1).
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(invoke(control.get(), 3, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    EXPECT_NE(result.pdispVal, nullptr);
    // Releases the reference that came with the result and empties the variant for its next use.
    // The control keeps the new line, as the count of 2 shows.
    VariantClear(&result);
    EXPECT_EQ(get(control.get(), &IATimeLines::get_Count), 2);
    ASSERT_EQ(invoke(markers.get(), 1, DISPATCH_METHOD, {i4(70)}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    // The list was empty, so the marker gets index 0, returned through the variant instead of an
    // out parameter.
    EXPECT_EQ(result.lVal, 0);
    EXPECT_EQ(get(markers.get(), &IAMarkers::get_Count), 1);

    // SelectionRange (11) with two arguments in call order.
    ASSERT_EQ(invoke(scale.get(), 11, DISPATCH_METHOD, {i4(30), i4(20)}, nullptr), S_OK);
    EXPECT_EQ(get(scale.get(), &IAScale::get_StartSelect), 20);
    EXPECT_EQ(get(scale.get(), &IAScale::get_EndSelect), 30);

    // Indexed property: Selection (1) of the line by index.
    VariantClear(&result);
    // For a property with an index, a get carries the index as an ordinary positional argument.
    ASSERT_EQ(invoke(line.get(), 1, DISPATCH_PROPERTYGET, {i4(0)}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    ComPtr<IASelection> viaDispatch;
    // The variant holds a plain IDispatch, so the typed interface has to be asked for; the smart
    // pointer takes over the reference this adds.
    ASSERT_EQ(result.pdispVal->QueryInterface(IID_IASelection, viaDispatch.putVoid()), S_OK);
    // The same object, not a copy or wrapper, so changes made through either pointer are seen
    // through the other.
    EXPECT_EQ(viaDispatch.get(), selection.get());
    VariantClear(&result);

    // Names resolve to the same ids, whatever their case.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"recalcframerate")};
    // Filled by the lookup below; the expected 35 is the id used for RecalcFramerate earlier in
    // this test.
    DISPID id = 0;
    ASSERT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 35);
}

// ---- null out-arguments and indices outside the lists ----

TEST_F(Host, NullOutArgumentsAreRefusedAndForeignIndicesAreHarmless)
{
    auto line = addLine();
    auto selection = addSelection(line.get());
    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
    ComPtr<IAScrollBarOptions> options;
    ComPtr<IAItemColors> colors;
    control->get_Scale(scale.put());
    control->get_Markers(markers.put());
    control->get_VScroll(options.put());
    line->get_Colors(colors.put());
    // The marker and the two parameters added here make index 0 valid, so the calls below that use
    // index 0 with a null output test the pointer check and not a bad index.
    LONG marker = 0;
    markers->Add(5, &marker);
    selection->AddParam(i4(1));
    line->AddParam(i4(1));
    // Short borrowed pointers for the long table; the smart pointers above keep the objects alive
    // to the end of the test.
    IASelection* s = selection.get();
    IATimeLine* l = line.get();
    IATimeLines* c = control.get();

    // The table includes calls that would change something, such as Add, Insert, AddSelection and
    // SetMarker. They have to refuse the null pointer before acting: the counts at the end of the
    // test would show any line, selection or marker they had added.
    const std::function<HRESULT()> nullOuts[] = {
        // IASelection
        [&] { return s->get_StartPos(nullptr); }, [&] { return s->get_EndPos(nullptr); },
        [&] { return s->get_FadeInLen(nullptr); }, [&] { return s->get_FadeOutLen(nullptr); },
        [&] { return s->get_Index(nullptr); }, [&] { return s->get_Color(nullptr); },
        [&] { return s->get_ColorEnd(nullptr); }, [&] { return s->get_SelectedColor(nullptr); },
        [&] { return s->get_SelectedColorEnd(nullptr); }, [&] { return s->get_ActivedColor(nullptr); },
        [&] { return s->get_ActivedColorEnd(nullptr); }, [&] { return s->get_BoundaryColor(nullptr); },
        [&] { return s->get_SelectedBoundaryColor(nullptr); }, [&] { return s->get_ActivedBoundaryColor(nullptr); },
        [&] { return s->get_FadeEnabled(nullptr); }, [&] { return s->get_ToolTipText(nullptr); },
        [&] { return s->get_ToolTipStyle(nullptr); }, [&] { return s->get_ToolTipMaxWidth(nullptr); },
        [&] { return s->get_Text(nullptr); }, [&] { return s->get_SynchroFade(nullptr); },
        [&] { return s->get_FileName(nullptr); }, [&] { return s->get_WaveColor(nullptr); },
        [&] { return s->GetOutFileName(nullptr); }, [&] { return s->get_TextColor(nullptr); },
        [&] { return s->get_Samples(nullptr); }, [&] { return s->get_StartOffset(nullptr); },
        [&] { return s->GetLineArray(0, 10, nullptr); }, [&] { return s->get_Param(0, nullptr); },
        [&] { return s->get_ParamCount(nullptr); }, [&] { return s->get_ParamByLong(0, nullptr); },
        [&] { return s->get_ParamByShort(0, nullptr); }, [&] { return s->get_ParamByBSTR(0, nullptr); },
        [&] { return s->get_ParamByArrayPtr(0, nullptr); }, [&] { return s->GetFrequency(nullptr); },
        [&] { return s->GetChannels(nullptr); }, [&] { return s->get_Visible(nullptr); },
        [&] { return s->get_Enabled(nullptr); }, [&] { return s->get_XMLString(nullptr); },
        // IATimeLine
        [&] { return l->get_Selection(0, nullptr); }, [&] { return l->get_SelectionCount(nullptr); },
        [&] { return l->AddSelection(nullptr); }, [&] { return l->InsertSelection(0, nullptr); },
        [&] { return l->get_Caption(nullptr); }, [&] { return l->get_Param(0, nullptr); },
        [&] { return l->get_ParamCount(nullptr); }, [&] { return l->get_Index(nullptr); },
        [&] { return l->get_Colors(nullptr); }, [&] { return l->get_SelectedColors(nullptr); },
        [&] { return l->get_DisableColors(nullptr); }, [&] { return l->get_Checked(nullptr); },
        [&] { return l->get_Enabled(nullptr); }, [&] { return l->get_ParamByLong(0, nullptr); },
        [&] { return l->get_ParamByShort(0, nullptr); }, [&] { return l->get_ParamByBSTR(0, nullptr); },
        [&] { return l->get_ParamByArrayPtr(0, nullptr); }, [&] { return l->get_Height(nullptr); },
        [&] { return l->get_CheckBox(nullptr); }, [&] { return l->get_ActivedSelection(nullptr); },
        [&] { return l->get_XMLString(nullptr); },
        // IAMarkers, IAScale, IAScrollBarOptions, IAItemColors
        [&] { return markers->Add(1, nullptr); }, [&] { return markers->get_Count(nullptr); },
        [&] { return markers->get_Marker(0, nullptr); }, [&] { return markers->get_MarkerColor(0, nullptr); },
        [&] { return markers->get_ToolTipText(0, nullptr); }, [&] { return markers->get_ToolTipStyle(nullptr); },
        [&] { return markers->SetMarker(0, 1, nullptr); },
        [&] { return scale->get_BorderColor(nullptr); }, [&] { return scale->get_BackColor(nullptr); },
        [&] { return scale->get_CaptionsColor(nullptr); }, [&] { return scale->get_TickColor(nullptr); },
        [&] { return scale->get_Visible(nullptr); }, [&] { return scale->get_ZoomButtons(nullptr); },
        [&] { return scale->get_StartSelect(nullptr); }, [&] { return scale->get_EndSelect(nullptr); },
        [&] { return scale->get_SelectedColor(nullptr); }, [&] { return scale->get_CaptionFont(nullptr); },
        [&] { return scale->get_ScaleType(nullptr); },
        [&] { return options->get_LargeChange(nullptr); }, [&] { return options->get_SmallChange(nullptr); },
        [&] { return options->get_Width(nullptr); }, [&] { return options->get_Visible(nullptr); },
        [&] { return colors->get_BackColor(nullptr); }, [&] { return colors->get_CaptionColor(nullptr); },
        [&] { return colors->get_CaptionBackColor(nullptr); }, [&] { return colors->get_BorderColor(nullptr); },
        [&] { return colors->get_BoundaryCaptionColor(nullptr); },
        // IATimeLines
        [&] { return c->get_Item(0, nullptr); }, [&] { return c->get_WorkingDir(nullptr); },
        [&] { return c->Add(nullptr); }, [&] { return c->get_Count(nullptr); },
        [&] { return c->get_CaptionFont(nullptr); }, [&] { return c->get_SelectedIndex(nullptr); },
        [&] { return c->get_MinPos(nullptr); }, [&] { return c->get_MaxPos(nullptr); },
        [&] { return c->get_BorderStyle(nullptr); }, [&] { return c->get_BorderColor(nullptr); },
        [&] { return c->get_CheckBoxes(nullptr); }, [&] { return c->get_LineHeight(nullptr); },
        [&] { return c->get_HScroll(nullptr); }, [&] { return c->get_VScroll(nullptr); },
        [&] { return c->get_CursorColor(nullptr); }, [&] { return c->get_SelCursorColor(nullptr); },
        [&] { return c->get_CursorStyle(nullptr); }, [&] { return c->get_Scale(nullptr); },
        [&] { return c->get_BackColor(nullptr); }, [&] { return c->get_Markers(nullptr); },
        [&] { return c->get_MarkerColor(nullptr); }, [&] { return c->get_CursorType(nullptr); },
        [&] { return c->get_RecalcFramerate(nullptr); }, [&] { return c->FrameToTime(0, nullptr); },
        [&] { return c->TimeToFrame(0, nullptr); }, [&] { return c->GetStartView(nullptr); },
        [&] { return c->GetEndView(nullptr); }, [&] { return c->GetMoveCursorPos(nullptr); },
        [&] { return c->get_Chamfer(nullptr); }, [&] { return c->get_Superposition(nullptr); },
        [&] { return c->get_Gradient(nullptr); }, [&] { return c->GetXMLString(0, nullptr); },
        [&] { return c->get_NumberPosition(nullptr); }, [&] { return c->Insert(0, nullptr); },
        [&] { return c->get_StartView(nullptr); }, [&] { return c->get_EndView(nullptr); },
        [&] { return c->get_FullZoom(nullptr); }, [&] { return c->get_Envelope(nullptr); },
        [&] { return c->get_EnvelopeTickColor(nullptr); }, [&] { return c->get_EnvelopeColor(nullptr); },
        [&] { return c->get_Caption(nullptr); }, [&] { return c->get_EnvelopeType(nullptr); },
        [&] { return c->get_LineType(nullptr); }, [&] { return c->GetLengthHeader(nullptr); },
        [&] { return c->GetHeightScale(nullptr); }, [&] { return c->get_Percent(nullptr); },
        [&] { return c->get_ResizeLine(nullptr); }, [&] { return c->get_FixedLines(nullptr); },
        [&] { return c->get_ScrollVisible(nullptr); }, [&] { return c->get_HighlightColor(nullptr); },
        [&] { return c->get_ShadowColor(nullptr); }, [&] { return c->get_LevelTick(nullptr); },
    };
    // All the entries run even after a failure; the number printed is the position in the table,
    // counted from zero.
    for (size_t i = 0; i < std::size(nullOuts); ++i)
        EXPECT_EQ(nullOuts[i](), E_POINTER) << "call " << i;

    // Indices outside the lists: outputs untouched or null, lists unchanged.
    for (LONG index : {-1, 1, 1000, static_cast<LONG>(0x80000000), 0x7FFFFFFF}) {
        // Each list holds one entry, so 1 is the first index past the end and -1 the last before
        // the start. The two extremes of a 32-bit integer would overflow in careless arithmetic
        // such as index + 1 or index - 1.
        SCOPED_TRACE(index);
        // Small enough to fit the 16-bit VARIANT_BOOL unchanged, so the same value can be used for
        // all the integer outputs.
        const LONG sentinel = 0x5A5A;
        LONG value = sentinel;
        VARIANT_BOOL flag = sentinel;
        LONG_PTR pointer = sentinel;
        OLE_COLOR color = sentinel;
        // An address that must not be read or freed; the test merely checks that the pointer stays
        // as it was.
        BSTR string = reinterpret_cast<BSTR>(0x1);
        VARIANT param;
        VariantInit(&param);
        // The typed readers and the marker getters report success and write nothing. A caller
        // therefore has to preset its variable, because the result code does not reveal a bad
        // index.
        EXPECT_EQ(s->get_ParamByLong(index, &value), S_OK);
        EXPECT_EQ(s->get_ParamByShort(index, &flag), S_OK);
        EXPECT_EQ(s->get_ParamByArrayPtr(index, &pointer), S_OK);
        EXPECT_EQ(s->get_ParamByBSTR(index, &string), S_OK);
        EXPECT_EQ(l->get_ParamByLong(index, &value), S_OK);
        EXPECT_EQ(l->get_ParamByBSTR(index, &string), S_OK);
        EXPECT_EQ(markers->get_Marker(index, &value), S_OK);
        EXPECT_EQ(markers->get_MarkerColor(index, &color), S_OK);
        EXPECT_EQ(markers->get_ToolTipText(index, &string), S_OK);
        EXPECT_EQ(value, sentinel);
        EXPECT_EQ(flag, sentinel);
        EXPECT_EQ(pointer, sentinel);
        EXPECT_EQ(color, static_cast<OLE_COLOR>(sentinel));
        EXPECT_EQ(string, reinterpret_cast<BSTR>(0x1));
        // Param itself behaves differently from the typed readers: reading or writing outside the
        // list returns E_INVALIDARG, and the output variant stays empty.
        EXPECT_EQ(s->get_Param(index, &param), E_INVALIDARG);
        EXPECT_EQ(s->put_Param(index, i4(2)), E_INVALIDARG);
        EXPECT_EQ(l->get_Param(index, &param), E_INVALIDARG);
        EXPECT_EQ(param.vt, VT_EMPTY);

        // For objects a bad index is reported by a null pointer together with S_OK, so callers
        // have to test the pointer and not the result code.
        ComPtr<IASelection> noSelection;
        EXPECT_EQ(l->get_Selection(index, noSelection.put()), S_OK);
        EXPECT_FALSE(noSelection);
        ComPtr<IATimeLine> noLine;
        EXPECT_EQ(c->get_Item(index, noLine.put()), S_OK);
        EXPECT_FALSE(noLine);

        // Removing or changing an entry that does not exist succeeds and does nothing; the counts
        // after the loop confirm that the real entries survived all five passes.
        EXPECT_EQ(s->DeleteParam(index), S_OK);
        EXPECT_EQ(l->DeleteParam(index), S_OK);
        EXPECT_EQ(l->DeleteSelection(index), S_OK);
        EXPECT_EQ(markers->Remove(index), S_OK);
        EXPECT_EQ(markers->put_MarkerColor(index, 1), S_OK);
        EXPECT_EQ(markers->put_ToolTipText(index, nullptr), S_OK);
        // Preset so that the check can tell an untouched output from a written one; 9 is a valid
        // frame, so the index alone makes the call do nothing.
        LONG newIndex = sentinel;
        EXPECT_EQ(markers->SetMarker(index, 9, &newIndex), S_OK);
        EXPECT_EQ(newIndex, sentinel);
        // With a single selection, any pair of indices brought into range means moving place 0 to
        // place 0.
        EXPECT_EQ(l->MoveSelection(index, index), S_OK);
        EXPECT_EQ(c->MakeVisible(index), S_OK);
    }
    // Still the one entry of each kind made at the start: neither the refused calls with null
    // outputs nor the out-of-range ones added or removed anything.
    EXPECT_EQ(get(s, &IASelection::get_ParamCount), 1);
    EXPECT_EQ(get(l, &IATimeLine::get_ParamCount), 1);
    EXPECT_EQ(get(l, &IATimeLine::get_SelectionCount), 1);
    EXPECT_EQ(get(markers.get(), &IAMarkers::get_Count), 1);
    EXPECT_EQ(get(c, &IATimeLines::get_Count), 1);
}
