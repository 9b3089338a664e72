// The wave image as a bitmap: its layout, the three drawing methods, and
// when the cached image is kept.
#include "render/WaveDrawing.h"
#include "render/WaveImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace nuv::test {
namespace {

using gfx::Surface;
using render::WaveDrawingMethod;
using render::WaveImageBuild;
using render::WaveLayout;

constexpr uint32_t kPen = 0xFF203040;

// Rows painted in column x.
std::set<int32_t> paintedRows(const Surface& image, int32_t x)
{
    std::set<int32_t> rows;
    for (int32_t y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != 0)
            rows.insert(y);
    return rows;
}

std::set<int32_t> span(int32_t a, int32_t b)
{
    std::set<int32_t> rows;
    for (int32_t y = std::min(a, b); y <= std::max(a, b); ++y)
        rows.insert(y);
    return rows;
}

TEST(WaveImage, LayoutCentresAndScalesEachChannel)
{
    // Height 40: h = 20, scale = 20 / 36863.
    const WaveLayout mono(40, 1);
    EXPECT_EQ(mono.y(0, 0), 21);
    EXPECT_EQ(mono.y(0, 32767), 3);    // trunc(21 - 17.78 + 0.5)
    EXPECT_EQ(mono.y(0, -32768), 39);  // trunc(21 + 17.78 + 0.5)
    // Two channels: q = 10, centres 9 and 31, half the scale.
    const WaveLayout stereo(40, 2);
    EXPECT_EQ(stereo.y(0, 0), 9);
    EXPECT_EQ(stereo.y(1, 0), 31);
    EXPECT_EQ(stereo.y(0, 32767), 0);   // trunc(9 - 8.89 + 0.5)
    EXPECT_EQ(stereo.y(1, -32768), 40);
    EXPECT_EQ(WaveLayout(40, 6).shownChannels(), 2);
}

TEST(WaveImage, PeakColumnsRunFromMaximumToMinimumAndStopTwoPixelsShort)
{
    const std::unique_ptr<Surface> imageSurface = Surface::create(6, 40);
    Surface& image = *imageSurface;
    // Per pixel one channel (min, max); pixel 2 is flat.
    const std::vector<int16_t> peaks = {-1000, 1000, -32768, 32767, 500, 500, 0, 8000, -3, -3, 0, 0};
    render::drawPeakColumns(image, peaks, 1, kPen);
    const WaveLayout layout(40, 1);
    EXPECT_EQ(paintedRows(image, 0), span(layout.y(0, 1000), layout.y(0, -1000)));
    EXPECT_EQ(paintedRows(image, 1), span(3, 39));
    // A flat pixel is a one-pixel step to the right: (2, y) and (3, y).
    EXPECT_EQ(paintedRows(image, 2), std::set<int32_t>{layout.y(0, 500)});
    EXPECT_EQ(paintedRows(image, 3), span(layout.y(0, 8000), layout.y(0, 0)));
    EXPECT_TRUE(paintedRows(image, 5).empty());  // width - 2 and width - 1 are not drawn
    EXPECT_EQ(image.pixel(0, layout.y(0, 0)), kPen);
    EXPECT_EQ(image.stride(), 6 * 4);
}

TEST(WaveImage, AlternatingExtremesKeepTheChannelsApart)
{
    // Stereo with a bucket of an odd number of values (3 frames over 2
    // pixels = 3 values each): channel 0 always high, channel 1 always low.
    // Pixel 1's bucket starts inside a frame; the channels must not swap.
    std::vector<int16_t> samples;
    for (int f = 0; f < 30; ++f) {
        samples.push_back(static_cast<int16_t>(20000 + f));
        samples.push_back(static_cast<int16_t>(-20000 - f));
    }
    const std::unique_ptr<Surface> imageSurface = Surface::create(20, 80);
    Surface& image = *imageSurface;
    render::drawAlternatingExtremes(image, samples, 2, kPen);
    const WaveLayout layout(80, 2);
    for (int32_t x = 0; x < 20; ++x)
        for (int32_t y : paintedRows(image, x))
            EXPECT_TRUE(y == layout.y(0, 20000) || y == layout.y(0, 20029) || y >= layout.y(1, -20000))
                << x << "," << y;
    // The zigzag joins pixel values from x = 1 to width - 3.
    EXPECT_FALSE(paintedRows(image, 0).empty());
    EXPECT_FALSE(paintedRows(image, 17).empty());
    EXPECT_TRUE(paintedRows(image, 19).empty());
}

TEST(WaveImage, ColumnMapJoinsTheSamplesAcrossTheWidth)
{
    // Three frames over ten pixels: frame 0 at column 0, the others where
    // the accumulated step of 0.3 passes 1: columns 3 and 6.
    const std::vector<int16_t> samples = {0, 30000, -30000};
    const std::unique_ptr<Surface> imageSurface = Surface::create(10, 40);
    Surface& image = *imageSurface;
    render::drawColumnMap(image, samples, 1, kPen);
    const WaveLayout layout(40, 1);
    EXPECT_EQ(image.pixel(0, layout.y(0, 0)), kPen);
    EXPECT_EQ(image.pixel(3, layout.y(0, 30000)), kPen);
    EXPECT_EQ(image.pixel(6, layout.y(0, -30000)), kPen);
    for (int32_t x = 0; x <= 6; ++x)
        EXPECT_FALSE(paintedRows(image, x).empty()) << x;
    EXPECT_TRUE(paintedRows(image, 7).empty());

    // When the walk assigns fewer columns than frames, the last frame goes to
    // the last column and no frame is left without one.
    const std::unique_ptr<Surface> narrowSurface = Surface::create(4, 40);
    Surface& narrow = *narrowSurface;
    render::drawColumnMap(narrow, std::vector<int16_t>{0, 1000, 2000, 3000, 30000}, 1, kPen);
    EXPECT_EQ(narrow.pixel(3, layout.y(0, 30000)), kPen);
}

class WaveCacheTest : public ::testing::Test {
protected:
    WaveCacheTest() : peaks(1, 48000, 48000)  // one second: 1000 peak frames
    {
        auto buffer = peaks.buffer();
        for (std::size_t p = 0; p < 1000; ++p) {
            buffer[2 * p] = static_cast<int16_t>(-static_cast<int>(p) * 30);
            buffer[2 * p + 1] = static_cast<int16_t>(p * 30);
        }
        peaks.setComputed(static_cast<int64_t>(peaks.totalValues()));
    }

