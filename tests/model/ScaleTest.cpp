/*
 * Checks the scale's defaults, selection rules, events, caption font and null handling, first on a
 * bare scale and then on one tied to a fake control. The fixture gives that control a range and
 * view of 0 to 1000 and a recording sink, so a write can be checked three ways: the stored pair,
 * the events fired and the refresh count. Events and counts add up between writes, so a test
 * clears them before the write it measures. Fonts make a round trip: makeFont builds one, the
 * scale takes it, and captionFontOf reads back what the scale reports.
 */
#include "DispatchCall.h"
#include "FakeControl.h"
#include "ModelClasses.h"
#include "RecordingSinkList.h"

#include "model/Scale.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace nuv::test {
namespace {

using model::Scale;

// Event ids as the sink records them. Outside a gesture a changed selection fires kPosChange;
// while a gesture is on, an edge write fires kPosChanging with three arguments instead.
constexpr DISPID kPosChange = 5;
constexpr DISPID kPosChanging = 9;

ComPtr<Scale> newScale() { return newObject<Scale, IAScale>(); }

// The fields that makeFont writes and describe reads back. Size is in 1/10000 point, as in a CY,
// so 80000 is 8 points. The field order matters, because one test fills the struct by position.
struct FontDescription {
    std::string face = "Tahoma";
    LONGLONG size = 80000;
    SHORT weight = 400;
    SHORT charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

ComPtr<IFontDisp> makeFont(const FontDescription& windowStyle)
{
    // FONTDESC holds just a pointer to the name, so the converted string needs a named local that
    // lives until the font has been created.
    std::u16string face = Utf16FromUtf8(windowStyle.face);
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof(desc);
    desc.lpstrName = face.data();
    desc.cySize.int64 = windowStyle.size;
    desc.sWeight = windowStyle.weight;
    desc.sCharset = windowStyle.charset;
    desc.fItalic = windowStyle.italic;
    desc.fUnderline = windowStyle.underline;
    desc.fStrikethrough = windowStyle.strikethrough;
    ComPtr<IFontDisp> font;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, font.putVoid()), S_OK);
    return font;
}

// What a font object describes, read through IFont.
FontDescription describe(IFontDisp* font)
{
    FontDescription result;
    ComPtr<IFont> f;
    EXPECT_EQ(font->QueryInterface(IID_IFont, f.putVoid()), S_OK);
    // Without IFont there is nothing to read. The failed check above is already recorded, and the
    // default description is returned so that the caller can go on without using a null pointer.
    if (!f)
        return result;
    Bstr name;
    f->get_Name(name.put());
    result.face = name.utf8();
    CY size{};
    f->get_Size(&size);
    result.size = size.int64;
    f->get_Weight(&result.weight);
    f->get_Charset(&result.charset);
    // IFont reports its flags as BOOL, which is an int, so they go through this local and not
    // straight into the bool fields.
    BOOL flag = FALSE;
    f->get_Italic(&flag);
    result.italic = flag;
    f->get_Underline(&flag);
    result.underline = flag;
    f->get_Strikethrough(&flag);
    result.strikethrough = flag;
    return result;
}

// Asks the scale for its caption font and describes it. A missing font is recorded as a failure
// and gives the default description, so a later comparison cannot crash the run.
FontDescription captionFontOf(Scale& scale)
{
    ComPtr<IFontDisp> font;
    EXPECT_EQ(scale.get_CaptionFont(font.put()), S_OK);
    EXPECT_TRUE(font);
    return font ? describe(font.get()) : FontDescription{};
}

class ScaleTest : public testing::Test {
protected:
    void SetUp() override
    {
        scale = newScale();
        ASSERT_TRUE(scale);
        control.min = 0;
        control.max = 1000;
        control.viewStart = 0;
        control.viewEnd = 1000;
        // The sinks are in place before the scale gets the control, so an event fired from then on
        // is recorded.
        control.events().setSinkSource(&sinks);
        scale->setControl(&control);
    }

