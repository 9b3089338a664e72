// Audio selections: chamfered loop copies, the dense form with its count,
// the wave image seam (loop and visible-part images, column for column,
// corners cut), the import percentage and the envelope.
#include "SelectionFixture.h"

#include "render/Fonts.h"
#include "render/WaveBand.h"

namespace nuv::test {
namespace {

constexpr int kEdge = 3;  // t + 2 + inset: the outline's top edge
constexpr uint32_t kWave = 0xFF102030u;

class AudioSelectionTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        selection = addSelection(line.get(), 10000, 40000);
        selection->put_BoundaryColor(0x00FF00);
        boundary = colour(0x00FF00);
        back = colour(model::ItemColorsState().backColor);
    }
    ComPtr<IASelection> selection;
    gfx::Argb boundary = 0, back = 0;
};

TEST_F(AudioSelectionTest, LoopCopiesAreBlocksWhoseUpperCornersAreCut)
{
    makeAudio(selection.get(), 10000);  // three copies
    auto frame = paint();
    for (const LONG start : {10000, 20000, 30000}) {
        const int xa = frameX(start, true), xb = frameX(start + 10000, true);
        EXPECT_EQ(frame.at(xa, frameY(kEdge + 6)), boundary) << start;
        EXPECT_EQ(frame.at(xa + 3, frameY(kEdge + 3)), boundary);  // on the 45-degree cut
        EXPECT_EQ(frame.at(xa + 6, frameY(kEdge)), boundary);
        EXPECT_EQ(frame.at(xa + 1, frameY(kEdge)), back);  // cut away
        EXPECT_EQ(frame.at(xb - 6, frameY(kEdge)), boundary);
        EXPECT_EQ(frame.at(xb, frameY(kEdge + 6)), boundary);
        EXPECT_EQ(frame.at(xb - 1, frameY(kEdge)), back);
        EXPECT_EQ(frame.at(xa + 8, frameY(kEdge)), boundary);  // the top edge
    }

    // A chamfer of more than half a copy's width leaves square corners.
    const int width = frameX(20000) - frameX(10000);
    ASSERT_LT(width, 60);
    control->put_Chamfer(30);
    frame = paint();
    EXPECT_EQ(frame.at(frameX(20000, true) + 1, frameY(kEdge)), boundary);

    // A copy edge outside the view is not cut.
    control->put_Chamfer(6);
    control->SetViewRange(15000, 115000);
    frame = paint();
    EXPECT_EQ(frame.at(frameX(15000, true) + 1, frameY(kEdge)), boundary);
    EXPECT_EQ(frame.at(frameX(20000, true) + 1, frameY(kEdge)), back);
}

TEST_F(AudioSelectionTest, CopiesNarrowerThanThreePixelsBecomeOneBlockWithTheirCount)
{
    selection->put_Color(0xFFFFFF);
    selection->put_TextColor(0x000000);
    impl(selection.get()).state().waveTextColor = 0xFFFFFF;  // no percentage in the ink
    makeAudio(selection.get(), 10);  // 3000 copies of a fraction of a pixel
    const auto frame = paint();
    const int xa = frameX(10000, true), xb = frameX(40000, true);
    EXPECT_EQ(frame.at(xa, frameY(30)), boundary);
    EXPECT_EQ(frame.at(xb, frameY(30)), boundary);
    EXPECT_EQ(frame.at(xa + 10, frameY(kEdge)), boundary);  // a rectangle: no cut
    const gfx::TextSize size = gfx::TextEngine::instance().measure(render::defaultCaptionFont(), u"Total: 3000 copies");
    const RECT ink = inkBox(frame, RECT{xa + 1, frameY(kEdge + 1), xb, frameY(57)}, 0xFFFFFFFFu);
    EXPECT_NEAR((ink.left + ink.right) / 2, (xa + xb) / 2, 2);
    EXPECT_NEAR(ink.right - ink.left, size.width, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, frameY((2 + 57) / 2), 2);
}

TEST_F(AudioSelectionTest, OneLoopImageIsDrawnIntoEveryCopy)
{
    control->put_Chamfer(10);
    makeAudio(selection.get(), 10000);
    useStripedWaves(kWave, 2500);  // marks at source frames 0, 2500, 5000, 7500
    const auto frame = paint();
    ASSERT_FALSE(requests.empty());
    const render::WaveImageRequest& request = requests.back();
    const int w = frameX(20000) - frameX(10000);
    EXPECT_TRUE(request.loopImage);
    EXPECT_EQ(request.first, 0);
    EXPECT_EQ(request.last, 10000);
    EXPECT_EQ(request.width, w - 1);
    const render::WaveBand band = render::waveBand(0, 60, 1, 0);
    EXPECT_EQ(request.bandTop, band.top());
    EXPECT_EQ(request.bandBottom, band.bottom());
    for (const LONG start : {10000, 20000, 30000}) {
        const int xa = frameX(start, true);
        const int quarter = frameX(start + 2500) + 1;  // the image starts one pixel inside
        // The image is w - 1 pixels for w, so a mark may land one column early.
        const int y = frameY(band.top() + 10);
        EXPECT_TRUE(frame.at(quarter, y) == kWave || frame.at(quarter - 1, y) == kWave) << start;
        EXPECT_NE(frame.at(quarter + 3, y), kWave);
        EXPECT_NE(frame.at(quarter - 4, y), kWave);
        EXPECT_EQ(frame.at(xa + w / 2, frameY(band.top())), kWave);  // the image's top row
        // The upper-left corner follows the chamfer: i + j <= chamfer - q.
        const int q = band.margin;
        EXPECT_NE(frame.at(xa + 1, frameY(band.top())), kWave);
        EXPECT_EQ(frame.at(xa + 1 + (10 - q) + 1, frameY(band.top())), kWave);
    }
}

