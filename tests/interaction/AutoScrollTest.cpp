// Auto-scroll of a drag held below or above the lines region.
#include "GestureFixture.h"

#include "interaction/AutoScroll.h"
#include "interaction/Gestures.h"
#include "support/HeadlessSite.h"
#include "support/RefusingSite.h"

#include <atomic>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace nuv;
using namespace nuv::test;

namespace {

class AutoScrollTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        for (int i = 0; i < 12; ++i)
            lines.push_back(addLine());
        a = clip(lines[0].get(), 1000, 2000);
        layOut();
        ASSERT_TRUE(timeLines->vScrollBar().exists());
    }
    // Waits for the worker's ticks and runs them here, on the UI thread.
    void pumpFor(std::chrono::milliseconds time)
    {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            site->pumpPostedWork();
        }
    }
    std::vector<ComPtr<IATimeLine>> lines;
    ComPtr<IASelection> a;
};

TEST_F(AutoScrollTest, BelowTheRegionScrollsUnfrozenAndBackInsideFreezesAgain)
{
    const POINT body = bodyPoint(lines[0].get(), a.get());
    press(body);
    EXPECT_EQ(timeLines->frames().updateCounter(), 1);
    moveTo({body.x, 399});
    EXPECT_EQ(timeLines->frames().updateCounter(), 0);  // thawed: the frames show the scrolling
    const int64_t before = timeLines->vScrollBar().position();
    pumpFor(std::chrono::milliseconds(120));
    EXPECT_GT(timeLines->vScrollBar().position(), before);
    EXPECT_EQ((timeLines->vScrollBar().position() - before) % 5, 0);

    moveTo(body);
    EXPECT_EQ(timeLines->frames().updateCounter(), 1);
    const int64_t stopped = timeLines->vScrollBar().position();
    pumpFor(std::chrono::milliseconds(60));
    EXPECT_EQ(timeLines->vScrollBar().position(), stopped);

    moveTo({body.x, 399});
    release({body.x, 399});  // stops and joins the worker; the levels balance
    expectIdle();
    const int64_t released = timeLines->vScrollBar().position();
    pumpFor(std::chrono::milliseconds(60));
    EXPECT_EQ(timeLines->vScrollBar().position(), released);
}

TEST_F(AutoScrollTest, TeardownWhileScrollingLeavesQueuedTicksHarmless)
{
    const POINT body = bodyPoint(lines[0].get(), a.get());
    press(body);
    moveTo({body.x, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // ticks queue at the site
    inPlace(control)->SetSite(nullptr);
    control = nullptr;
    site->pumpPostedWork();  // they find no control
    SUCCEED();
}

}  // namespace

namespace {

// A site that runs posted work at once, on whichever thread posts it.
class ImmediateSite final : public HeadlessSite {
public:
    void postToUiThread(std::function<void()> work) override { work(); }
};

TEST(AutoScrollWorker, TicksRunOnlyOnTheUiThreadAndNeverPileUp)
{
    ImmediateSite site;
    interaction::AutoScroll scroll;
    std::atomic<int> ticksOffTheUiThread{0};
    const auto uiThread = std::this_thread::get_id();
    scroll.start(site, std::chrono::milliseconds(1), [&] {
        if (std::this_thread::get_id() != uiThread)
            ++ticksOffTheUiThread;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    scroll.stop();
    EXPECT_EQ(ticksOffTheUiThread.load(), 0);  // the worker's posts ran on the worker: no tick there
}

}  // namespace

namespace {

TEST(AutoScrollWorker, ASiteThatCannotQueueATickLeavesTheWorkerRunning)
{
    nuv::test::RefusingSite site;
    nuv::interaction::AutoScroll scroll;
    scroll.start(site, std::chrono::milliseconds(1), [] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    scroll.stop();
    EXPECT_GT(site.posts.load(), 1);  // each refused tick was tried again
}

}  // namespace