    // Writes the pair straight into the state, past clamping, ordering and notification, then
    // clears the counters and events. What a test sees afterwards comes from its own call.
    void select(LONG start, LONG end)
    {
        scale->state().startSelect = start;
        scale->state().endSelect = end;
        control.resetCounters();
        sinks.sink->events.clear();
    }
    std::pair<LONG, LONG> selection() const { return {scale->state().startSelect, scale->state().endSelect}; }
    std::vector<DISPID> events() const { return sinks.sink->ids(); }

    // Members are destroyed in reverse order, so the scale's reference goes before the sinks and
    // the control it was given by address. Keep the scale last.
    FakeControl control;
    RecordingSinkList sinks;
    ComPtr<Scale> scale;
};

TEST(ScaleDefaults, NewScaleHasItsDocumentedValues)
{
    struct Face {
        COLORREF face;
        COLORREF selected;
    };
    // The two faces cover the sum and its limit: 10 + 30 = 40 and 100 + 30 = 130 fit, while 240 +
    // 30 = 270 stops at 255. The colour is changed before the scale is created, because the
    // default is derived from it.
    for (const Face f : {Face{RGB(10, 100, 240), RGB(40, 130, 255)}, Face{RGB(240, 240, 240), RGB(255, 255, 255)}}) {
        ScopedButtonFace face(f.face);
        ComPtr<Scale> scale = newScale();
        ASSERT_TRUE(scale);
        OLE_COLOR color = 1;
        EXPECT_EQ(scale->get_SelectedColor(&color), S_OK);
        EXPECT_EQ(color, f.selected);  // face + 30 per channel, a plain RGB value
        scale->get_BorderColor(&color);
        EXPECT_EQ(color, 0x10u);
        // BackColor and CaptionsColor come back as system colour references with the high bit set,
        // so they read the same under both faces. SelectedColor is the one that follows the face.
        scale->get_BackColor(&color);
        EXPECT_EQ(color, 0x8000000Fu);
        scale->get_CaptionsColor(&color);
        EXPECT_EQ(color, 0x80000012u);
        scale->get_TickColor(&color);
        EXPECT_EQ(color, 0u);
        // These flags start as 1, not as VARIANT_TRUE, which is -1. Code that compares them with
        // VARIANT_TRUE would take a new scale for hidden.
        VARIANT_BOOL flag = 0;
        scale->get_Visible(&flag);
        EXPECT_EQ(flag, 1);
        scale->get_ZoomButtons(&flag);
        EXPECT_EQ(flag, 1);
        ScaleType type = stFrame;
        scale->get_ScaleType(&type);
        EXPECT_EQ(type, stTime1);
        LONG value = -1;
        scale->get_StartSelect(&value);
        EXPECT_EQ(value, 0);
        scale->get_EndSelect(&value);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(scale->height(), 24);
        EXPECT_FALSE(scale->inGesture());
    }

    // Starts as a non-null value, so the check below proves that a refused interface also clears
    // the output.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(automation::ScaleFace::CreateInstance(IID_IAMarkers, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(automation::ScaleFace::CreateInstance(IID_IAScale, nullptr), E_POINTER);
}

// With no control there is no range to clamp to, and the edges are not ordered either: 1200 and -5
// stay crossed just as they were passed.
TEST(ScaleUnattached, StoresTheSelectionAsWritten)
{
    ComPtr<Scale> scale = newScale();
    EXPECT_EQ(scale->SelectionRange(1200, -5), S_OK);
    EXPECT_EQ(scale->state().startSelect, 1200);
    EXPECT_EQ(scale->state().endSelect, -5);
    EXPECT_EQ(scale->put_StartSelect(5000), S_OK);
    EXPECT_EQ(scale->put_EndSelect(-7), S_OK);
    EXPECT_EQ(scale->state().startSelect, 5000);
    EXPECT_EQ(scale->state().endSelect, -7);
    EXPECT_EQ(scale->SetPos(40), S_OK);
    EXPECT_EQ(scale->state().startSelect, 40);
    EXPECT_EQ(scale->state().endSelect, 40);
}

