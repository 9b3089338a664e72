/*
 * Checks a scroll bar settings object through its typed accessors, through its effect on an
 * attached control, and through IDispatch. Each test builds new objects, so stored values do not
 * carry over between tests. FakeControl counts refreshes, which lets the second test tell a write
 * that redraws from one that merely stores. The last test crosses the two routes: it writes by
 * dispatch id and reads the typed state, then reads an untouched default back by id.
 */
#include "DispatchCall.h"
#include "FakeControl.h"
#include "ModelClasses.h"

#include "model/ScrollBarOptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuv::test {
namespace {

using model::ScrollBarOptions;

ComPtr<ScrollBarOptions> newOptions() { return newObject<ScrollBarOptions, IAScrollBarOptions>(); }

TEST(ScrollBarOptions, DefaultsAndNullOutArguments)
{
    ComPtr<ScrollBarOptions> options = newOptions();
    ASSERT_TRUE(options);
    // The seeds differ from the defaults, 0 against 5 here and vtNo against vtAuto below, so a
    // getter that returned without writing would be noticed.
    LONG value = 0;
    options->get_LargeChange(&value);
    EXPECT_EQ(value, 5);
    options->get_SmallChange(&value);
    EXPECT_EQ(value, 1);
    options->get_Width(&value);
    EXPECT_EQ(value, 16);
    ScrollVisibleType visible = vtNo;
    options->get_Visible(&visible);
    EXPECT_EQ(visible, vtAuto);

    EXPECT_EQ(options->get_LargeChange(nullptr), E_POINTER);
    EXPECT_EQ(options->get_SmallChange(nullptr), E_POINTER);
    EXPECT_EQ(options->get_Width(nullptr), E_POINTER);
    EXPECT_EQ(options->get_Visible(nullptr), E_POINTER);
}

TEST(ScrollBarOptions, StepsAreOnlyStoredWhileWidthAndVisibleRedraw)
{
    struct Case {
        const char* member;
        HRESULT (ScrollBarOptions::*put)(LONG);
        HRESULT (ScrollBarOptions::*get)(LONG*);
        bool redraws;
    };
    const Case cases[] = {
        {"LargeChange", &ScrollBarOptions::put_LargeChange, &ScrollBarOptions::get_LargeChange, false},
        {"SmallChange", &ScrollBarOptions::put_SmallChange, &ScrollBarOptions::get_SmallChange, false},
        {"Width", &ScrollBarOptions::put_Width, &ScrollBarOptions::get_Width, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // A new control per row starts the count at zero, so the three writes below must give
        // exactly 3 refreshes for Width and 0 for the two step sizes.
        FakeControl control;
        ComPtr<ScrollBarOptions> options = newOptions();
        options->setControl(&control);
        for (LONG written : {-3, 0, 48000}) {  // stored as written, without checks
            ASSERT_EQ(((*options).*c.put)(written), S_OK);
            // 1 is not among the written values, so an output left untouched cannot pass for a
            // stored one.
            LONG read = 1;
            ASSERT_EQ(((*options).*c.get)(&read), S_OK);
            EXPECT_EQ(read, written);
        }
        EXPECT_EQ(control.refreshCount, c.redraws ? 3 : 0);
    }

    FakeControl control;
    ComPtr<ScrollBarOptions> options = newOptions();
    options->setControl(&control);
    ASSERT_EQ(options->put_Visible(vtNo), S_OK);
    ScrollVisibleType visible = vtAuto;
    options->get_Visible(&visible);
    EXPECT_EQ(visible, vtNo);
    EXPECT_EQ(control.refreshCount, 1);

    options->setControl(nullptr);  // detached: stores only
    // The width still changes from 16 to 30, while the count stays at the 1 left by put_Visible.
    ASSERT_EQ(options->put_Width(30), S_OK);
    EXPECT_EQ(options->state().width, 30);
    EXPECT_EQ(control.refreshCount, 1);
}

TEST(ScrollBarOptions, MembersAnswerThroughInvoke)
{
    ComPtr<ScrollBarOptions> options = newOptions();
    ComPtr<IDispatch> dispatch = options.as<IDispatch>();
    ASSERT_TRUE(dispatch);
    ASSERT_EQ(call(dispatch.get(), 1, DISPATCH_PROPERTYPUT, {i4(250)}, nullptr), S_OK);
    ASSERT_EQ(call(dispatch.get(), 4, DISPATCH_PROPERTYPUT, {i4(vtYes)}, nullptr), S_OK);
    EXPECT_EQ(options->state().largeChange, 250);
    EXPECT_EQ(options->state().visible, vtYes);

    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(call(dispatch.get(), 3, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 16);
    // An id without a member must fail with this code rather than return S_OK and an old result.
    EXPECT_EQ(call(dispatch.get(), 9, DISPATCH_PROPERTYGET, {}, &result), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
}  // namespace nuv::test
