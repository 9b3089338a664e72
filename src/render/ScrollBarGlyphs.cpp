/*
 * Builds the four arrow images from character pictures, where '#' becomes an opaque black pixel
 * and everything else white. arrowGlyph creates them all on its first call, keeps them in a static
 * array and hands out references.
 */
#include "render/ScrollBarGlyphs.h"

#include <memory>
#include <string_view>

namespace nuv::render {
namespace {

constexpr std::string_view kLeft[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
constexpr std::string_view kRight[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
constexpr std::string_view kUp[] = {"...#...", "..###..", ".#####.", "#######"};
constexpr std::string_view kDown[] = {"#######", ".#####.", "..###..", "...#..."};

template <size_t Rows>
std::unique_ptr<gfx::Surface> arrow(const std::string_view (&rows)[Rows])
{
    // The first row sets the width, so the rows of one picture must be equally long.
    const int width = static_cast<int>(rows[0].size());
    auto surface = gfx::Surface::create(width, int(Rows));
    if (!surface)
        return surface;
    for (size_t y = 0; y < Rows; ++y)
        for (int x = 0; x < width; ++x)
            surface->row(int(y))[x] = rows[y][x] == '#' ? 0xFF000000u : 0xFFFFFFFFu;
    surface->markDirty();
    return surface;
}

}  // namespace

const gfx::Surface& arrowGlyph(ArrowGlyph which)
{
    // This order must match ArrowGlyph, whose values index the array.
    static const std::unique_ptr<gfx::Surface> glyphs[4] = {arrow(kLeft), arrow(kRight), arrow(kUp), arrow(kDown)};
    return *glyphs[static_cast<int>(which)];
}

}  // namespace nuv::render