    WaveImageBuild request(int32_t width, int64_t first, int64_t last)
    {
        WaveImageBuild r;
        r.width = width;
        r.first = first;
        r.last = last;
        r.height = 40;
        r.argb = 0x00112233;
        r.channels = 1;
        r.peaks = &peaks;
        r.readSamples = [this](int64_t from, int64_t frames) {
            ++rawReads;
            std::vector<int16_t> s(static_cast<std::size_t>(frames));
            for (int64_t i = 0; i < frames; ++i)
                s[i] = static_cast<int16_t>((from + i) % 2 ? 9000 : -9000);
            return s;
        };
        return r;
    }

    audio::PeakData peaks;
    render::WaveImage cache;
    int rawReads = 0;
};

TEST_F(WaveCacheTest, TheKeptImageServesTheSameRangeAndOnePixelOfWidth)
{
    const Surface* first = cache.build(request(200, 0, 47999));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.lastMethod(), WaveDrawingMethod::peakColumns);
    EXPECT_EQ(first->pixel(0, 21), 0xFF112233u);  // the pen is made opaque
    EXPECT_EQ(cache.key(), (render::WaveImageKey{0, 47999, 200, 40}));

    EXPECT_EQ(cache.build(request(201, 0, 47999)), first);
    EXPECT_EQ(cache.build(request(199, 0, 47999)), first);
    EXPECT_EQ(first->width(), 200);

