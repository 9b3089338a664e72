/*
 * Tests a colour-set object, first by direct calls and then through IDispatch. One table pairs a
 * property name with its getter and setter, and the tests walk it instead of spelling out a check
 * for each property. A fake control counts redraw requests, which tells a plain store from a store
 * that also redraws.
 */
#include "DispatchCall.h"
#include "FakeControl.h"
#include "ModelClasses.h"

#include "model/ItemColors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuv::test {
namespace {

using model::ItemColors;
using Get = HRESULT (ItemColors::*)(OLE_COLOR*);
using Put = HRESULT (ItemColors::*)(OLE_COLOR);

ComPtr<ItemColors> newColors() { return newObject<ItemColors, IAItemColors>(); }

struct Member {
    const char* name;
    Get get;
    Put put;
};
// The row order is shared: expected[] and ids[] in the tests below are indexed in parallel with
// this table, so a row moved here has to move there too.
const Member kMembers[] = {
    {"BackColor", &ItemColors::get_BackColor, &ItemColors::put_BackColor},
    {"CaptionColor", &ItemColors::get_CaptionColor, &ItemColors::put_CaptionColor},
    {"CaptionBackColor", &ItemColors::get_CaptionBackColor, &ItemColors::put_CaptionBackColor},
    {"BorderColor", &ItemColors::get_BorderColor, &ItemColors::put_BorderColor},
    {"BoundaryCaptionColor", &ItemColors::get_BoundaryCaptionColor, &ItemColors::put_BoundaryCaptionColor},
};

TEST(ItemColors, DefaultsFollowTheButtonFaceAtCreation)
{
    ScopedButtonFace face(RGB(200, 230, 250));
    ComPtr<ItemColors> colors = newColors();
    ASSERT_TRUE(colors);
    // The back colour is the face plus 30 in each channel, clamped: 200 gives 230, while 260 and
    // 280 become 255. The other four carry the 0x80000000 flag of a system colour index and are
    // compared unresolved.
    const OLE_COLOR expected[] = {RGB(230, 255, 255), 0x80000012, 0x8000000F, 0x80000010, 0x80000012};
    for (size_t i = 0; i < std::size(kMembers); ++i) {
        OLE_COLOR read = 1;
        EXPECT_EQ(((*colors).*kMembers[i].get)(&read), S_OK);
        EXPECT_EQ(read, expected[i]) << kMembers[i].name;
        EXPECT_EQ(((*colors).*kMembers[i].get)(nullptr), E_POINTER) << kMembers[i].name;
    }

    // Computed when created: a later theme change leaves the stored value alone.
    ScopedButtonFace darker(RGB(0, 0, 0));
    OLE_COLOR read = 0;
    colors->get_BackColor(&read);
    EXPECT_EQ(read, RGB(230, 255, 255));
    // A set created under the black face gets 0 + 30 in each channel.
    EXPECT_EQ(newColors()->state().backColor, RGB(30, 30, 30));
}

TEST(ItemColors, WritesStoreUnchangedAndRedrawOnlyWithAControl)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        FakeControl control;
        ComPtr<ItemColors> colors = newColors();
        ASSERT_EQ(((*colors).*m.put)(0x00ABCDEF), S_OK);  // unattached: stored, nothing to redraw
        colors->setControl(&control);
        ASSERT_EQ(((*colors).*m.put)(0x80000008), S_OK);
        OLE_COLOR read = 0;
        ((*colors).*m.get)(&read);
        EXPECT_EQ(read, 0x80000008u);  // a system colour stays unresolved
        EXPECT_EQ(control.refreshCount, 1);
    }
}

TEST(ItemColors, MembersAnswerThroughInvokeByTheirIds)
{
    ComPtr<ItemColors> colors = newColors();
    ComPtr<IDispatch> dispatch = colors.as<IDispatch>();
    ASSERT_TRUE(dispatch);
    // Dispatch ids of the kMembers rows, in the same order. 4 is not among them and is probed at
    // the end.
    const DISPID ids[] = {1, 2, 3, 5, 7};
    for (size_t i = 0; i < std::size(ids); ++i) {
        // Colours often arrive as negative longs.
        ASSERT_EQ(call(dispatch.get(), ids[i], DISPATCH_PROPERTYPUT, {i4(static_cast<LONG>(0x80000000u + i))}, nullptr),
                  S_OK)
            << kMembers[i].name;
        OLE_COLOR read = 0;
        ((*colors).*kMembers[i].get)(&read);
        EXPECT_EQ(read, 0x80000000u + i) << kMembers[i].name;

        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(call(dispatch.get(), ids[i], DISPATCH_PROPERTYGET, {}, &result), S_OK);
        // Converting first keeps the check independent of the variant type the getter answers
        // with.
        VARIANT asLong;
        VariantInit(&asLong);
        ASSERT_EQ(VariantChangeType(&asLong, &result, 0, VT_UI4), S_OK);
        EXPECT_EQ(asLong.ulVal, 0x80000000u + i);
    }
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(call(dispatch.get(), 4, DISPATCH_PROPERTYGET, {}, &result), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
}  // namespace nuv::test
