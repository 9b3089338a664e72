// The drawing layer: sizes refused, pixel-exact fills and copies, the glyph
// combinations, paths without anti-aliasing, brushes, and text whose
// measured box is where its pixels land.
#include "platform/gfx/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuv::gfx {
namespace {

// Colours are 0xAARRGGBB. All four are opaque, so a fill replaces what was there and pixels can be
// compared for equality.
constexpr Argb kWhite = 0xFFFFFFFFu;
constexpr Argb kBlack = 0xFF000000u;
constexpr Argb kRed = 0xFFFF0000u;
constexpr Argb kBlue = 0xFF0000FFu;

// The temporary Canvas is gone at the end of its statement, so the caller gets a surface that no
// canvas is still drawing on.
std::unique_ptr<Surface> filled(int width, int height, Argb colour)
{
    auto surface = Surface::create(width, height);
    Canvas(*surface).fillRect(surface->bounds(), colour);
    return surface;
}

// The bounding box of the pixels that differ from background.
Rect inkBox(const Surface& surface, Argb background)
{
    // Pending drawing has to reach the pixel memory before pixel() is read, so callers of inkBox
    // need no flush of their own.
    surface.flush();
    // Starts inside out so that the first differing pixel sets all four edges. Right and bottom
    // are exclusive: a single pixel at (3, 2) gives {3, 2, 4, 3}. If nothing differs, the result
    // stays {width, height, 0, 0}.
    Rect box{surface.width(), surface.height(), 0, 0};
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) != background)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box;
}

TEST(Surface, RefusesEmptyHugeAndOverBudgetSizes)
{
    EXPECT_EQ(Surface::create(0, 0), nullptr);
    EXPECT_EQ(Surface::create(-5, 10), nullptr);
    EXPECT_EQ(Surface::create(40000, 40000), nullptr);
    EXPECT_EQ(Surface::create(32767, 32767), nullptr);  // 4 GiB: over the byte budget
    auto one = Surface::create(1, 1);
    ASSERT_NE(one, nullptr);
    // A new surface starts as transparent black, not white, which is why the other tests fill
    // theirs first.
    EXPECT_EQ(one->pixel(0, 0), 0u);
}

TEST(Canvas, FillRectIsHalfOpenAndClipped)
{
    auto surface = filled(10, 8, kWhite);
    Canvas canvas(*surface);
    canvas.setClip({0, 0, 6, 8});
    canvas.fillRect({2, 3, 9, 5}, kRed);  // clipped at x = 6
    canvas.fillRect({-100, -100, 1, 1}, kBlue);
    surface->flush();
    // Union of both fills: the red one is cut to {2, 3, 6, 5} and the blue one keeps just pixel
    // (0, 0), which pulls the box to the origin.
    EXPECT_EQ(inkBox(*surface, kWhite), (Rect{0, 0, 6, 5}));
    EXPECT_EQ(surface->pixel(2, 3), kRed);
    EXPECT_EQ(surface->pixel(5, 4), kRed);
    EXPECT_EQ(surface->pixel(6, 4), kWhite);
    EXPECT_EQ(surface->pixel(2, 5), kWhite);
    EXPECT_EQ(surface->pixel(0, 0), kBlue);
}

TEST(Canvas, CopyAndCombineClipBothSides)
{
    auto source = filled(4, 4, 0xFF0F0F0Fu);
    Canvas(*source).fillRect({0, 0, 1, 1}, 0xFFF0F0F0u);
    auto target = filled(6, 6, 0xFF3C3C3Cu);
    Canvas canvas(*target);
    // Source pixel (1, 1) lands on target (0, 0), so the bright pixel at source (0, 0) is lost.
    // The copy covers target 0 to 2 in both directions, leaving (3, 3) as it was.
    canvas.combine(*source, {0, 0, 4, 4}, -1, -1, RasterOp::copy);  // the first row and column fall off
    target->flush();
    EXPECT_EQ(target->pixel(0, 0), 0xFF0F0F0Fu);
    EXPECT_EQ(target->pixel(2, 2), 0xFF0F0F0Fu);
    EXPECT_EQ(target->pixel(3, 3), 0xFF3C3C3Cu);

    canvas.fillRect(target->bounds(), 0xFF3C3C3Cu);
    // Source and target are both opaque, so the alpha byte stays FF under either operation and
    // only the colour channels show the combination.
    canvas.combine(*source, {0, 0, 2, 2}, 4, 4, RasterOp::bitOr);
    canvas.combine(*source, {0, 0, 2, 2}, 0, 0, RasterOp::bitAnd);
    target->flush();
    EXPECT_EQ(target->pixel(4, 4), 0xFFFCFCFCu);  // 3C | F0
    EXPECT_EQ(target->pixel(5, 5), 0xFF3F3F3Fu);  // 3C | 0F
    EXPECT_EQ(target->pixel(0, 0), 0xFF303030u);  // 3C & F0
    EXPECT_EQ(target->pixel(1, 0), 0xFF0C0C0Cu);  // 3C & 0F
}

