/*
 * Expands a text pattern into a small surface, once in each of two opposite colourings. Both come
 * from the same pattern, so their marks cover exactly the same pixels.
 */
#include "render/Glyphs.h"

#include <memory>

namespace nuv::render {
namespace {

// A three-pixel-thick check mark, centred in the box it is drawn into.
constexpr const char* kCheckMark[kCheckMarkSize] = {
    "...........",  //
    "...........",  //
    "...........",  //
    "...........",  //
    "........#..",  //
    ".......##..",  //
    "..#...###..",  //
    "..##.###...",  //
    "..#####....",  //
    "...###.....",  //
    "....#......",  //
};

std::unique_ptr<gfx::Surface> checkMark(uint32_t mark, uint32_t ground)
{
    auto surface = gfx::Surface::create(kCheckMarkSize, kCheckMarkSize);
    for (int y = 0; y < kCheckMarkSize; ++y)
        for (int x = 0; x < kCheckMarkSize; ++x)
            surface->row(y)[x] = kCheckMark[y][x] == '#' ? mark : ground;
    // The pixels were written directly through row(), so the surface is marked once after the last
    // of them.
    surface->markDirty();
    return surface;
}

}  // namespace

const gfx::Surface& checkMarkWhiteOnBlack()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // between frames.
    static const std::unique_ptr<gfx::Surface> glyph = checkMark(0xFFFFFFFFu, 0xFF000000u);
    return *glyph;
}

const gfx::Surface& checkMarkBlackOnWhite()
{
    static const std::unique_ptr<gfx::Surface> glyph = checkMark(0xFF000000u, 0xFFFFFFFFu);
    return *glyph;
}

}  // namespace nuv::render
