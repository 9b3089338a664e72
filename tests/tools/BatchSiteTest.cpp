// The command-line host's window site: the frame copy that images are
// written from, and the UI-thread queue that workers post to.
#include "BatchSite.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using nuv::FrameView;
using nuv::hosts::BatchSite;

TEST(BatchSite, KeepsTheLastFrameRowByRowWithoutTheStridePadding)
{
    // 3 × 2 pixels in rows of 5: the two padding pixels per row must not be copied.
    const uint32_t pixels[] = {1, 2, 3, 0xDEAD, 0xDEAD, 4, 5, 6, 0xDEAD, 0xDEAD};
    BatchSite site({3, 2});
    EXPECT_EQ(site.lastFrame().width, 0);

    site.present(FrameView{pixels, 3, 2, 5 * 4});
    ASSERT_EQ(site.lastFrame().width, 3);
    ASSERT_EQ(site.lastFrame().height, 2);
    EXPECT_EQ(site.lastFrame().pixels, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(site.presentCount(), 1);
}

TEST(BatchSite, AMalformedFrameIsCountedAndLeavesNoPicture)
{
    const uint32_t pixels[4] = {7, 7, 7, 7};
    const FrameView malformed[] = {
        {nullptr, 2, 2, 8},  // no pixels
        {pixels, 2, 2, 4},   // rows shorter than the width
        {pixels, 0, 2, 8},   // no width
        {pixels, 2, -1, 8},  // negative height
    };
    BatchSite site({2, 2});
    for (const FrameView& frame : malformed) {
        site.present(FrameView{pixels, 2, 2, 8});
        site.present(frame);
        EXPECT_EQ(site.lastFrame().width, 0);
        EXPECT_TRUE(site.lastFrame().pixels.empty());
    }
    EXPECT_EQ(site.presentCount(), 8);
}

TEST(BatchSite, WorkPostedFromAWorkerRunsOnTheUiThreadWhenTheToolRunsIt)
{
    BatchSite site({10, 10});
    std::vector<int> order;
    bool ranOnUiThread = true;
    std::thread worker([&] {
        EXPECT_FALSE(site.isUiThread());
        site.postToUiThread([&] {
            ranOnUiThread = ranOnUiThread && site.isUiThread();
            order.push_back(1);
            site.postToUiThread([&] { order.push_back(3); });  // posted by posted work: same run
        });
        site.postToUiThread([&] { order.push_back(2); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs before the tool asks

    EXPECT_EQ(site.runPostedWork(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ranOnUiThread);
    EXPECT_EQ(site.runPostedWork(), 0u);
}

}  // namespace