TEST(Canvas, OnePixelPenWithoutAntialiasCoversTheNamedPixels)
{
    // The canvas lives in an inner block so that it is finished before the surface is read; the
    // tests below do the same.
    auto surface = filled(12, 12, kWhite);
    {
        Canvas canvas(*surface);
        const PointF line[] = {{3, 2}, {3, 9}};
        canvas.strokePolyline(line, Pen{SolidBrush{kBlack}, 1.0});
    }
    // Both end points are painted: rows 2 to 9 give an exclusive bottom of 10, and the pen covers
    // column 3 alone.
    EXPECT_EQ(inkBox(*surface, kWhite), (Rect{3, 2, 4, 10}));
    for (int y = 2; y <= 9; ++y)
        EXPECT_EQ(surface->pixel(3, y), kBlack) << y;
}

TEST(Canvas, PolygonFillWithoutAntialiasHasNoBlendedPixels)
{
    auto surface = filled(20, 20, kWhite);
    {
        Canvas canvas(*surface);
        const PointF triangle[] = {{2, 2}, {17, 2}, {2, 17}};
        canvas.fillPolygon(triangle, SolidBrush{kRed});
    }
    surface->flush();
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Argb p = surface->pixel(x, y);
            // An assert rather than an expect, so the first blended pixel ends the test instead of
            // reporting up to 400 failures.
            ASSERT_TRUE(p == kWhite || p == kRed) << x << "," << y;
            red += p == kRed;
        }
    EXPECT_EQ(surface->pixel(2, 2), kRed);
    EXPECT_EQ(surface->pixel(17, 17), kWhite);
    // Half of a 15 by 15 square is 112 in integer division. The tolerance of 15, about one pixel
    // per row, leaves room for how the slanted edge is rounded.
    EXPECT_NEAR(red, 15 * 15 / 2, 15);
}

TEST(Canvas, HatchBrushesAreAnchoredAtTheOrigin)
{
    // Red is neither hatch colour, so a pixel the brush failed to cover would show up in the
    // comparison.
    auto surface = filled(16, 16, kRed);
    {
        Canvas canvas(*surface);
        const PointF square[] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
        canvas.fillPolygon(square, HatchBrush{HatchStyle::percent50, kWhite, kBlack});
    }
    surface->flush();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(surface->pixel(x, y), ((x + y) % 2 == 0) ? kWhite : kBlack) << x << "," << y;
}

TEST(Canvas, VerticalGradientRunsFromTopToBottom)
{
    auto surface = filled(4, 100, kRed);
    {
        Canvas canvas(*surface);
        const PointF square[] = {{0, 0}, {4, 0}, {4, 100}, {0, 100}};
        canvas.fillPolygon(square, LinearGradientBrush{{0, 0}, {0, 100}, kBlack, kWhite});
    }
    surface->flush();
    // The gradient is grey, so the lowest byte, blue, stands for all channels. Sampled at pixel
    // centres over 100 rows, row 0 is about 1, row 50 about 129 and row 99 about 254.
    EXPECT_LT(surface->pixel(1, 0) & 0xFF, 8u);
    EXPECT_GT(surface->pixel(1, 99) & 0xFF, 247u);
    EXPECT_NEAR(int(surface->pixel(1, 50) & 0xFF), 128, 4);
}

TEST(Canvas, EllipseStaysInItsBounds)
{
    auto surface = filled(20, 20, kWhite);
    {
        Canvas canvas(*surface);
        canvas.setAntialias(true);
        canvas.fillEllipse({5, 6, 8, 8}, SolidBrush{kBlue});
    }
    // The ellipse is given as left, top, width and height: 5 + 8 and 6 + 8 give the exclusive
    // edges 13 and 14. Partly covered edge pixels count as ink too, so smoothing must not spill
    // past the box.
    EXPECT_EQ(inkBox(*surface, kWhite), (Rect{5, 6, 13, 14}));
    EXPECT_EQ(surface->pixel(9, 10), kBlue);
}

TEST(Canvas, ScaledImageFillsItsDestination)
{
    auto image = filled(2, 2, kBlue);
    auto surface = filled(20, 20, kWhite);
    {
        Canvas canvas(*surface);
        canvas.drawImage(*image, {0, 0, 2, 2}, {4, 5, 10, 6});
    }
    // The destination is also position and size, so 4 + 10 and 5 + 6 give the edges 14 and 11. An
    // image of one colour must stay that colour when enlarged, without fading at the border.
    EXPECT_EQ(inkBox(*surface, kWhite), (Rect{4, 5, 14, 11}));
    EXPECT_EQ(surface->pixel(9, 8), kBlue);
}

TEST(Text, FallbackFacesResolveToDejaVuSans)
{
    TextEngine& engine = TextEngine::instance();
    EXPECT_EQ(engine.resolveFace("Small Fonts"), "DejaVu Sans");
    EXPECT_EQ(engine.resolveFace("MS Sans Serif"), "DejaVu Sans");
    EXPECT_EQ(engine.resolveFace("Tahoma"), "DejaVu Sans");
    EXPECT_EQ(engine.resolveFace("DejaVu Sans Mono"), "DejaVu Sans Mono");
    // Same pixel height, same face: the same measurement.
    const TextSize viaAlias = engine.measure({"Tahoma", 12}, u"Timeline");
    const TextSize direct = engine.measure({"DejaVu Sans", 12}, u"Timeline");
    EXPECT_EQ(viaAlias, direct);
}

