/*
 * Turns a time position into a one-pixel column through the frame's xOf, and paints it only when
 * the resulting rectangle is not empty.
 */
#include "render/SnapGuide.h"

namespace nuv::render {

gfx::Rect snapGuideRect(const CursorFrame& frame, LONG position)
{
    const LONG x = frame.xOf(position);
    if (!frame.visible(x))
        return {};
    const int top = frame.area.top + frame.scaleHeight;
    const int bottom = frame.area.bottom - frame.hScrollHeight;
    // A small area can leave no rows between scale and bar.
    if (bottom <= top)
        return {};
    return {int(x), top, int(x) + 1, bottom};
}

void drawSnapGuide(gfx::Canvas& canvas, const CursorFrame& frame, LONG position, gfx::Argb colour)
{
    const gfx::Rect rect = snapGuideRect(frame, position);
    if (rect.right > rect.left)
        canvas.fillRect(rect, colour);
}

}  // namespace nuv::render
