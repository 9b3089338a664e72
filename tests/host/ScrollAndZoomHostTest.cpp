// The scroll bars and zoom buttons driven the way a host drives them: its
// own window site, window messages, and posted work run on its own thread.
#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SiteBase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A window of 400 x 200 on the site base: posted work waits until the
// host's loop, woken through a condition variable, runs it.
class QueueingSite final : public nuv::SiteBase {
public:
    SIZE clientSize() const override { return {400, 200}; }
    RECT positionRect() const override { return {0, 0, 400, 200}; }
    bool isInPlaceActive() const override { return true; }
    POINT cursorPosition() const override { return {0, 0}; }
    void present(const nuv::FrameView&) override { ++presented; }
    void invalidate() override {}
    void setCapture(bool captured) override { capture = captured; }
    bool hasCapture() const override { return capture; }
    void setCursor(int id) override { cursor = id; }

    // Runs the work queued so far; with wait, first waits for a wake-up
    // (within a generous bound) when nothing is queued.  True when something ran.
    bool runPostedWork(bool wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait ? 5 : 0);
        for (;;) {
            if (SiteBase::runPostedWork() > 0)
                return true;
            std::unique_lock lock(m_wakeMutex);
            if (!m_woken.wait_until(lock, deadline, [this] { return m_wakes > 0; }))
                return false;
            m_wakes = 0;
        }
    }

    int presented = 0;
    bool capture = false;
    int cursor = 0;

private:
    void wakeUiThread() override
    {
        {
            std::lock_guard lock(m_wakeMutex);
            ++m_wakes;
        }
        m_woken.notify_one();
    }

    std::mutex m_wakeMutex;  // guards m_wakes
    std::condition_variable m_woken;
    int m_wakes = 0;
};

class ScrollAndZoomHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                   reinterpret_cast<void**>(&control)),
                  S_OK);
        ASSERT_EQ(control->QueryInterface(IID_INuvInPlaceControl, reinterpret_cast<void**>(&inPlace)), S_OK);
        inPlace->SetSite(&site);
        send(WM_SIZE, 0, MAKELPARAM(400, 200));
        send(WM_PAINT);
    }
    void TearDown() override
    {
        inPlace->SetSite(nullptr);
        inPlace->Release();
        control->Release();
    }
    void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        ASSERT_EQ(inPlace->OnWindowMessage(message, wParam, lParam, &result), S_OK);
    }
    std::pair<LONG, LONG> view()
    {
        LONG start = 0, end = 0;
        control->get_StartView(&start);
        control->get_EndView(&end);
        return {start, end};
    }

    QueueingSite site;
    IATimeLines* control = nullptr;
    INuvInPlaceControl* inPlace = nullptr;
};

TEST_F(ScrollAndZoomHostTest, TheZoomButtonsZoomAndTheBarScrollsAndRepeats)
{
    // The zoom-in button sits in the corner above the line headers.
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 12));
    EXPECT_EQ(view(), (std::pair<LONG, LONG>{0, 250000}));
    EXPECT_EQ(site.cursor, 220);
    EXPECT_TRUE(site.capture);
    send(WM_LBUTTONUP, 0, MAKELPARAM(10, 12));
    EXPECT_FALSE(site.capture);

    // The horizontal bar now shows; its right arrow is the last 16 pixels
    // of the bottom row inside the one-pixel frame.
    IAScrollBarOptions* hScroll = nullptr;
    ASSERT_EQ(control->get_HScroll(&hScroll), S_OK);
    hScroll->put_SmallChange(500);
    hScroll->Release();
    send(WM_PAINT);
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(390, 190));
    EXPECT_EQ(view(), (std::pair<LONG, LONG>{500, 250500}));
    ASSERT_TRUE(site.runPostedWork(true));  // the first repeat, after the delay
    EXPECT_EQ(view(), (std::pair<LONG, LONG>{1000, 251000}));
    send(WM_LBUTTONUP, 0, MAKELPARAM(390, 190));
    site.runPostedWork(false);  // a step queued before the release does nothing
    EXPECT_EQ(view(), (std::pair<LONG, LONG>{1000, 251000}));

    // The zoom-full button shows everything again.
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 12));
    send(WM_LBUTTONUP, 0, MAKELPARAM(55, 12));
    EXPECT_EQ(view(), (std::pair<LONG, LONG>{0, 1000000}));
}

}  // namespace
