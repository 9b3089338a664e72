// Cursor and marker drawings are checked as the pixels they change: a frame
// is rendered before and after the change, so whatever lies beneath (the
// scale, the lines) does not enter the expectations.
#pragma once

#include "RenderFixture.h"

#include <set>
#include <utility>

namespace nuv::test {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

// The pixels of area that differ between two frames of the same size.
inline PixelSet changedPixels(const HeadlessSite::Frame& before, const HeadlessSite::Frame& after, const RECT& area)
{
    PixelSet changed;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            if (before.at(x, y) != after.at(x, y))
                changed.insert({x, y});
    return changed;
}

inline RECT boundsOf(const PixelSet& pixels)
{
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (auto [x, y] : pixels) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
    return box;
}

// The rows of column x in [top, bottom) that are in pixels.
inline std::vector<int> rowsOf(const PixelSet& pixels, int x, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        if (pixels.count({x, y}))
            rows.push_back(y);
    return rows;
}

// Rows top, top + 2n, ... below bottom, each n rows long: a DrawCursorLine dash pattern.
inline std::vector<int> dashRows(int top, int bottom, int n)
{
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        if (n == 0 || (y - top) % (2 * n) < n)
            rows.push_back(y);
    return rows;
}

// A control of 400 x 200 with the default lowered border (l = t = 1,
// r = 399, b = 199), a 24-pixel scale and no scroll bars: the time axis
// starts at x0 = 68 and a view of 0 ... 328000 puts position p at
// column 68 + p / 1000.
class CursorTest : public RenderTest {
protected:
    static constexpr int kT = 1;
    static constexpr int kX0 = 68;
    static constexpr int kScaleBottom = 25;  // t + S

    void SetUp() override
    {
        RenderTest::SetUp();
        control->get_Markers(markers.put());
        control->get_Scale(scale.put());
        ComPtr<IAScrollBarOptions> hScroll;
        control->get_HScroll(hScroll.put());
        hScroll->put_Visible(vtNo);  // the view shows part of the range; no bar
        show(400, 200);
        control->SetViewRange(0, 328000);
    }
    static LONG posAt(int x) { return LONG(x - kX0) * 1000; }

    ComPtr<IAMarkers> markers;
    ComPtr<IAScale> scale;
};

}  // namespace nuv::test
