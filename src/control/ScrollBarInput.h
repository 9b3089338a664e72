// The mouse side of one of the control's scroll bars: which part is held,
// the press and latest mouse points, the bar's parts as last laid out, and
// the thumb as it was before a drag.  It steps the bar's position
// (ScrollBarModel); the frame then applies the position to the view or to
// the vertical offset.  UI thread only.
#pragma once

#include "control/ScrollBarModel.h"
#include "render/ScrollBarGeometry.h"

#include <nuv/TimeLinesInterfaces.h>

namespace nuv::control {

class ScrollBarInput {
public:
    explicit ScrollBarInput(bool vertical) : m_vertical(vertical) {}
    ScrollBarInput(const ScrollBarInput&) = delete;
    ScrollBarInput& operator=(const ScrollBarInput&) = delete;

    // The frame's step for a bar it shows: computes the parts from the bar's
    // rectangle and position.  While the thumb is dragged the thumb follows
    // the mouse's movement since the press (within the track) and the bar's
    // position becomes the one the dragged thumb stands for; otherwise the
    // thumb is stored as the one the track is split by.
    void layout(ScrollBarModel& bar, bool raisedBorder);

    // The press, when point lies in the bar: the part under it is held and
    // arrows step by SmallChange, the track by LargeChange (1 and 5 without
    // options).  False, and nothing changes, outside the bar.
    bool mouseDown(ScrollBarModel& bar, IAScrollBarOptions* options, POINT point);
    // Records the point.  True while the thumb is dragged (the caller
    // renders, which moves it) or when the point lies in the bar.
    bool mouseMove(const ScrollBarModel& bar, POINT point);
    // Lets go of whatever was held; true when something was.
    bool mouseUp();
    // One repeated step of the held arrow or track; a track steps only while
    // the mouse is still over the held part of it.  True when it stepped.
    bool repeatStep(ScrollBarModel& bar, IAScrollBarOptions* options);
    // Forgets the hold and the parts (the bar was destroyed).
    void reset();

    render::ScrollBarHold hold() const { return m_hold; }
    bool dragging() const { return m_hold == render::ScrollBarHold::thumb; }
    // Holds that repeat while the button stays down.
    bool repeats() const;

    const render::ScrollBarParts& parts() const { return m_parts; }
    // Where the thumb is drawn, and the thumb that splits the track.
    const gfx::Rect& thumbShown() const { return m_thumbShown; }
    const gfx::Rect& storedThumb() const { return m_storedThumb; }

private:
    const bool m_vertical;
    render::ScrollBarHold m_hold = render::ScrollBarHold::none;
    POINT m_press{};
    POINT m_mouse{};
    int64_t m_pressPosition = 0;  // of a pressed thumb
    render::ScrollBarParts m_parts;
    gfx::Rect m_thumbShown;
    gfx::Rect m_storedThumb;
};

}  // namespace nuv::control