TEST_F(ScaleTest, SelectionRangeClampsOrdersAndFiresOnlyOnChange)
{
    struct Case {
        LONG a, b;
        std::pair<LONG, LONG> stored;
        bool fires;
    };
    // The rows build on each other, because the selection is not reset between them. From 0, 0 the
    // first row clamps 1200 and -5 to 1000 and 0 and orders them as 0, 1000; the second gives the
    // same pair and so stays silent. The fourth fires since 200, 300 becomes 0, 0, and the fifth
    // then finds nothing to change. Moving a row changes which ones fire.
    const Case cases[] = {
        {1200, -5, {0, 1000}, true},
        {1200, -5, {0, 1000}, false},  // the same pair again
        {300, 200, {200, 300}, true},
        {-50, -10, {0, 0}, true},
        {0, 0, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SelectionRange(" << c.a << ", " << c.b << ")");
        // Only the counters and events are cleared here; the stored pair is carried over to the
        // next row on purpose.
        control.resetCounters();
        sinks.sink->events.clear();
        ASSERT_EQ(scale->SelectionRange(c.a, c.b), S_OK);
        EXPECT_EQ(selection(), c.stored);
        EXPECT_EQ(events(), c.fires ? std::vector<DISPID>{kPosChange} : std::vector<DISPID>{});
        EXPECT_EQ(control.refreshCount, c.fires ? 1 : 0);
    }

    // SetPos moves both edges to one position, and although both values change it fires a single
    // event.
    select(100, 200);
    ASSERT_EQ(scale->SetPos(40), S_OK);
    EXPECT_EQ(selection(), (std::pair<LONG, LONG>{40, 40}));
    EXPECT_EQ(events(), std::vector<DISPID>{kPosChange});
}

TEST_F(ScaleTest, EdgeWritesClampExchangeAndFirePosChange)
{
    struct Case {
        bool start;  // StartSelect, else EndSelect
        LONG value;
        std::pair<LONG, LONG> stored;
        bool fires;
    };
    // Each row starts from 100, 200. Start = 300 passes the end, so the edges change places and
    // give 200, 300; end = 50 gives 50, 100 in the same way. Values outside the range are clamped
    // first: -10 becomes 0 and 5000 becomes 1000.
    const Case cases[] = {
        {true, 300, {200, 300}, true},
        {false, 50, {50, 100}, true},
        {true, 150, {150, 200}, true},
        {true, -10, {0, 200}, true},
        {false, 5000, {100, 1000}, true},
        {true, 100, {100, 200}, false},  // unchanged
        {false, 200, {100, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.start ? "StartSelect = " : "EndSelect = ") << c.value);
        select(100, 200);
        ASSERT_EQ(c.start ? scale->put_StartSelect(c.value) : scale->put_EndSelect(c.value), S_OK);
        EXPECT_EQ(selection(), c.stored);
        EXPECT_EQ(events(), c.fires ? std::vector<DISPID>{kPosChange} : std::vector<DISPID>{});
        EXPECT_EQ(control.refreshCount, c.fires ? 1 : 0);
    }
}

// While a gesture is on, an edge write is still clamped but the edges are not exchanged, so the
// edge being dragged keeps its identity even after it passes the other one.
TEST_F(ScaleTest, DuringAGestureEdgeWritesReportTheirPixel)
{
    const RECT band{10, 2, 1079, 26};
    scale->setRect(band);
    scale->setGesture(true);
    // Called after setRect and setGesture, so that whatever those two cause is not counted below.
    select(100, 200);

    ASSERT_EQ(scale->put_StartSelect(300), S_OK);
    ASSERT_EQ(scale->put_EndSelect(-40), S_OK);  // clamped to MinPos
    ASSERT_EQ(scale->put_EndSelect(0), S_OK);    // unchanged after the clamp
    EXPECT_EQ(selection(), (std::pair<LONG, LONG>{300, 0}));  // left crossed until the release

    const auto& recorded = sinks.sink->events;
    // Three writes give two events: the last one asks for 0, which the clamped -40 has already
    // stored.
    ASSERT_EQ(recorded.size(), 2u);
    // The arguments are the edge (1 for start, 2 for end), its pixel, and the bottom of the band.
    // The pixel comes from the control's own posToX, and the fixed 376 further down guards against
    // both sides being wrong in the same way.
    const LONG expected[][3] = {{1, control.posToX(band.left, band.right, 300), band.bottom},
                                {2, control.posToX(band.left, band.right, 0), band.bottom}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(recorded[i].id, kPosChanging);
        ASSERT_EQ(recorded[i].args.size(), 3u);
        for (size_t a = 0; a < 3; ++a)
            EXPECT_EQ(recorded[i].args[a].value, expected[i][a]) << "event " << i << " argument " << a;
    }
    EXPECT_EQ(recorded[0].args[1].value, 376);  // BodyLeft 76 + 300 pixels into a 1000-pixel axis
    EXPECT_EQ(control.refreshCount, 2);
}

// The handler drops the fixture's reference in the middle of SelectionRange. The scale has to hold
// itself until the call is over, since it still redraws after the event: the refresh count is 1.
TEST_F(ScaleTest, ASinkMayReleaseTheScaleWhileItIsNotified)
{
    sinks.sink->onEvent = [this](DISPID, DISPPARAMS*) { scale = nullptr; };
    // A plain pointer that adds no reference, as a ComPtr here would keep the scale alive and
    // defeat the test. It must not be used once SelectionRange has returned.
    Scale* raw = scale.get();
    ASSERT_EQ(raw->SelectionRange(10, 20), S_OK);  // the scale outlives its own notification
    EXPECT_FALSE(scale);
    EXPECT_EQ(control.refreshCount, 1);
}

TEST_F(ScaleTest, ColourAndFlagWritesStoreTheValueAndRedraw)
{
    using Get = HRESULT (Scale::*)(OLE_COLOR*);
    using Put = HRESULT (Scale::*)(OLE_COLOR);
    const std::pair<Get, Put> colours[] = {
        {&Scale::get_BorderColor, &Scale::put_BorderColor},     {&Scale::get_BackColor, &Scale::put_BackColor},
        {&Scale::get_CaptionsColor, &Scale::put_CaptionsColor}, {&Scale::get_TickColor, &Scale::put_TickColor},
        {&Scale::get_SelectedColor, &Scale::put_SelectedColor},
    };
    for (const auto& [get, put] : colours) {
        // One system colour reference and one plain RGB value, so a setter that resolved system
        // colours would fail on the first.
        for (OLE_COLOR written : {OLE_COLOR{0x80000005}, OLE_COLOR{0x00123456}}) {
            control.resetCounters();
            ASSERT_EQ(((*scale).*put)(written), S_OK);
            OLE_COLOR read = 0;
            ASSERT_EQ(((*scale).*get)(&read), S_OK);
            EXPECT_EQ(read, written);  // system colours stay unresolved
            EXPECT_EQ(control.refreshCount, 1);
        }
    }
    // The flags are kept as written, so 7 reads back as 7 and is not turned into VARIANT_TRUE. The
    // start value 99 is none of the written ones, so a getter that writes nothing is noticed.
    for (VARIANT_BOOL written : {VARIANT_BOOL{-1}, VARIANT_BOOL{0}, VARIANT_BOOL{7}}) {
        VARIANT_BOOL visible = 99;
        VARIANT_BOOL zoom = 99;
        scale->put_Visible(written);
        scale->put_ZoomButtons(written);
        scale->get_Visible(&visible);
        scale->get_ZoomButtons(&zoom);
        EXPECT_EQ(visible, written);
        EXPECT_EQ(zoom, written);
    }
    control.resetCounters();
    // 42 is no named scale type, yet it is stored and redrawn like the others: the setter does not
    // check its range.
    ASSERT_EQ(scale->put_ScaleType(static_cast<ScaleType>(42)), S_OK);
    ScaleType type = stFrame;
    scale->get_ScaleType(&type);
    EXPECT_EQ(type, 42);
    EXPECT_EQ(control.refreshCount, 1);
}

TEST(ScaleCaptionFont, DefaultDescribesSmallFontsAtSevenPoints)
{
    ComPtr<Scale> scale = newScale();
    const FontDescription font = captionFontOf(*scale);
    EXPECT_EQ(font.face, "Small Fonts");
    // Exactly 7 points. A 7 point font that was handed in reads back as 67500, because it has been
    // through a whole pixel height.
    EXPECT_EQ(font.size, 70000);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(font.charset, 0);
    EXPECT_FALSE(font.italic || font.underline || font.strikethrough);

    // Both references are held at once. If the first were released early, the second object could
    // get the same address and the comparison would mean nothing.
    ComPtr<IFontDisp> first;
    ComPtr<IFontDisp> second;
    scale->get_CaptionFont(first.put());
    scale->get_CaptionFont(second.put());
    EXPECT_NE(first.get(), second.get());  // a new object for every caller
}

TEST(ScaleCaptionFont, PutrefTakesTheFontAndSetsTheHeight)
{
    struct Case {
        LONGLONG size;      // 1/10000 point
        LONG height;        // scale height
        LONGLONG reported;  // |lfHeight| * 720000 / 96
    };
    // The figures hold at 96 pixels per inch. For 200000, 20 points are 26.67 pixels, rounded to
    // 27; the height is 27 + 10 = 37, and 27 * 720000 / 96 reports 202500, not the size that was
    // passed in.
    const Case cases[] = {
        {70000, 24, 67500},    // lfHeight -9 gives 19, raised to 24
        {120000, 26, 120000},  // -16
        {200000, 37, 202500},  // -27
        {360000, 58, 360000},  // -48
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        FakeControl control;
        ComPtr<Scale> scale = newScale();
        scale->setControl(&control);
        FontDescription windowStyle;
        windowStyle.size = c.size;
        ASSERT_EQ(scale->putref_CaptionFont(makeFont(windowStyle).get()), S_OK);  // the scale keeps the only reference
        EXPECT_EQ(scale->height(), c.height);
        EXPECT_EQ(control.refreshCount, 1);
        EXPECT_EQ(captionFontOf(*scale).size, c.reported);
    }

    // Differs from the defaults in every field, so a value lost on the way shows up as a default.
    FontDescription styled{"Courier New", 100000, 700, 204, true, true, true};
    ComPtr<Scale> scale = newScale();
    ASSERT_EQ(scale->putref_CaptionFont(makeFont(styled).get()), S_OK);
    const FontDescription read = captionFontOf(*scale);
    EXPECT_EQ(read.face, "Courier New");
    EXPECT_EQ(read.weight, 700);
    EXPECT_EQ(read.charset, 204);
    EXPECT_TRUE(read.italic && read.underline && read.strikethrough);

    // A null font changes nothing.
    FakeControl control;
    // Attached only now, so the refresh from the font set above does not reach this control and
    // the count can stay at 0.
    scale->setControl(&control);
    EXPECT_EQ(scale->putref_CaptionFont(nullptr), S_OK);
    EXPECT_EQ(captionFontOf(*scale).face, "Courier New");
    EXPECT_EQ(control.refreshCount, 0);
}

TEST(ScaleCaptionFont, HeightRuleAndDefaultFontCreation)
{
    struct Case {
        LONG lfHeight, ppi, height;
    };
    // A negative lfHeight is taken as pixels, so -16 gives 16 + 10 = 26. A positive one is scaled
    // by ppi / 72 and cut down: 20 * 96 / 72 is 26.67, which gives 26 + 10 = 36. Results under 24
    // are raised to 24, so 0 gives 24, and the two extreme values stop at INT_MAX instead of
    // wrapping.
    const Case cases[] = {
        {-9, 96, 24},   {-16, 96, 26}, {20, 96, 36}, {0, 96, 24},
        {30, 192, 90},  // 30 * 192 / 72 + 10
        {INT_MIN, 96, INT_MAX}, {INT_MAX, 96, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scale::heightForFont(c.lfHeight, c.ppi), c.height) << c.lfHeight << " at " << c.ppi;

    ComPtr<Scale> scale = newScale();
    // MulDiv rounds 18.67 to 19, hence the height 19 + 10 = 29.
    scale->ensureCaptionFont(192);  // lfHeight -MulDiv(7, 192, 72) = -19
    EXPECT_EQ(scale->height(), 29);
    const FontDescription created = captionFontOf(*scale);
    EXPECT_EQ(created.face, "Small Fonts");
    EXPECT_EQ(created.size, 19 * 720000 / 192);
    const HFONT handle = scale->state().captionFont;
    // A different ppi is passed on purpose: the font made first stays, and it is not rebuilt for
    // the new resolution.
    scale->ensureCaptionFont(96);  // a font exists: nothing changes
    EXPECT_EQ(scale->state().captionFont, handle);

    FontDescription windowStyle;
    windowStyle.size = 120000;
    ASSERT_EQ(scale->putref_CaptionFont(makeFont(windowStyle).get()), S_OK);
    // ownedCaptionFont marks a handle the scale made itself and has to delete. After a font is
    // handed in there is none, and the earlier handle must have been deleted or it would leak.
    EXPECT_EQ(scale->state().ownedCaptionFont, nullptr);
    LOGFONTW freed{};
    EXPECT_EQ(GetObjectW(handle, sizeof(freed), &freed), 0);  // the created handle is gone
}

// A font-shaped dispatch object that is no font.
class NotAFont final : public IFontDisp {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        // Claims to be an IFontDisp but refuses IFont, which is the interface the setter needs. No
        // reference is added, since this object does not count them.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IFontDisp) {
            *ppv = static_cast<IFontDisp*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // Fixed counts, because the object lives on the test's stack and must not be deleted by a
    // release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

TEST(ScaleCaptionFont, AnObjectWithoutIFontIsRefused)
{
    ComPtr<Scale> scale = newScale();
    NotAFont notAFont;
    EXPECT_EQ(scale->putref_CaptionFont(&notAFont), E_NOINTERFACE);
    // The refusal comes before anything is stored: there is no handle, and the height is still
    // that of a new scale.
    EXPECT_EQ(scale->state().captionFont, nullptr);
    EXPECT_EQ(scale->height(), 24);
}

TEST(ScaleNullPointers, GettersRefuseNullOutArguments)
{
    ComPtr<Scale> scale = newScale();
    EXPECT_EQ(scale->get_BorderColor(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_BackColor(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_CaptionsColor(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_TickColor(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_SelectedColor(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_Visible(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_ZoomButtons(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_StartSelect(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_EndSelect(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_CaptionFont(nullptr), E_POINTER);
    EXPECT_EQ(scale->get_ScaleType(nullptr), E_POINTER);
}

TEST_F(ScaleTest, MembersAnswerThroughInvoke)
{
    ComPtr<IDispatch> dispatch = scale.as<IDispatch>();
    ASSERT_TRUE(dispatch);
    VARIANT result;
    VariantInit(&result);

    // These ids belong to the scale's own interface, so this 5 has nothing to do with the event id
    // kPosChange.
    ASSERT_EQ(call(dispatch.get(), 5, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, 1);
    ASSERT_EQ(call(dispatch.get(), 11, DISPATCH_METHOD, {i4(1200), i4(-5)}, nullptr), S_OK);
    EXPECT_EQ(selection(), (std::pair<LONG, LONG>{0, 1000}));
    // The end moves from 1000 to 600 while the start stays at 0. Together with the calls of 11 and
    // 12 this makes the three events expected below.
    ASSERT_EQ(call(dispatch.get(), 8, DISPATCH_PROPERTYPUT, {i4(600)}, nullptr), S_OK);
    ASSERT_EQ(call(dispatch.get(), 7, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 0);
    ASSERT_EQ(call(dispatch.get(), 8, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 600);
    ASSERT_EQ(call(dispatch.get(), 12, DISPATCH_METHOD, {i4(40)}, nullptr), S_OK);
    EXPECT_EQ(selection(), (std::pair<LONG, LONG>{40, 40}));
    EXPECT_EQ(events(), (std::vector<DISPID>{kPosChange, kPosChange, kPosChange}));

    // Unlike the numbers read before, this result holds a reference, so it has to be cleared at
    // the end.
    ASSERT_EQ(call(dispatch.get(), 10, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    ComPtr<IFontDisp> font;
    ASSERT_EQ(result.pdispVal->QueryInterface(IID_IFontDisp, font.putVoid()), S_OK);
    EXPECT_EQ(describe(font.get()).face, "Small Fonts");
    VariantClear(&result);
}

}  // namespace
}  // namespace nuv::test
