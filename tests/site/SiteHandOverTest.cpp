// Workers reach the UI thread through the hand-over; a site change waits
// until no worker is still inside the old site.
#include "events/SiteHandOver.h"
#include "support/HeadlessSite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace nuv::test {
namespace {

// A site whose posting blocks until the test lets it go.
class SlowPostingSite final : public HeadlessSite {
public:
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};

    void postToUiThread(std::function<void()> work) override
    {
        entered = true;
        while (!release)
            std::this_thread::yield();
        HeadlessSite::postToUiThread(std::move(work));
        returned = true;
    }
};

TEST(SiteHandOver, PostsThroughTheCurrentSiteOnly)
{
    events::SiteHandOver handOver;
    int ran = 0;
    EXPECT_FALSE(handOver.post([&] { ++ran; }));
    HeadlessSite site;
    handOver.setSite(&site);
    EXPECT_TRUE(handOver.post([&] { ++ran; }));
    handOver.setSite(nullptr);
    EXPECT_FALSE(handOver.post([&] { ++ran; }));
    EXPECT_EQ(site.pumpPostedWork(), 1u);
    EXPECT_EQ(ran, 1);
}

TEST(SiteHandOver, ASiteChangeWaitsForAPostInProgress)
{
    events::SiteHandOver handOver;
    SlowPostingSite site;
    handOver.setSite(&site);
    std::thread worker([&] { handOver.post([] {}); });
    while (!site.entered)
        std::this_thread::yield();

    std::atomic<bool> changed{false};
    std::thread ui([&] {
        handOver.setSite(nullptr);
        changed = true;
        EXPECT_TRUE(site.returned.load());  // the old site was left before setSite returned
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(changed.load());
    site.release = true;
    ui.join();
    worker.join();
    EXPECT_TRUE(changed.load());
}

// A site that cannot queue anything.
class ThrowingSite final : public HeadlessSite {
public:
    std::atomic<int> posts{0};
    void postToUiThread(std::function<void()>) override
    {
        ++posts;
        throw std::runtime_error("queue full");
    }
};

TEST(SiteHandOver, APostTheSiteRefusesFailsAndTheSiteCanStillChange)
{
    events::SiteHandOver handOver;
    ThrowingSite site;
    handOver.setSite(&site);
    EXPECT_FALSE(handOver.post([] {}));
    EXPECT_FALSE(handOver.post([] {}));
    EXPECT_EQ(site.posts.load(), 2);
    handOver.setSite(nullptr);  // returns: no post is counted as under way
}

}  // namespace
}  // namespace nuv::test
