// Sample detail: zoomed in to single frames the wave image shows the
// samples themselves, at the rows their values give, with dots from 4
// pixels a frame on; a few frames a column show their min and max.
#include "render/WaveDrawing.h"
#include "render/WaveImages.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

constexpr uint32_t kPen = 0xFF102030;
const std::vector<int16_t> kSamples = {0, 12000, -20000, 32767, -32768, 500, -500, 8000, -8000, 0};

render::WaveImageBuild detailBuild(int32_t width, int32_t height)
{
    render::WaveImageBuild build;
    build.width = width;
    build.first = 0;
    build.last = int64_t(kSamples.size());
    build.height = height;
    build.argb = kPen;
    build.channels = 1;
    build.sampleDetail = true;
    build.readSamples = [](int64_t first, int64_t frames) {
        return std::vector<int16_t>(kSamples.begin() + first, kSamples.begin() + first + frames);
    };
    return build;
}

TEST(SampleDetail, EachSampleAtItsRowFromOneToFivePixelsAFrame)
{
    constexpr int32_t kHeight = 61;
    const render::WaveLayout layout(kHeight, 1);
    const size_t frames = kSamples.size();
    for (int pixelsPerFrame : {1, 2, 4, 5}) {
        SCOPED_TRACE(pixelsPerFrame);
        const int32_t width = int32_t(frames) * pixelsPerFrame;
        render::WaveImage image;
        const gfx::Surface* surface = image.build(detailBuild(width, kHeight));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(image.lastMethod(), pixelsPerFrame == 1 ? render::WaveDrawingMethod::sampleExtremes
                                                          : render::WaveDrawingMethod::sampleLine);
        for (size_t i = 0; i < frames; ++i) {
            const int32_t x = pixelsPerFrame == 1 ? int32_t(i) : render::sampleColumn(i, frames, width);
            if (pixelsPerFrame == 1 && x > width - 3)
                continue;  // peak columns leave the last two pixels free
            const int32_t y = std::clamp(layout.y(0, kSamples[i]), 0, kHeight - 1);
            EXPECT_EQ(surface->pixel(x, y), kPen) << "sample " << i;
            if (pixelsPerFrame >= 4) {
                // A dot: the pixels around the sample are drawn too.
                for (const auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
                    if (y + dy >= 0 && y + dy < kHeight)
                        EXPECT_EQ(surface->pixel(x + dx, y + dy), kPen) << "dot of sample " << i;
            }
        }
    }
}

TEST(SampleDetail, FewFramesAColumnShowTheirExtremesAndTheModeIsInTheKey)
{
    // Two frames a column: column k spans samples 2k and 2k + 1.
    constexpr int32_t kHeight = 61;
    const render::WaveLayout layout(kHeight, 1);
    render::WaveImage image;
    const gfx::Surface* surface = image.build(detailBuild(5, kHeight));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(image.lastMethod(), render::WaveDrawingMethod::sampleExtremes);
    for (int32_t x = 0; x <= 5 - 3; ++x) {
        const int16_t a = kSamples[2 * x], b = kSamples[2 * x + 1];
        for (int16_t v : {std::min(a, b), std::max(a, b)})
            EXPECT_EQ(surface->pixel(x, std::clamp(layout.y(0, v), 0, kHeight - 1)), kPen) << x;
    }
    // The same request without detail is another image: here FullZoom's drawing from the samples.
    render::WaveImageBuild plain = detailBuild(5, kHeight);
    plain.sampleDetail = false;
    plain.fullZoom = 2;
    image.build(plain);
    EXPECT_EQ(image.lastMethod(), render::WaveDrawingMethod::alternatingExtremes);
    ASSERT_TRUE(image.key());
    EXPECT_FALSE(image.key()->sampleDetail);
    // Far more than eight frames a column: the usual drawing.
    render::WaveImage coarse;
    coarse.build(detailBuild(1, kHeight));
    EXPECT_NE(coarse.lastMethod(), render::WaveDrawingMethod::sampleExtremes);
    EXPECT_NE(coarse.lastMethod(), render::WaveDrawingMethod::sampleLine);
}

TEST(SampleDetail, UnreadableSamplesWithoutPeaksGiveNoImageAndTryAgain)
{
    render::WaveImageBuild build = detailBuild(40, 61);
    build.readSamples = [](int64_t, int64_t) { return std::vector<int16_t>{}; };
    render::WaveImage image;
    EXPECT_EQ(image.build(build), nullptr);
    EXPECT_FALSE(image.key());
    build = detailBuild(40, 61);
    EXPECT_NE(image.build(build), nullptr);
    EXPECT_EQ(image.lastMethod(), render::WaveDrawingMethod::sampleLine);
}

}  // namespace
}  // namespace nuv::test