    struct Change {
        const char* name;
        std::function<void(WaveImageBuild&)> apply;
    };
    const Change changes[] = {
        {"width by two", [](auto& r) { r.width = 202; }},
        {"first", [](auto& r) { r.first = 10; }},
        {"last", [](auto& r) { r.last = 47000; }},
        {"height", [](auto& r) { r.height = 41; }},
        {"wave dirty", [](auto& r) { r.waveDirty = true; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        cache.build(request(200, 0, 47999));  // back to the reference key
        WaveImageBuild r = request(200, 0, 47999);
        change.apply(r);
        const Surface* rebuilt = cache.build(r);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(rebuilt->width(), r.width);
        EXPECT_EQ(rebuilt->height(), r.height);
        EXPECT_EQ(cache.key(), (render::WaveImageKey{r.first, r.last, r.width, r.height}));
    }
}

TEST_F(WaveCacheTest, CoarsePeaksSwitchToSamplesAndOtherZoomsAlwaysUseThem)
{
    // 480 frames are 9 peak frames, too coarse for 100 pixels; with at least
    // a frame per pixel the samples are drawn as alternating extremes.
    ASSERT_NE(cache.build(request(100, 1000, 1480)), nullptr);
    EXPECT_EQ(cache.lastMethod(), WaveDrawingMethod::alternatingExtremes);
    EXPECT_EQ(rawReads, 1);
    // Fewer frames than pixels: straight segments between samples.
    ASSERT_NE(cache.build(request(100, 1000, 1050)), nullptr);
    EXPECT_EQ(cache.lastMethod(), WaveDrawingMethod::columnMap);
    // A FullZoom other than 0 and 1 never looks at the peaks.
    WaveImageBuild r = request(200, 0, 47999);
    r.fullZoom = -1;
    ASSERT_NE(cache.build(r), nullptr);
    EXPECT_EQ(cache.lastMethod(), WaveDrawingMethod::alternatingExtremes);
    EXPECT_EQ(rawReads, 3);
}

TEST_F(WaveCacheTest, NoImageWhenStoppingEmptyOrUnreadable)
{
    ASSERT_NE(cache.build(request(200, 0, 47999)), nullptr);
    const Surface* kept = cache.image();

    WaveImageBuild stopping = request(300, 0, 47999);
    stopping.stopping = true;
    EXPECT_EQ(cache.build(stopping), nullptr);
    EXPECT_EQ(cache.image(), kept);  // nothing was rebuilt

    // Without peaks yet (an import that has not created them), the kept
    // image stays in use.
    WaveImageBuild noPeaks = request(300, 0, 47999);
    noPeaks.peaks = nullptr;
    EXPECT_EQ(cache.build(noPeaks), kept);

    EXPECT_EQ(cache.build(request(0, 0, 47999)), nullptr);
    EXPECT_EQ(cache.build(request(200, 500, 500)), nullptr);
    WaveImageBuild unreadable = request(100, 1000, 1480);
    unreadable.readSamples = [](int64_t, int64_t) { return std::vector<int16_t>{}; };
    EXPECT_EQ(cache.build(unreadable), nullptr);
    EXPECT_EQ(cache.image(), nullptr);
}

TEST_F(WaveCacheTest, ImagesBelongToLiveSelectionsOnly)
{
    render::WaveImages images;
    const int slot = 0;  // the address two selections share, one after the other
    auto gone = std::make_shared<const char>('a');
    ASSERT_NE(images.build(&slot, gone, request(200, 0, 47999)), nullptr);
    ASSERT_NE(images.find(&slot, gone), nullptr);

    // A new selection at the address of one that is gone sees none of its
    // image, even where a live one would keep it (no peaks yet).
    gone.reset();
    const auto fresh = std::make_shared<const char>('b');
    EXPECT_EQ(images.find(&slot, fresh), nullptr);
    WaveImageBuild noPeaks = request(200, 0, 47999);
    noPeaks.peaks = nullptr;
    EXPECT_EQ(images.build(&slot, fresh, noPeaks), nullptr);

    // A frame drops the images of selections that went.
    const int other = 0;
    auto leaving = std::make_shared<const char>('c');
    ASSERT_NE(images.build(&other, leaving, request(100, 0, 47999)), nullptr);
    EXPECT_EQ(images.count(), 2u);
    leaving.reset();
    images.beginFrame();
    EXPECT_EQ(images.count(), 1u);
}

}  // namespace
}  // namespace nuv::test
