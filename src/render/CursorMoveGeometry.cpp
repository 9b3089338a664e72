/*
 * Builds the time axis afresh for each lookup, so changed fields apply at the next call.
 */
#include "render/CursorMoveGeometry.h"

namespace nuv::render {

namespace g = geometry;

LONG MoveCursorGeometry::columnOf(LONG pos) const
{
    return g::posToX(g::TimeAxis{0, width(), headerLen, bodyInset}, view, pos, false);
}

std::optional<int> MoveCursorGeometry::visibleColumn(LONG pos) const
{
    const LONG x = columnOf(pos);
    // With headerLen 62 and width 400, columns 67 to 399 pass.
    if (int64_t(headerLen) + 4 < x && x < width())
        return int(x);
    return std::nullopt;
}

}  // namespace nuv::render
