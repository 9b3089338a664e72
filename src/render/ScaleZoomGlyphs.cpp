/*
 * Computes the zoom glyphs and their mask pixel by pixel from distance and range tests. paint runs
 * such a test over every pixel of a new surface; zoomGlyph and zoomGlyphMask call it on first use
 * and keep the results in local statics. Glyphs and mask share the outer lens radius and the
 * handle test, so their outlines match.
 */
#include "render/ScaleZoomGlyphs.h"

#include <cmath>
#include <memory>

namespace nuv::render {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The lens is centred at (8, 8); the handle runs from its rim towards the
// lower right corner.
constexpr double kLensCentre = 8.0;
// The rim lies between the two radii: on row 8 it covers x = 2, 3 and 13, 14, at distances 5 and
// 6.
constexpr double kLensOuter = 6.6;
constexpr double kLensInner = 4.6;

double lensDistance(int x, int y) { return std::hypot(x - kLensCentre, y - kLensCentre); }

bool inHandle(int x, int y)
{
    // A band three pixels wide along the diagonal x = y, from the rim to 18.
    return x >= 12 && x <= 18 && y >= 12 && y <= 18 && std::abs(x - y) <= 1;
}

bool inShape(int x, int y) { return lensDistance(x, y) <= kLensOuter || inHandle(x, y); }

bool inMark(ZoomGlyph which, int x, int y)
{
    const bool across = y == 8 && x >= 5 && x <= 11;
    const bool down = x == 8 && y >= 5 && y <= 11;
    switch (which) {
    case ZoomGlyph::zoomIn: return across || down;
    case ZoomGlyph::zoomOut: return across;
    case ZoomGlyph::zoomFull:
        // The frame's corners, such as (5, 5), lie about 4.24 from the centre, so the mark stays
        // within kLensInner and does not overlap the rim.
        return (x >= 5 && x <= 11 && (y == 5 || y == 11)) || (y >= 5 && y <= 11 && (x == 5 || x == 11));
    }
    return false;
}

template <class Pixel>
std::unique_ptr<gfx::Surface> paint(Pixel pixelAt)
{
    auto surface = gfx::Surface::create(kZoomGlyphSize, kZoomGlyphSize);
    if (!surface)
        return surface;
    for (int y = 0; y < kZoomGlyphSize; ++y)
        for (int x = 0; x < kZoomGlyphSize; ++x)
            surface->row(y)[x] = pixelAt(x, y);
    surface->markDirty();
    return surface;
}

std::unique_ptr<gfx::Surface> makeGlyph(ZoomGlyph which)
{
    return paint([which](int x, int y) {
        const double distance = lensDistance(x, y);
        const bool rim = distance <= kLensOuter && distance > kLensInner;
        return rim || inHandle(x, y) || inMark(which, x, y) ? kBlack : kWhite;
    });
}

}  // namespace

const gfx::Surface& zoomGlyph(ZoomGlyph which)
{
    // The order must follow the values of ZoomGlyph, which index the array.
    static const std::unique_ptr<gfx::Surface> glyphs[3] = {makeGlyph(ZoomGlyph::zoomIn), makeGlyph(ZoomGlyph::zoomOut),
                                                            makeGlyph(ZoomGlyph::zoomFull)};
    return *glyphs[static_cast<int>(which)];
}

const gfx::Surface& zoomGlyphMask()
{
    static const std::unique_ptr<gfx::Surface> mask =
        paint([](int x, int y) { return inShape(x, y) ? kWhite : kBlack; });
    return *mask;
}

}  // namespace nuv::render
