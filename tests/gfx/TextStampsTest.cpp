// Text stamps: the same pixels as a drawn layout, kept once per text.
#include "platform/gfx/TextStamps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace nuv::gfx {
namespace {

FontDescription font()
{
    FontDescription font;
    font.face = "Small Fonts";
    font.pixelHeight = 9;
    return font;
}

std::unique_ptr<Surface> white(int width, int height)
{
    auto surface = Surface::create(width, height);
    Canvas(*surface).fillRect(surface->bounds(), 0xFFFFFFFFu);
    return surface;
}

// Compares the four bytes separately and returns the worst one: 0xFF3060C0 against 0xFF3062C1
// gives 2, from the green channel.
int largestChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16, 24})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

TEST(TextStamps, DrawTheSamePixelsAsTheLayoutInAnyColour)
{
    // The second colour has three different channel values, so channels swapped or tinted wrongly
    // would show, which black alone cannot reveal.
    for (const Argb colour : {0xFF000000u, 0xFF3060C0u}) {
        auto drawn = white(120, 30), stamped = white(120, 30);
        {
            Canvas canvas(*drawn);
            canvas.drawText(font(), u"Clip 12 (gj)", 7, 5, TextStyle{colour, std::nullopt});
        }
        {
            Canvas canvas(*stamped);
            TextStamps::instance().draw(canvas, font(), u"Clip 12 (gj)", 7, 5, colour, stamped->bounds());
        }
        drawn->flush();
        stamped->flush();
        // Counts inked pixels, because two surfaces left blank would also pass the comparison.
        int inked = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                EXPECT_LE(largestChannelDifference(drawn->pixel(x, y), stamped->pixel(x, y)), 1) << x << "," << y;
                inked += stamped->pixel(x, y) != 0xFFFFFFFFu;
            }
        EXPECT_GT(inked, 20);
        EXPECT_EQ(TextStamps::instance().measure(font(), u"Clip 12 (gj)"),
                  TextEngine::instance().measure(font(), u"Clip 12 (gj)"));
    }
}

TEST(TextStamps, KeepToTheClipAndAreMadeOncePerText)
{
    auto surface = white(80, 20);
    Canvas canvas(*surface);
    TextStamps& stamps = TextStamps::instance();
    // The stamps are shared by the whole process and may already hold those of other tests, so
    // only the increase is compared.
    const size_t before = stamps.stampsCreated();
    for (int i = 0; i < 5; ++i)
        stamps.draw(canvas, font(), u"clipped label", 2, 2, 0xFF000000u, Rect{10, 0, 20, 20});
    EXPECT_EQ(stamps.stampsCreated(), before + 1);
    surface->flush();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            if (x < 10 || x >= 20)
                EXPECT_EQ(surface->pixel(x, y), 0xFFFFFFFFu) << x << "," << y;

    // Empty texts draw nothing; texts too large for a mask are drawn through
    // their layout.
    stamps.draw(canvas, font(), u"", 0, 0, 0xFF000000u, surface->bounds());
    const std::u16string huge(200000, u'W');
    // Starting at -100000 puts the visible part deep inside the text. No pixel is checked here;
    // the call just has to cope with the size.
    stamps.draw(canvas, font(), huge, -100000, 0, 0xFF000000u, surface->bounds());
    FontDescription big = font();
    big.pixelHeight = FontDescription::kMaxPixelHeight;
    auto wide = white(80, 20);
    Canvas wideCanvas(*wide);
    const std::u16string blocks(40, u'\u2588');  // full blocks of 1024 pixels
    // Makes sure the sample really is large: its box must exceed 4,194,304 pixels. The width is
    // widened first so that the product is computed in 64 bits.
    EXPECT_GT(int64_t(stamps.measure(big, blocks).width) * stamps.measure(big, blocks).height, int64_t(4) << 20);
    stamps.draw(wideCanvas, big, blocks, -100, -400, 0xFF000000u, wide->bounds());
    wide->flush();
    // With the text placed at (-100, -400), this pixel is point (140, 410) of the text box, inside
    // a full block, so it must be solid black.
    EXPECT_EQ(wide->pixel(40, 10), 0xFF000000u);
}

}  // namespace
}  // namespace nuv::gfx
