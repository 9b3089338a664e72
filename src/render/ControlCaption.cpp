/*
 * Measures the caption, then draws it in a box exactly as tall as the text.
 */
#include "render/ControlCaption.h"

#include "render/Fonts.h"

namespace nuv::render {

void drawControlCaption(gfx::Canvas& canvas, const gfx::Rect& rect, std::u16string_view caption,
                        gfx::Argb textColour, gfx::Argb backColour)
{
    if (caption.empty())
        return;
    const gfx::FontDescription font = controlCaptionFont();
    const gfx::TextSize size = canvas.measureText(font, caption, gfx::TextAlign::centre);
    const int h = size.height;
    const gfx::Rect box{rect.left, (rect.top + rect.bottom - h) / 2, rect.right, (rect.top + rect.bottom + h) / 2};
    // Text wider than rect makes the difference negative, so x starts left of the box and the
    // overflow is split between both sides.
    const int x = rect.left + (rect.width() - size.width) / 2;
    canvas.drawText(font, caption, x, box.top, gfx::TextStyle{textColour, backColour, gfx::TextAlign::centre}, box);
}

}  // namespace nuv::render
