/*
 * Walks through the control's properties: what a new control reports, which written values are
 * clamped, refused or stored as given, and what a write changes elsewhere. The tests write through
 * the COM interface and then look either through a getter or, by com::implementationOf, straight
 * into the objects behind it, where dirty flags and selection state can be read and set. In
 * several tables a row's expected value depends on what the rows before it left behind, so their
 * order matters. Tests that need a time axis, a window or a scroll bar call activate first; the
 * others run without a site.
 */
#include "ControlFixture.h"

#include "model/Line.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace nuv;
using nuv::test::ControlTest;

namespace {

// Calls a getter given as a member pointer and returns its value, with T taken from the getter's
// out argument. The value starts zeroed, so a getter that fails without writing gives a defined
// result along with the reported failure.
template <class T>
T read(HRESULT (IATimeLines::*getter)(T*), IATimeLines* control)
{
    T value{};
    EXPECT_EQ((control->*getter)(&value), S_OK);
    return value;
}

// The same idea for the scroll bar options, whose two step getters share one type.
LONG scrollStep(IAScrollBarOptions* options, HRESULT (IAScrollBarOptions::*getter)(LONG*))
{
    LONG value = 0;
    EXPECT_EQ((options->*getter)(&value), S_OK);
    return value;
}

}  // namespace