TEST(Text, DrawnInkLiesInTheMeasuredBoxAndFillsItsWidth)
{
    const FontDescription font{"Small Fonts", 11};
    auto surface = filled(200, 40, kWhite);
    TextSize size;
    {
        Canvas canvas(*surface);
        size = canvas.measureText(font, u"Hello, timeline");
        canvas.drawText(font, u"Hello, timeline", 20, 10, TextStyle{kBlack});
    }
    const Rect ink = inkBox(*surface, kWhite);
    EXPECT_GT(size.width, 40);
    EXPECT_GE(size.height, 11);
    EXPECT_GE(ink.left, 20);
    // Ink may start up to 2 pixels inside the box and end up to 3 before its right edge, which
    // allows for the blank space around the first and last glyph.
    EXPECT_LE(ink.left, 22);
    EXPECT_LE(ink.right, 20 + size.width);
    EXPECT_GE(ink.right, 20 + size.width - 3);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + size.height);
}

TEST(Text, OpaqueBackgroundFillsTheMeasuredBoxAndClipLimitsIt)
{
    const FontDescription font{"MS Sans Serif", 11};
    auto surface = filled(200, 40, kWhite);
    TextSize size;
    {
        Canvas canvas(*surface);
        size = canvas.measureText(font, u"Caption");
        canvas.drawText(font, u"Caption", 5, 4, TextStyle{kBlack, kRed});
    }
    // With a background colour each pixel of the measured box differs from white, so here the ink
    // box must equal the measurement exactly, not just lie within it.
    EXPECT_EQ(inkBox(*surface, kWhite), (Rect{5, 4, 5 + size.width, 4 + size.height}));

    auto clipped = filled(200, 40, kWhite);
    {
        Canvas canvas(*clipped);
        canvas.drawText(font, u"Caption", 5, 4, TextStyle{kBlack, kRed}, Rect{0, 0, 15, 40});
    }
    EXPECT_EQ(inkBox(*clipped, kWhite), (Rect{5, 4, 15, 4 + size.height}));
}

TEST(Text, LayoutsAreCachedAndHugeInputsAreBounded)
{
    TextEngine& engine = TextEngine::instance();
    const FontDescription font{"DejaVu Sans", 9};
    engine.measure(font, u"cached text");
    // The first measure has already put this layout in the cache. Drawing and measuring the same
    // text in the same font must then leave the counter unchanged.
    const size_t before = engine.layoutsCreated();
    auto surface = filled(100, 20, kWhite);
    Canvas canvas(*surface);
    canvas.drawText(font, u"cached text", 0, 0, TextStyle{kBlack});
    engine.measure(font, u"cached text");
    EXPECT_EQ(engine.layoutsCreated(), before);

    // The cache is bounded and forgets the least recently used layout first.
    for (size_t i = 0; i <= TextEngine::kCacheEntries; ++i)
        engine.measure(font, u"entry " + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(i / 26, u'.'));
    // The loop measured kCacheEntries + 1 distinct texts, one more than fit: i = 0 is "entry A",
    // 26 is "entry A." and 27 is "entry B.". From here on this local hides the helper function
    // filled().
    const size_t filled = engine.layoutsCreated();
    engine.measure(font, u"entry " + std::u16string(1, char16_t(u'A' + TextEngine::kCacheEntries % 26)) +
                             std::u16string(TextEngine::kCacheEntries / 26, u'.'));
    EXPECT_EQ(engine.layoutsCreated(), filled);  // the newest is still there
    engine.measure(font, u"entry A");
    EXPECT_EQ(engine.layoutsCreated(), filled + 1);  // the oldest was dropped

    // A megabyte of text and a 5000-point font: laid out, cut, not crashing.
    const std::u16string huge(1 << 20, u'W');
    // Text beyond kMaxTextUnits is ignored, so 1,048,576 letters must measure the same as just the
    // part that is kept.
    const TextSize cut = engine.measure(font, huge);
    EXPECT_EQ(cut, engine.measure(font, std::u16string(TextEngine::kMaxTextUnits, u'W')));
    // At 96 dpi, 5000 points are about 6667 pixels. The upper bound shows that the height is
    // capped, the lower one that the font is still large rather than replaced by a small default.
    const TextSize big = engine.measure({"DejaVu Sans", 6667}, u"Big");
    EXPECT_LE(big.height, FontDescription::kMaxPixelHeight * 2);
    EXPECT_GT(big.height, 500);
    const TextSize zero = engine.measure({"DejaVu Sans", 0}, u"x");
    EXPECT_GE(zero.height, 1);
    // Empty text has no width but keeps a line height, so callers can still lay out a blank line.
    EXPECT_EQ(engine.measure(font, u"").width, 0);
    EXPECT_GT(engine.measure(font, u"").height, 0);
}

}  // namespace
}  // namespace nuv::gfx