TEST_F(AudioSelectionTest, EveryColumnShowsTheAudioUnderIt)
{
    // A source longer than the view: a visible-part image, or the loop image
    // when the visible part crosses the loop boundary (here: a head of 5000
    // positions, which plays the source's last 5000 frames).
    struct Case {
        LONG startOffset, viewStart;
        bool loopImage;
        int64_t first;  // of a visible-part image
        std::vector<LONG> marks;  // positions whose source frame is a multiple of 20000
    };
    const Case cases[] = {
        {0, 0, false, 0, {30000, 50000, 70000}},
        {0, 25000, false, 15000, {30000, 50000, 70000, 110000}},
        {5000, 0, true, 0, {15000 + 20000, 15000 + 40000, 15000 + 60000}},
    };
    useStripedWaves(kWave, 20000);
    for (const Case& c : cases) {
        selection->SetPos(10000, 190000);
        makeAudio(selection.get(), 200000, c.startOffset);
        control->SetViewRange(c.viewStart, c.viewStart + 100000);
        requests.clear();
        const auto frame = paint();
        ASSERT_FALSE(requests.empty());
        const render::WaveImageRequest& request = requests.back();
        EXPECT_EQ(request.loopImage, c.loopImage) << c.startOffset << " " << c.viewStart;
        if (!c.loopImage) {
            EXPECT_EQ(request.first, c.first);
            EXPECT_EQ(request.last - request.first, std::min<LONG>(190000, c.viewStart + 100000) - std::max<LONG>(10000, c.viewStart));
        }
        const int row = frameY(render::waveBand(0, 60, 1, 0).top() + 10);
        for (const LONG pos : c.marks) {
            const int x = frameX(pos) + 1;
            EXPECT_TRUE(frame.at(x, row) == kWave || frame.at(x - 1, row) == kWave) << pos;
            EXPECT_NE(frame.at(x + 4, row), kWave) << pos;
            EXPECT_NE(frame.at(x - 4, row), kWave) << pos;
        }
    }
}

TEST_F(AudioSelectionTest, WithoutAnImageTheImportPercentageShows)
{
    selection->put_Color(0xFFFFFF);
    impl(selection.get()).state().convertPercent = 42;
    impl(selection.get()).state().waveTextColor = 0x000000;
    makeAudio(selection.get(), 0);
    const auto frame = paint();
    const gfx::TextSize size = gfx::TextEngine::instance().measure(render::progressFont(), u"42%");
    const int x = frameX(10000, true) + 4, y = frameY(-7 + 60 / 2);
    const RECT ink = inkBox(frame, RECT{frameX(10000, true) + 1, frameY(12), frameX(40000, true) - 1, frameY(50)},
                            0xFFFFFFFFu);
    EXPECT_NEAR(ink.left, x, 2);
    EXPECT_NEAR(ink.right, x + size.width, 3);
    EXPECT_GE(ink.top, y - 1);
    EXPECT_LE(ink.bottom, y + size.height + 1);
}

TEST_F(AudioSelectionTest, EnvelopeLineAndPointsOnTheSelectedLine)
{
    control->put_Envelope(VARIANT_TRUE);
    selection->SetPos(10000, 40000);  // the envelope follows the clip
    makeAudio(selection.get(), 0);
    impl(selection.get()).state().convertPercent = 0;
    const gfx::Argb line = colour(RGB(122, 219, 5)), tick = colour(RGB(253, 237, 81));
    // Envelope area: the clip band rows 2 ... 57 (H = 56) less its top eighth
    // and 11 rows: top 9, height 38; level 0 lies 19 rows down.
    const int row = frameY(9 + 19);
    const int xs = frameX(10000), xe = frameX(40000);
    auto frame = paint();
    for (const int x : {xs + 20, (xs + xe) / 2, xe - 20})
        EXPECT_EQ(frame.at(x, row), line) << x;
    EXPECT_NE(frame.at(xs + 20, row - 1), line);
    EXPECT_NE(frame.at(xs, row), tick);  // points only on the selected line
    // The drawing left the envelope's area where the clip is on screen, so
    // the mouse finds the first point under its dot.
    const RECT screen = lineImpl().lineRect();
    auto& envelope = impl(selection.get()).state().envelope;
    EXPECT_EQ(envelope.hitTest(xs - kOffsetX + screen.left, row - kOffsetY + screen.top), 0);

    control->put_SelectedIndex(0);
    frame = paint();
    EXPECT_EQ(frame.at(xs, row), tick);
    EXPECT_EQ(frame.at(xs + 1, row), tick);
    EXPECT_EQ(frame.at(xs, row + 1), tick);
    EXPECT_NE(frame.at(xs + 4, row), tick);

    // A raised point moves the line up by its share of the area's height.
    envelope.addPoint(25000.0f, 20.0f);
    envelope.setType(0);  // straight
    control->put_SelectedIndex(-1);
    frame = paint();
    EXPECT_EQ(frame.at(frameX(25000), frameY(9)), line);
    EXPECT_NE(frame.at(frameX(25000), row), line);
}

}  // namespace
}  // namespace nuv::test