TEST_F(ControlTest, NewControlHasTheDocumentedDefaults)
{
    IATimeLines* c = control.get();
    struct Row {
        const char* name;
        std::function<double()> value;
        double expected;
    };
    // The values are compared as double, which holds 32-bit integers, colours and flags exactly.
    // Colours are unsigned, so a system colour such as 0x80000010 is a large positive number on
    // both sides, while VARIANT_TRUE compares as -1.
    const Row rows[] = {
        {"MinPos", [&] { return read(&IATimeLines::get_MinPos, c); }, 0},
        {"MaxPos", [&] { return read(&IATimeLines::get_MaxPos, c); }, 1000000},
        {"LineHeight", [&] { return read(&IATimeLines::get_LineHeight, c); }, 60},
        {"RecalcFramerate", [&] { return read(&IATimeLines::get_RecalcFramerate, c); }, 48000.0},
        {"Chamfer", [&] { return read(&IATimeLines::get_Chamfer, c); }, 6},
        {"BorderStyle", [&] { return read(&IATimeLines::get_BorderStyle, c); }, bsLowered},
        {"BorderColor", [&] { return read(&IATimeLines::get_BorderColor, c); }, 0x80000010},
        {"BackColor", [&] { return read(&IATimeLines::get_BackColor, c); }, 0x8000000F},
        {"HighlightColor", [&] { return read(&IATimeLines::get_HighlightColor, c); }, 0x80000014},
        {"ShadowColor", [&] { return read(&IATimeLines::get_ShadowColor, c); }, 0x80000010},
        {"CursorColor", [&] { return read(&IATimeLines::get_CursorColor, c); }, RGB(0, 128, 0)},
        {"SelCursorColor", [&] { return read(&IATimeLines::get_SelCursorColor, c); }, RGB(255, 128, 0)},
        {"MarkerColor", [&] { return read(&IATimeLines::get_MarkerColor, c); }, RGB(192, 0, 0)},
        {"EnvelopeColor", [&] { return read(&IATimeLines::get_EnvelopeColor, c); }, RGB(122, 219, 5)},
        {"EnvelopeTickColor", [&] { return read(&IATimeLines::get_EnvelopeTickColor, c); }, RGB(253, 237, 81)},
        {"CursorStyle", [&] { return read(&IATimeLines::get_CursorStyle, c); }, csDot},
        {"CursorType", [&] { return read(&IATimeLines::get_CursorType, c); }, scsScale},
        {"NumberPosition", [&] { return read(&IATimeLines::get_NumberPosition, c); }, mdUp},
        {"EnvelopeType", [&] { return read(&IATimeLines::get_EnvelopeType, c); }, 1},
        {"LineType", [&] { return read(&IATimeLines::get_LineType, c); }, 0},
        {"FixedLines", [&] { return read(&IATimeLines::get_FixedLines, c); }, 0},
        {"Percent", [&] { return read(&IATimeLines::get_Percent, c); }, 100},
        {"GetMoveCursorPos", [&] { return read(&IATimeLines::GetMoveCursorPos, c); }, -1},
        {"GetLengthHeader", [&] { return read(&IATimeLines::GetLengthHeader, c); }, 66},
        {"GetHeightScale", [&] { return read(&IATimeLines::GetHeightScale, c); }, 24},  // default scale font
        {"CheckBoxes", [&] { return read(&IATimeLines::get_CheckBoxes, c); }, VARIANT_TRUE},
        {"ResizeLine", [&] { return read(&IATimeLines::get_ResizeLine, c); }, VARIANT_TRUE},
        {"Superposition", [&] { return read(&IATimeLines::get_Superposition, c); }, VARIANT_FALSE},
        {"FullZoom", [&] { return read(&IATimeLines::get_FullZoom, c); }, VARIANT_FALSE},
        {"Envelope", [&] { return read(&IATimeLines::get_Envelope, c); }, VARIANT_FALSE},
        {"Gradient", [&] { return read(&IATimeLines::get_Gradient, c); }, VARIANT_FALSE},
        {"LevelTick", [&] { return read(&IATimeLines::get_LevelTick, c); }, VARIANT_FALSE},
        {"ScrollVisible", [&] { return read(&IATimeLines::get_ScrollVisible, c); }, VARIANT_FALSE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value(), row.expected) << row.name;

    BSTR caption = nullptr;
    ASSERT_EQ(control->get_Caption(&caption), S_OK);
    // SysStringLen gives 0 for a null string as well as for an empty one, so either is accepted.
    EXPECT_EQ(SysStringLen(caption), 0u);
    SysFreeString(caption);

    EXPECT_TRUE(timeLines->pointer().modifiers().ctrlKeyEnabled);
    EXPECT_FALSE(timeLines->pointer().modifiers().copy);
    EXPECT_EQ(timeLines->endMarkerPos(), -1);
    // Indexes count from 0, so -1 is the value for none; 0 would mean the first line.
    EXPECT_EQ(timeLines->lineCollection().selectedIndex(), -1);
    EXPECT_EQ(timeLines->lineCollection().groupAnchorLine(), -1);
    EXPECT_EQ(timeLines->lineCollection().groupAnchorSelection(), -1);
}

TEST_F(ControlTest, OptionObjectsAreCreatedAttachedAndStepped)
{
    ComPtr<IAScrollBarOptions> h, v;
    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
    ASSERT_EQ(control->get_HScroll(h.put()), S_OK);
    ASSERT_EQ(control->get_VScroll(v.put()), S_OK);
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
    ASSERT_TRUE(h && v && scale && markers);
    // Both bars use the same class, so this makes sure they do not share one object and with it
    // their steps.
    EXPECT_NE(h.get(), v.get());

    EXPECT_EQ(scrollStep(h.get(), &IAScrollBarOptions::get_LargeChange), 48000);
    // The vertical steps follow the line height: with the default of 60 the large step is 60 and
    // the small one a tenth of it, 6.
    EXPECT_EQ(scrollStep(v.get(), &IAScrollBarOptions::get_LargeChange), 60);
    EXPECT_EQ(scrollStep(v.get(), &IAScrollBarOptions::get_SmallChange), 6);

    auto* hImpl = com::implementationOf<model::ScrollBarOptions>(h.get());
    auto* scaleImpl = com::implementationOf<model::Scale>(scale.get());
    ASSERT_TRUE(hImpl && scaleImpl);
    // Each option object keeps a pointer back to its control. The teardown clears it, so it has to
    // be set at creation and must not be taken as a reference.
    EXPECT_EQ(hImpl->control(), static_cast<model::ControlContext*>(timeLines));
    EXPECT_EQ(scaleImpl->control(), static_cast<model::ControlContext*>(timeLines));
}

TEST_F(ControlTest, WorkingDirIsNuvTestInTheTemporaryFolder)
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, and /tmp takes its place.
    const std::filesystem::path expected = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "NuvTest";
    BSTR dir = nullptr;
    ASSERT_EQ(control->get_WorkingDir(&dir), S_OK);
    // Both paths are normalised, so a doubled separator in TMPDIR makes no difference.
    EXPECT_EQ(std::filesystem::path(Utf8FromBstr(dir)).lexically_normal(), expected.lexically_normal());
    // Nothing in this test creates the folder; it is expected to exist once the control does.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    SysFreeString(dir);

    // Put stores the text as given, creates nothing.
    Bstr other("/no/such/folder");
    ASSERT_EQ(control->put_WorkingDir(other.get()), S_OK);
    ASSERT_EQ(control->get_WorkingDir(&dir), S_OK);
    EXPECT_EQ(Utf8FromBstr(dir), "/no/such/folder");
    SysFreeString(dir);
    EXPECT_FALSE(std::filesystem::exists("/no/such/folder"));
}

