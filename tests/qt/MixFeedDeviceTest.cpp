// What the Qt demo's audio sink reads: the mix from the feed's ring, padded
// with silence while the feeder is behind, and then the end.
#include "MixFeedDevice.h"

#include "BatchSite.h"
#include "ClipPlacement.h"
#include "ImportWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace nuv::qt {
namespace {

TEST(MixFeedDevice, ReadsTheMixWholeFramesThenEnds)
{
    hosts::BatchSite site({400, 200});
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid()),
              S_OK);
    control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid());
    inPlace->SetSite(&site);
    {
        hosts::ImportWatch watch(*control);
        ASSERT_TRUE(demo::addClipOfFile(*control, NUV_TEST_MEDIA_DIR "/drums.flac", -1, 0));
        ASSERT_TRUE(watch.wait(site, std::chrono::seconds(60)));
    }
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> clip;
    control->get_Item(0, line.put());
    line->get_Selection(0, clip.put());
    LONG end = 0;
    clip->get_EndPos(&end);
    ASSERT_GT(end, 0);
    control->put_MaxPos(end);  // the mix ends with the clip

    ASSERT_EQ(control->BeginReading(2), S_OK);
    {
        demo::MixFeed feed(*control, 0, 2);
        MixFeedDevice device(feed, 2);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        std::vector<char> buffer(4099);  // not a whole number of frames
        qint64 total = 0;
        bool audible = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const qint64 got = device.read(buffer.data(), static_cast<qint64>(buffer.size()));
            ASSERT_GE(got, 0);
            if (got == 0)
                break;  // the end
            EXPECT_EQ(got % 4, 0);  // whole frames only
            const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
            for (qint64 i = 0; i < got / 2 && !audible; ++i)
                audible = std::abs(samples[i]) > 100;
            total += got;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the mix never ended";
        }
        EXPECT_TRUE(audible);
        // Everything the feed handed over was read, and at least the whole mix
        // (silence while the feeder was behind comes on top).
        EXPECT_EQ(feed.framesPulled(), static_cast<uint64_t>(end));
        EXPECT_GE(total, qint64(end) * 4);
        EXPECT_EQ(device.read(buffer.data(), static_cast<qint64>(buffer.size())), 0);
    }
    control->EndReading();
    inPlace->SetSite(nullptr);
}

}  // namespace
}  // namespace nuv::qt
