// A 400 x 200 control (lowered border) with five lines of 60 pixels and a
// view of a quarter of the range: both scroll bars are shown.
//
//   horizontal bar (1, 183, 383, 199): arrows (1, 183, 17, 199) and
//     (367, 183, 383, 199), track 17 ... 367 (350), range 0 ... 750000,
//     page 0.25: thumb 87 long, (17, 183, 104, 199) at position 0
//   vertical bar (383, 1, 399, 183): arrows (383, 1, 399, 17) and
//     (383, 167, 399, 183), track 17 ... 167 (150), range 0 ... 142 (300
//     pixels of lines in 158), page 158 / 300: thumb trunc(150 * 0.5266...)
//     = 78 long (the product falls just under 79 in double arithmetic)
#pragma once

#include "render/RenderFixture.h"

#include <chrono>
#include <thread>

namespace nuv::test {

class ScrollBarTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        control->get_HScroll(hScroll.put());
        control->get_VScroll(vScroll.put());
        for (int i = 0; i < 5; ++i)
            addLine();
        show(400, 200);
        control->SetViewRange(0, 250000);
        paint();
    }
    void TearDown() override
    {
        hScroll = nullptr;
        vScroll = nullptr;
        RenderTest::TearDown();
    }

    void press(int x, int y) { send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void drag(int x, int y) { send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void release(int x, int y) { send(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void click(int x, int y)
    {
        press(x, y);
        release(x, y);
    }
    LONG startView()
    {
        LONG value = 0;
        control->get_StartView(&value);
        return value;
    }
    LONG endView()
    {
        LONG value = 0;
        control->get_EndView(&value);
        return value;
    }
    LONG verticalOffset() const { return timeLines->view().verticalScrollOffset(); }
    // Waits (up to a generous bound) until the site holds posted work.
    bool waitForPostedWork()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (site->pendingWork() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return site->pendingWork() > 0;
    }

    ComPtr<IAScrollBarOptions> hScroll;
    ComPtr<IAScrollBarOptions> vScroll;
};

}  // namespace nuv::test