TEST(ControlWorkingDir, EmptyWhenTheFolderCannotBeCreated)
{
    const char* saved = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned. The
    // pointer itself is used afterwards only to tell whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    // A regular file where the parent folder should be.
    const std::filesystem::path blocker = std::filesystem::temp_directory_path() / "nuv-t-blocker";
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
    // No folder can be made below a regular file, so the creation fails whatever rights the test
    // runs with.
    setenv("TMPDIR", blocker.c_str(), 1);
    // The working folder is chosen during creation, so TMPDIR needs to be changed only around this
    // call. It is put back before the next ASSERT, which could leave the test early and let the
    // changed value reach later tests.
    ComPtr<IATimeLines> control = nuv::test::createControl();
    if (saved)
        setenv("TMPDIR", savedValue.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove(blocker);
    // A folder that cannot be made does not fail the creation; the control just reports an empty
    // path.
    ASSERT_TRUE(control);
    BSTR dir = nullptr;
    ASSERT_EQ(control->get_WorkingDir(&dir), S_OK);
    EXPECT_EQ(SysStringLen(dir), 0u);
    SysFreeString(dir);
}

TEST_F(ControlTest, LineHeightClampsAndSetsTheVerticalSteps)
{
    ComPtr<IAScrollBarOptions> v;
    ASSERT_EQ(control->get_VScroll(v.put()), S_OK);
    struct Row {
        LONG written;
        LONG stored;
        LONG small;
    };
    // Heights below 10 become 10. The large step equals the stored height and the small one is a
    // tenth of it in whole numbers, so 99 gives 9. The last row comes down from 99, which makes it
    // a real change that has to set the steps again.
    for (const Row row : {Row{5, 10, 1}, Row{-100, 10, 1}, Row{99, 99, 9}, Row{10, 10, 1}}) {
        ASSERT_EQ(control->put_LineHeight(row.written), S_OK);
        EXPECT_EQ(read(&IATimeLines::get_LineHeight, control.get()), row.stored) << row.written;
        EXPECT_EQ(scrollStep(v.get(), &IAScrollBarOptions::get_LargeChange), row.stored) << row.written;
        EXPECT_EQ(scrollStep(v.get(), &IAScrollBarOptions::get_SmallChange), row.small) << row.written;
    }
    // Writing the current value again changes nothing, not even the steps.
    ASSERT_EQ(v->put_SmallChange(77), S_OK);
    ASSERT_EQ(control->put_LineHeight(10), S_OK);
    EXPECT_EQ(scrollStep(v.get(), &IAScrollBarOptions::get_SmallChange), 77);
}

TEST_F(ControlTest, ChamferIsLimitedByHalfTheLineHeightAtWriteTime)
{
    // A value above the limit is ignored, not clamped: 31 leaves the default of 6. That is why the
    // refused row comes first, before another row changes the stored value.
    struct Row {
        LONG written;
        LONG stored;
    };
    // LineHeight 60: the limit is 30; negative values are stored.
    for (const Row row : {Row{31, 6}, Row{30, 30}, Row{-4, -4}, Row{0, 0}}) {
        ASSERT_EQ(control->put_Chamfer(row.written), S_OK);
        EXPECT_EQ(read(&IATimeLines::get_Chamfer, control.get()), row.stored) << row.written;
    }
    ASSERT_EQ(control->put_Chamfer(30), S_OK);
    // Half of 21 is 10 in whole numbers. The limit is applied when Chamfer is written and not when
    // the height changes.
    ASSERT_EQ(control->put_LineHeight(21), S_OK);  // limit 10 now, the stored 30 stays
    EXPECT_EQ(read(&IATimeLines::get_Chamfer, control.get()), 30);
    // 11 is over the new limit and is refused, which leaves the larger 30 in place.
    ASSERT_EQ(control->put_Chamfer(11), S_OK);
    EXPECT_EQ(read(&IATimeLines::get_Chamfer, control.get()), 30);
}

TEST_F(ControlTest, BooleanAndFlagPropertiesStoreAsTheirRulesSay)
{
    struct Row {
        VARIANT_BOOL written;
        VARIANT_BOOL superposition;  // true only for VARIANT_TRUE
    };
    // VARIANT_TRUE is -1, so Superposition turns 1 and 2 into false, while Gradient gives them
    // back as 1 and 2.
    for (const Row row : {Row{1, VARIANT_FALSE}, Row{-1, VARIANT_TRUE}, Row{2, VARIANT_FALSE}, Row{0, VARIANT_FALSE}}) {
        ASSERT_EQ(control->put_Superposition(row.written), S_OK);
        EXPECT_EQ(read(&IATimeLines::get_Superposition, control.get()), row.superposition) << row.written;
        // The others store exactly what was written.
        ASSERT_EQ(control->put_Gradient(row.written), S_OK);
        EXPECT_EQ(read(&IATimeLines::get_Gradient, control.get()), row.written);
    }

    // ResizeLine and FixedLines are independent.
    ASSERT_EQ(control->put_ResizeLine(VARIANT_FALSE), S_OK);
    ASSERT_EQ(control->put_FixedLines(3), S_OK);
    EXPECT_EQ(read(&IATimeLines::get_ResizeLine, control.get()), VARIANT_FALSE);
    ASSERT_EQ(control->put_ResizeLine(VARIANT_TRUE), S_OK);
    // The 3 comes back as a number after ResizeLine was switched, so the two do not share storage.
    EXPECT_EQ(read(&IATimeLines::get_FixedLines, control.get()), 3);

    // Enumerations are stored unchecked.
    ASSERT_EQ(control->put_BorderStyle(static_cast<BorderStyle>(9)), S_OK);
    EXPECT_EQ(read(&IATimeLines::get_BorderStyle, control.get()), 9);
}

TEST_F(ControlTest, RecalcFramerateClampsAndRescalesSourceLengths)
{
    auto line = addLine();
    auto selection = addSelection(line.get());
    auto* impl = com::implementationOf<model::Selection>(selection.get());
    ASSERT_TRUE(impl);
    // Set directly in the state: a source length of 48000 at the default rate of 48000, which
    // makes the scaled result easy to follow.
    impl->state().samples = 48000;
    impl->state().endPos = 1000000;

    // The length is scaled by the ratio of the whole-number rates: 48000 * 24000 / 48000 = 24000.
    // The fraction .9 takes no part in it.
    ASSERT_EQ(control->put_RecalcFramerate(24000.9), S_OK);  // 48000 -> 24000 as integers
    EXPECT_EQ(read(&IATimeLines::get_RecalcFramerate, control.get()), 24000.9);  // stored unrounded
    EXPECT_EQ(impl->state().samples, 24000);

    ASSERT_EQ(control->put_RecalcFramerate(0), S_OK);
    // 0 is raised to the lowest rate allowed, 0.01.
    EXPECT_EQ(read(&IATimeLines::get_RecalcFramerate, control.get()), 0.01);
    // Below 1 fps the integer rate is 0: lengths are kept, and coming back works.
    EXPECT_EQ(impl->state().samples, 24000);
    // The previous whole-number rate is 0 here, so there is no ratio to scale by; the length is
    // kept instead of being divided by zero.
    ASSERT_EQ(control->put_RecalcFramerate(24000), S_OK);
    EXPECT_EQ(impl->state().samples, 24000);

    // NaN fails every ordered comparison, so a plain clamp could not be relied on to catch it.
    ASSERT_EQ(control->put_RecalcFramerate(std::nan("")), S_OK);  // ignored
    EXPECT_EQ(read(&IATimeLines::get_RecalcFramerate, control.get()), 24000.0);
    ASSERT_EQ(control->put_RecalcFramerate(1e300), S_OK);
    // The upper limit is the largest 32-bit signed integer, so the whole-number form of the rate
    // still fits.
    EXPECT_EQ(read(&IATimeLines::get_RecalcFramerate, control.get()), 2147483647.0);
}

TEST_F(ControlTest, RecalcFramerateSnapsEdgesEvenWhenTheIntegerRateStays)
{
    activate();  // a time axis to measure the snapping window on
    auto line = addLine();
    auto selection = addSelection(line.get());
    auto* lineImpl = com::implementationOf<model::Line>(line.get());
    auto* impl = com::implementationOf<model::Selection>(selection.get());
    ASSERT_TRUE(lineImpl && impl);
    impl->state().samples = 1000;
    impl->state().endPos = 3030;  // 30 past the third repeat boundary
    // Cleared so that the extra line rendering below can be put down to the rate change.
    lineImpl->setDirty(false);
    const size_t rendered = timeLines->lineRenderCount();

    // The whole-number ratio is 1, so the length of 1000 stays. The edge is still checked against
    // the repeat boundaries: 3 * 1000 = 3000 is near enough to 3030 to pull it in.
    ASSERT_EQ(control->put_RecalcFramerate(48000.5), S_OK);  // still 48000 as an integer
    EXPECT_EQ(impl->state().samples, 1000);
    EXPECT_EQ(impl->state().endPos, 3000);
    EXPECT_EQ(timeLines->lineRenderCount(), rendered + 1);  // the line was marked and drawn again
}

TEST_F(ControlTest, LineMakeVisibleScrollsTheVerticalBarAndRedraws)
{
    HeadlessSite& s = activate();  // 200 x 100: a lines region of 74 pixels under the scale
    auto first = addLine();
    ASSERT_EQ(first->MakeVisible(), S_OK);  // everything fits: no vertical bar, nothing happens
    EXPECT_FALSE(timeLines->vScrollBar().exists());
    auto second = addLine();  // 120 pixels of lines: the frame shows the bar, range 0 ... 46
    auto& bar = timeLines->vScrollBar();
    ASSERT_TRUE(bar.exists());
    // Two lines of 60 make 120 pixels, and 120 - 74 visible ones leaves 46 to scroll.
    EXPECT_EQ(bar.maximum(), 46);

    const int before = s.presentCount();
    const size_t rendered = timeLines->lineRenderCount();
    ASSERT_EQ(second->MakeVisible(), S_OK);
    EXPECT_EQ(bar.position(), 46);  // its bottom meets the bottom of the region
    EXPECT_EQ(timeLines->view().verticalScrollOffset(), 46);
    EXPECT_GT(s.presentCount(), before);
    EXPECT_GT(timeLines->lineRenderCount(), rendered);
    RECT stored{};
    auto* secondImpl = com::implementationOf<model::Line>(second.get());
    stored = secondImpl->lineRect();
    // The second line covers 60 to 120 in the content. Scrolled by 46 that is 14 to 74 within the
    // region, and the 24 pixels of scale above move its bottom to 98.
    EXPECT_EQ(stored.bottom, 24 + 74);  // the frame stored it at its new place

    const int after = s.presentCount();
    ASSERT_EQ(second->MakeVisible(), S_OK);  // wholly inside now: no move, no frame
    EXPECT_EQ(s.presentCount(), after);
    // This step depends on the scroll before it: the first line now starts 46 pixels above the
    // region, so the bar has to go back to 0.
    ASSERT_EQ(first->MakeVisible(), S_OK);  // above: its top meets the top of the region
    EXPECT_EQ(bar.position(), 0);
    EXPECT_GT(s.presentCount(), after);
}

TEST_F(ControlTest, EnvelopeSettingsReachEverySelectionAndDirtyTheirLines)
{
    auto withSelections = addLine();
    auto empty = addLine();
    auto first = addSelection(withSelections.get());
    auto second = addSelection(withSelections.get());
    auto* lineWith = com::implementationOf<model::Line>(withSelections.get());
    auto* lineWithout = com::implementationOf<model::Line>(empty.get());
    ASSERT_TRUE(lineWith && lineWithout);

    // Run before each group of writes, so that a set flag belongs to that group and not to an
    // earlier one.
    auto clean = [&] {
        lineWith->setDirty(false);
        lineWithout->setDirty(false);
    };
    clean();
    ASSERT_EQ(control->put_EnvelopeType(3), S_OK);
    for (auto* s : {first.get(), second.get()})
        EXPECT_EQ(com::implementationOf<model::Selection>(s)->state().envelope.type(), 3);
    EXPECT_TRUE(lineWith->isDirty());
    // The setting acts on selections, so a line that has none needs no redraw.
    EXPECT_FALSE(lineWithout->isDirty());

    clean();
    ASSERT_EQ(control->put_LineType(2), S_OK);
    EXPECT_TRUE(lineWith->isDirty());
    EXPECT_FALSE(lineWithout->isDirty());

    clean();
    ASSERT_EQ(control->put_FixedLines(1), S_OK);  // every line
    EXPECT_TRUE(lineWith->isDirty());
    EXPECT_TRUE(lineWithout->isDirty());

    clean();
    ASSERT_EQ(control->put_EnvelopeColor(RGB(1, 2, 3)), S_OK);
    ASSERT_EQ(control->put_EnvelopeTickColor(RGB(4, 5, 6)), S_OK);
    EXPECT_TRUE(lineWith->isDirty());
    EXPECT_FALSE(lineWithout->isDirty());
    // A reference to the live state, so it shows the values after both colour writes.
    const auto& s = com::implementationOf<model::Selection>(second.get())->state();
    // A COLORREF for RGB(1, 2, 3) is 0x00030201. The selection holds the colour ready for drawing,
    // opaque and with red above green and blue.
    EXPECT_EQ(s.envelopeColor, 0xFF010203u);
    EXPECT_EQ(s.tickColor, 0xFF040506u);
}

TEST_F(ControlTest, OptionObjectPutsCheckTheInterfaceAndDetachTheOldObject)
{
    ComPtr<IAScrollBarOptions> original;
    ASSERT_EQ(control->get_HScroll(original.put()), S_OK);

    // Null, and an object without the interface, are refused; the current object stays.
    EXPECT_NE(control->put_HScroll(nullptr), S_OK);
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    // The cast passes an object of the wrong type, as an untyped COM caller could. QueryInterface
    // has the same place in every COM interface, so the setter can still ask the object what it
    // supports and must not rely on the declared type.
    EXPECT_EQ(control->put_HScroll(reinterpret_cast<IAScrollBarOptions*>(scale.get())), E_NOINTERFACE);
    ComPtr<IAScrollBarOptions> current;
    ASSERT_EQ(control->get_HScroll(current.put()), S_OK);
    EXPECT_EQ(current.get(), original.get());

    // An object from another control is taken without being attached to this one.
    auto other = nuv::test::createControl();
    ComPtr<IAScrollBarOptions> foreign;
    ASSERT_EQ(other->get_VScroll(foreign.put()), S_OK);
    // The foreign object is the other control's vertical bar. Both controls now hold it, but its
    // pointer back still leads to the one that made it.
    ASSERT_EQ(control->put_HScroll(foreign.get()), S_OK);
    ASSERT_EQ(control->get_HScroll(current.put()), S_OK);
    EXPECT_EQ(current.get(), foreign.get());
    auto* foreignImpl = com::implementationOf<model::ScrollBarOptions>(foreign.get());
    EXPECT_EQ(foreignImpl->control(), static_cast<model::ControlContext*>(&nuv::test::concrete(other)));
    // The replaced object no longer calls back into this control.
    EXPECT_EQ(com::implementationOf<model::ScrollBarOptions>(original.get())->control(), nullptr);
    // The write succeeds although there is no control left to tell about it.
    EXPECT_EQ(original->put_Width(30), S_OK);

    // When the other control goes, the object it made lives on detached here.
    other = nullptr;
    EXPECT_EQ(foreignImpl->control(), nullptr);
    LONG width = 0;
    EXPECT_EQ(current->get_Width(&width), S_OK);
}

TEST_F(ControlTest, GetHeightScaleFollowsTheScaleVisibility)
{
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(scale->put_Visible(VARIANT_FALSE), S_OK);
    // A hidden scale takes up no height. No site is attached, so the value follows the visibility
    // without a frame in between.
    EXPECT_EQ(read(&IATimeLines::GetHeightScale, control.get()), 0);
    ASSERT_EQ(scale->put_Visible(VARIANT_TRUE), S_OK);
    EXPECT_EQ(read(&IATimeLines::GetHeightScale, control.get()), 24);
}

TEST_F(ControlTest, AdditionalParamsUseExactKeysAndTheirValueRules)
{
    // Fills the type and the whole 64-bit member, which shares its storage with the smaller ones.
    // On a little-endian machine its low bytes are what lVal, iVal and boolVal read, so one helper
    // can build each of these types from raw bits.
    auto variant = [](VARTYPE vt, int64_t bits) {
        VARIANT v;
        VariantInit(&v);
        v.vt = vt;
        v.llVal = bits;
        return v;
    };
    struct Row {
        const char16_t* key;
        VARIANT value;
        bool ctrlKeyEnabled;
        LONG endMarkerPos;
    };
    // The state carries over from row to row and both values are checked each time, so an ignored
    // key shows up as the earlier value: after 500 is stored, the lower-case key with 900 leaves
    // 500.
    const Row rows[] = {
        {u"CtrlKeyEnabled", variant(VT_BOOL, 0), false, -1},
        {u"CtrlKeyEnabled", variant(VT_I4, 0x7FFFFFFF), true, -1},   // low 16 bits are -1
        {u"CtrlKeyEnabled", variant(VT_I4, 1), false, -1},
        {u"CtrlKeyEnabled", variant(VT_I2, -1), true, -1},
        {u"ctrlkeyenabled", variant(VT_BOOL, 0), true, -1},          // case matters: ignored
        {u"EndMarkerPos", variant(VT_I4, 500), true, 500},
        {u"endmarkerpos", variant(VT_I4, 900), true, 500},
        {u"EndMarkerPos", variant(VT_I4, 0), true, -1},
        {u"EndMarkerPos", variant(VT_I4, 1), true, 1},
        {u"EndMarkerPos", variant(VT_I4, -7), true, -1},
        {u"EndMarkerPos", variant(VT_R8, 0), true, -1},
        {u"Unknown", variant(VT_I4, 5), true, -1},
    };
    // CtrlKeyEnabled is true only when the low 16 bits equal VARIANT_TRUE, so a VT_I4 of 1 turns
    // it off. EndMarkerPos keeps values from 1 upwards, and 0 or less becomes -1.
    for (const Row& row : rows) {
        Bstr key(Utf8FromUtf16(row.key));
        ASSERT_EQ(control->SetAdditionalParam(key.get(), row.value), S_OK);
        EXPECT_EQ(timeLines->pointer().modifiers().ctrlKeyEnabled, row.ctrlKeyEnabled) << Utf8FromUtf16(row.key);
        EXPECT_EQ(timeLines->endMarkerPos(), row.endMarkerPos) << Utf8FromUtf16(row.key);
    }

    // A double is read as its value, not as the bits of its mantissa.
    VARIANT real;
    VariantInit(&real);
    real.vt = VT_R8;
    // The low 32 bits of 1234.0 are all zero, so reading them as an integer would give 0 and with
    // it an end marker of -1.
    real.dblVal = 1234.0;
    Bstr key("EndMarkerPos");
    ASSERT_EQ(control->SetAdditionalParam(key.get(), real), S_OK);
    EXPECT_EQ(timeLines->endMarkerPos(), 1234);

    // GetAdditionalParam leaves the variant as it was.
    VARIANT out = variant(VT_I4, 42);
    // The call reports success without writing anything, so a caller has to initialise the variant
    // itself.
    EXPECT_EQ(control->GetAdditionalParam(key.get(), &out), S_OK);
    EXPECT_EQ(out.vt, VT_I4);
    EXPECT_EQ(out.lVal, 42);
}

TEST_F(ControlTest, CaptionFontNeedsAWindowAndDescribesTheCurrentFont)
{
    // Without a window the getter returns S_OK but does not write its argument. The dummy makes
    // that visible; a caller that relies on S_OK alone needs its pointer set to null beforehand.
    IFontDisp* untouched = reinterpret_cast<IFontDisp*>(0x1);
    EXPECT_EQ(control->get_CaptionFont(&untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IFontDisp*>(0x1));

    activate(false);
    // Reads the font through IFont, which offers the details as typed getters. ASSERT leaves only
    // this lambda and not the test, so after a failure inside it the comparisons that follow run
    // on the old values.
    auto describe = [&](std::string* name, LONGLONG* size, SHORT* weight, BOOL* italic) {
        ComPtr<IFontDisp> font;
        ASSERT_EQ(control->get_CaptionFont(font.put()), S_OK);
        ASSERT_TRUE(font);
        auto asFont = font.as<IFont>();
        ASSERT_TRUE(asFont);
        BSTR face = nullptr;
        CY cy{};
        asFont->get_Name(&face);
        asFont->get_Size(&cy);
        asFont->get_Weight(weight);
        asFont->get_Italic(italic);
        *name = Utf8FromBstr(face);
        *size = cy.int64;
        SysFreeString(face);
    };
    std::string name;
    LONGLONG size = 0;
    SHORT weight = 0;
    BOOL italic = TRUE;
    describe(&name, &size, &weight, &italic);
    EXPECT_EQ(name, "Small Fonts");
    // A CY counts in ten-thousandths, so 70000 is 7 points.
    EXPECT_EQ(size, 70000);
    EXPECT_EQ(weight, 400);
    EXPECT_FALSE(italic);

    // Each read makes a new object.
    ComPtr<IFontDisp> a, b;
    ASSERT_EQ(control->get_CaptionFont(a.put()), S_OK);
    ASSERT_EQ(control->get_CaptionFont(b.put()), S_OK);
    // The first object is still held while the second is made, so the addresses can differ only if
    // there are two objects.
    EXPECT_NE(a.get(), b.get());

    // A host font: 12 points at 96 dpi is a 16-pixel height, read back as 12 points.
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"DejaVu Sans"), {}, 700, 0, TRUE, FALSE, FALSE};
    desc.cySize.int64 = 120000;
    ComPtr<IFontDisp> hostFont;
    ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, hostFont.putVoid()), S_OK);
    ASSERT_EQ(control->putref_CaptionFont(hostFont.get()), S_OK);
    EXPECT_EQ(control->putref_CaptionFont(nullptr), S_OK);  // ignored
    describe(&name, &size, &weight, &italic);
    EXPECT_EQ(name, "DejaVu Sans");
    // The pixel height converts back as 16 * 72 / 96 = 12 points, so nothing is lost to rounding
    // at this size.
    EXPECT_EQ(size, 120000);
    EXPECT_EQ(weight, 700);
    EXPECT_TRUE(italic);
}

