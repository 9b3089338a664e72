/*
 * Checks integer scaling, system colours, OLE colour translation and narrowing to LONG at their
 * rounding points and limits, mainly with tables of inputs and expected results. The system
 * colours are process-wide state: one test expects the default scheme, so the test that installs a
 * theme saves the two entries it changes and writes them back at its end.
 */
#include <nuv/ComInterfaces.h>

#include "platform/com/ColorArgb.h"
#include "platform/com/Saturation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <thread>

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsFailures)
{
    // Halves move away from zero: 5 * -1 / 2 is -2.5 and gives -3. A zero divisor or a result that
    // does not fit gives -1, which is also a valid result (-1 * 1 / 2), so the value alone does
    // not tell a caller that the call failed.
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {5, -1, 2, -3},
        {-5, -1, 2, 3},
        {5, 1, -2, -3},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {7, 0, 5, 0},
        {7, 5, 0, -1},
        {0, 0, 0, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},      // the product needs 62 bits
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, 2, 1, -1},                       // result above 32 bits
        {INT_MIN, 1, -1, -1},                      // 2^31 does not fit
        {INT_MIN, 1, 1, INT_MIN},
        {48000, 1000, 44100, 1088},                // 1088.43
        {-48000, 1000, 44100, -1088},
        {120000, 96, 720000, 16},                  // a 12 pt font at 96 dpi
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(SystemColors, DefaultSchemeAndTranslation)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(160, 160, 160));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // An index outside the table gives 0, the same value as black, so the result cannot signal the
    // error.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(SYSTEM_COLOR_COUNT), 0u);

    // The high byte picks the meaning. With 0x80 the rest is a system colour index, where 30 is
    // accepted and 31 is not; with 0x00, 0x01 or 0x02 the low 24 bits are returned, so 0x02AABBCC
    // gives 0xAABBCC. The other high bytes listed are refused.
    const struct {
        OLE_COLOR color;
        HRESULT hr;
        COLORREF expected;
    } cases[] = {
        {0x00123456, S_OK, 0x00123456},
        {0x80000000 | COLOR_BTNFACE, S_OK, RGB(240, 240, 240)},
        {0x80000000 | COLOR_GRAYTEXT, S_OK, RGB(109, 109, 109)},
        {0x80000000 | 30, S_OK, GetSysColor(30)},
        {0x80000000 | 31, E_INVALIDARG, 0},
        {0x8000FFFF, E_INVALIDARG, 0},
        {0x01000007, S_OK, 0x000007},
        {0x02AABBCC, S_OK, 0xAABBCC},
        {0x03000000, E_INVALIDARG, 0},
        {0xFF000000, E_INVALIDARG, 0},
        {0x7F000000, E_INVALIDARG, 0},
    };
    for (const auto& c : cases) {
        // A recognisable start value shows that a refused colour leaves the output untouched.
        COLORREF out = 0xDEADBEEF;
        EXPECT_EQ(OleTranslateColor(c.color, nullptr, &out), c.hr) << std::hex << c.color;
        EXPECT_EQ(out, c.hr == S_OK ? c.expected : 0xDEADBEEF) << std::hex << c.color;
        EXPECT_EQ(OleTranslateColor(c.color, nullptr, nullptr), c.hr);  // validation only
    }
}

TEST(SystemColors, HostThemeReplacesEntries)
{
    const COLORREF saved[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW)};
    const INT indices[] = {COLOR_BTNFACE, COLOR_WINDOW};
    const COLORREF dark[] = {RGB(40, 40, 40), 0xFF202020};  // the high byte is not a colour
    ASSERT_TRUE(SetSysColors(2, indices, dark));
    COLORREF out = 0;
    // A system colour is looked up at each translation, so it follows the new theme.
    ASSERT_EQ(OleTranslateColor(0x80000000 | COLOR_BTNFACE, nullptr, &out), S_OK);
    EXPECT_EQ(out, RGB(40, 40, 40));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x00202020u);

    // One bad index changes nothing.
    const INT mixed[] = {COLOR_BTNFACE, 99};
    const COLORREF colors[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    // The valid index comes first, so checking each index just before writing it would already
    // have changed COLOR_BTNFACE.
    EXPECT_FALSE(SetSysColors(2, mixed, colors));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(40, 40, 40));
    EXPECT_FALSE(SetSysColors(1, nullptr, colors));
    EXPECT_FALSE(SetSysColors(-1, indices, colors));

    // Readers on other threads see whole values while the host switches themes.
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            const COLORREF c[] = {(i & 1) ? RGB(10, 10, 10) : RGB(250, 250, 250), RGB(0, 0, 0)};
            SetSysColors(2, indices, c);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const COLORREF c = GetSysColor(COLOR_BTNFACE);
        // RGB(40, 40, 40) is still allowed because a read may come before the writer's first
        // change.
        ASSERT_TRUE(c == RGB(10, 10, 10) || c == RGB(250, 250, 250) || c == RGB(40, 40, 40)) << std::hex << c;
    }
    // Joined before the restore, or a late write could replace the saved colours.
    writer.join();
    ASSERT_TRUE(SetSysColors(2, indices, saved));
}

TEST(ColorArgb, ResolvesToOpaqueArgbAndUnknownColoursToBlack)
{
    // A COLORREF keeps red in its low byte, so this input is 0x00563412; the conversion swaps red
    // and blue and sets alpha to 0xFF.
    EXPECT_EQ(nuv::com::argbFromColorRef(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(nuv::com::argbFromOleColor(RGB(0xFE, 0x01, 0x80)), 0xFFFE0180u);
    EXPECT_EQ(nuv::com::argbFromOleColor(0x80000000u | COLOR_WINDOW), nuv::com::argbFromColorRef(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(nuv::com::argbFromOleColor(0x7F000000u), 0xFF000000u);  // not a colour
}

TEST(Saturation, NarrowsToLongAtTheEndsOfItsRange)
{
    using nuv::com::saturateToLong;
    // One step past either end must clamp; plain narrowing of INT_MAX + 1 would wrap to INT_MIN.
    const struct {
        int64_t value;
        LONG expected;
    } integers[] = {{0, 0}, {-7, -7}, {INT_MAX, INT_MAX}, {int64_t{INT_MAX} + 1, INT_MAX},
                    {int64_t{INT_MIN} - 1, INT_MIN}, {INT64_MIN, INT_MIN}, {INT64_MAX, INT_MAX}};
    for (const auto& c : integers)
        EXPECT_EQ(saturateToLong(c.value), c.expected) << c.value;
    // Fractions are cut towards zero. Values out of range and NaN must be caught before the cast,
    // which C++ leaves undefined for them; NaN becomes 0.
    const struct {
        double value;
        LONG expected;
    } reals[] = {{2.9, 2}, {-2.9, -2}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {2147483647.5, INT_MAX},
                 {-2147483648.5, INT_MIN}, {std::nan(""), 0}};
    for (const auto& c : reals)
        EXPECT_EQ(saturateToLong(c.value), c.expected) << c.value;
}
