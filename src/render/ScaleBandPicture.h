// The scale band's last rendering, kept between frames: a frame copies it
// while nothing the band shows has changed (its rectangle, the scale's
// look, the header, the view, the frame rate), so a warm frame spends no
// time laying out and drawing label texts.  The zoom buttons are not part
// of it.
#pragma once

#include "render/ScaleDrawer.h"

#include <memory>
#include <optional>
#include <vector>

namespace nuv::render {

class ScaleBandPicture {
public:
    // Draws the band of scaleRect onto canvas: a copy of the kept picture,
    // or a new rendering (kept for the next frame; drawn straight onto the
    // canvas when no picture can be had).
    void draw(gfx::Canvas& canvas, const gfx::Rect& scaleRect, const ScaleLook& look, const ScaleContext& context);
    // Forgets the picture.
    void clear();
    // Renderings so far: a test hook.
    size_t renders() const { return m_renders; }

private:
    // Everything the band's pixels depend on.
    struct Key {
        gfx::Rect scaleRect;
        ScaleLook look;
        BorderStyle headerBoxStyle = bsRaised;
        BoxEdges edges;
        LONG headerLen = 0;
        LONG bodyInset = 0;
        LONG minPos = 0, maxPos = 0, startView = 0, endView = 0;
        double frameRate = 0;
        bool roundSteps = false;
        std::vector<gfx::Rect> markerNumbers;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const gfx::Rect& scaleRect, const ScaleLook& look, const ScaleContext& context);

    std::optional<Key> m_key;
    std::unique_ptr<gfx::Surface> m_picture;
    size_t m_renders = 0;
};

}  // namespace nuv::render
