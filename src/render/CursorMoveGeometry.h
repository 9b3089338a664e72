// Where the move cursor goes on the window.  It is mapped over the client
// width (less the vertical bar) rather than the lines' rectangle, visible
// strictly between HeaderLen + 4 and that width, and drawn from row 2 down
// to the top of the horizontal bar.
#pragma once

#include "geometry/ViewGeometry.h"
#include "platform/gfx/Geometry.h"

#include <optional>

namespace nuv::render {

struct MoveCursorGeometry {
    int clientWidth = 0;
    int clientHeight = 0;
    bool vScrollBar = false;
    int hScrollHeight = 0;
    LONG headerLen = 62;
    LONG bodyInset = 1;
    geometry::ViewRange view;

    int width() const { return clientWidth - (vScrollBar ? geometry::kVScrollWidth : 0); }
    LONG columnOf(LONG pos) const;
    // The visible column of pos, or none.
    std::optional<int> visibleColumn(LONG pos) const;
    int lineTop() const { return 2; }
    int lineBottom() const { return clientHeight - 1 - hScrollHeight; }
};

}  // namespace nuv::render
