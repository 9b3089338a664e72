// The worker behind the scroll-bar repeat, the auto-scroll and the progress
// ticker: it keeps time, posts one tick at a time, survives posts that fail
// and stops at once.
#include "events/PeriodicWorker.h"
#include "support/HeadlessSite.h"
#include "support/RefusingSite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace nuv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls until done() holds or a generous deadline passes.
template <class Condition>
bool eventually(Condition done)
{
    const auto until = Clock::now() + 5s;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(PeriodicWorker, OneTickWaitsAtATimeAndRunningItLetsTheNextOneCome)
{
    HeadlessSite site;
    events::PeriodicWorker worker;
    int ticks = 0;
    worker.start(events::PeriodicWorker::through(site), {2ms, 2ms}, [&] { ++ticks; });
    ASSERT_TRUE(eventually([&] { return site.pendingWork() == 1; }));
    std::this_thread::sleep_for(40ms);  // twenty periods: still one waiting
    EXPECT_EQ(site.pendingWork(), 1u);
    EXPECT_EQ(site.pumpPostedWork(), 1u);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(eventually([&] { return site.pendingWork() == 1; }));
    worker.stop();
    EXPECT_FALSE(worker.running());
    site.pumpPostedWork();  // a tick posted before the stop still runs
    EXPECT_EQ(ticks, 2);
}

TEST(PeriodicWorker, TheFirstTickComesNoSoonerThanTheFirstDelay)
{
    HeadlessSite site;
    events::PeriodicWorker worker;
    const auto started = Clock::now();
    worker.start(events::PeriodicWorker::through(site), {150ms, 1ms}, [] {});
    ASSERT_TRUE(eventually([&] { return site.pendingWork() == 1; }));
    EXPECT_GE(Clock::now() - started, 150ms);
}

TEST(PeriodicWorker, StoppingNeverWaitsOutTheDelay)
{
    HeadlessSite site;
    events::PeriodicWorker worker;
    worker.start(events::PeriodicWorker::through(site), {60s, 60s}, [] {});
    const auto stopping = Clock::now();
    worker.stop();
    EXPECT_LT(Clock::now() - stopping, 5s);
    EXPECT_EQ(site.pendingWork(), 0u);
}

// A post that cannot queue the tick loses that tick only: the worker tries
// again at the next due time, and stops cleanly.
TEST(PeriodicWorker, APostThatFailsOrThrowsLosesOneTickAndTheWorkerGoesOn)
{
    enum class Failure { Throws, ReturnsFalse };
    for (const Failure failure : {Failure::Throws, Failure::ReturnsFalse}) {
        std::atomic<int> attempts{0};
        events::PeriodicWorker worker;
        worker.start(
            [&](std::function<void()>) {
                ++attempts;
                if (failure == Failure::Throws)
                    throw std::runtime_error("queue full");
                return false;
            },
            {1ms, 1ms}, [] {});
        EXPECT_TRUE(eventually([&] { return attempts.load() >= 3; })) << static_cast<int>(failure);
        worker.stop();
        EXPECT_FALSE(worker.running());
    }
}

// Through the hand-over, a site that cannot queue anything: the ticks are
// tried and lost, and the site can still change afterwards.
TEST(PeriodicWorker, ASiteRefusingTheHandOverLeavesTheSiteFreeToChange)
{
    RefusingSite site;
    events::SiteHandOver handOver;
    handOver.setSite(&site);
    events::PeriodicWorker worker;
    worker.start(events::PeriodicWorker::through(handOver), {1ms, 1ms}, [] {});
    EXPECT_TRUE(eventually([&] { return site.posts.load() >= 3; }));
    handOver.setSite(nullptr);  // returns: no post is left counted in
    worker.stop();
}

TEST(PeriodicWorker, ATickForgottenAtALostSitePostsAgain)
{
    std::atomic<int> attempts{0};
    events::PeriodicWorker worker;
    // Takes the work and never runs it, as a site that went away.
    worker.start(
        [&](std::function<void()>) {
            ++attempts;
            return true;
        },
        {1ms, 1ms}, [] {});
    ASSERT_TRUE(eventually([&] { return attempts.load() == 1; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(attempts.load(), 1);  // still waiting for the first to run
    worker.forgetQueuedTick();
    EXPECT_TRUE(eventually([&] { return attempts.load() == 2; }));
}

TEST(PeriodicWorker, AMovedWorkerKeepsTheThreadAndStopsIt)
{
    HeadlessSite site;
    events::PeriodicWorker first;
    first.start(events::PeriodicWorker::through(site), {1ms, 1ms}, [] {});
    events::PeriodicWorker second = std::move(first);
    EXPECT_FALSE(first.running());
    EXPECT_TRUE(second.running());
    EXPECT_TRUE(eventually([&] { return site.pendingWork() == 1; }));
    second.stop();
    EXPECT_FALSE(second.running());
}

}  // namespace
}  // namespace nuv::test