TEST_F(ControlTest, MissingOutArgumentsAreRefusedWithEPointer)
{
    // Covers plain values, strings and objects. No site is attached, and get_CaptionFont would
    // return S_OK for a valid argument here, so its row also shows that the null check comes
    // before the check for a window.
    const std::function<HRESULT()> calls[] = {
        [&] { return control->get_LineHeight(nullptr); },
        [&] { return control->get_RecalcFramerate(nullptr); },
        [&] { return control->get_WorkingDir(nullptr); },
        [&] { return control->get_Caption(nullptr); },
        [&] { return control->get_HScroll(nullptr); },
        [&] { return control->get_Scale(nullptr); },
        [&] { return control->get_CaptionFont(nullptr); },
        [&] { return control->GetLengthHeader(nullptr); },
        [&] { return control->GetHeightScale(nullptr); },
        [&] { return control->GetMoveCursorPos(nullptr); },
        [&] { return control->get_Percent(nullptr); },
        [&] { return control->get_Superposition(nullptr); },
    };
    // The calls carry no names, so a failure prints the index of its row.
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(calls[i](), E_POINTER) << i;
}

TEST_F(ControlTest, StringPropertiesStoreCopies)
{
    BSTR text = SysAllocString(u"Project");
    ASSERT_EQ(control->put_Caption(text), S_OK);
    text[0] = u'X';  // the caller's buffer is not the stored value
    BSTR read = nullptr;
    ASSERT_EQ(control->get_Caption(&read), S_OK);
    EXPECT_EQ(Utf8FromBstr(read), "Project");
    // The getter allocates a new string that the caller has to free.
    EXPECT_NE(read, text);
    // Freed before the pointer is used for the next read, which would otherwise overwrite it and
    // lose the string.
    SysFreeString(read);
    SysFreeString(text);
    ASSERT_EQ(control->put_Caption(nullptr), S_OK);  // null is the empty string
    ASSERT_EQ(control->get_Caption(&read), S_OK);
    EXPECT_EQ(SysStringLen(read), 0u);
    SysFreeString(read);
}
