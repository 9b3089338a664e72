// What the window shows over a frozen picture: the snapshot's work surface,
// which equals saved except in the move cursor's column and in the area of
// the last drag feedback.  The overlay remembers both, so a move-cursor step
// restores one column and a feedback frame one area instead of copying the
// whole picture, and each reports the rectangles a host must upload.
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/UpdateSnapshot.h"

#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nuv::render {

struct MoveCursorLine {
    int top = 0;
    int bottom = 0;
    gfx::Argb colour = 0;
    CursorStyle style = csDot;
};

class CursorOverlay {
public:
    // A new frozen picture: work is saved again (or not made yet).
    void reset();

    // The column where the window shows the move cursor, if it does.
    std::optional<int> cursorColumn() const { return m_cursorColumn; }

    // Moves the move cursor to column (none: hides it): draws the new line
    // on work, then restores the old column.  Returns the changed rectangles
    // of work, none when the column is the one shown already.
    std::vector<gfx::Rect> moveCursor(UpdateSnapshot& snapshot, std::optional<int> column, const MoveCursorLine& line);

    // Clears the previous feedback and the move cursor from work, then lets
    // draw paint the new feedback (returning the rectangles it touched).
    // Returns the rectangles to upload, each presented on its own: the old
    // and the new feedback together as one rectangle, or, when that would be
    // a large part of the picture, only the areas whose pixels changed.
    // None when nothing changed or work's memory was refused.
    using FeedbackPainter = std::function<std::vector<gfx::Rect>(gfx::Canvas&)>;
    std::vector<gfx::Rect> showFeedback(UpdateSnapshot& snapshot, const FeedbackPainter& draw);

    // Restores whatever feedback and cursor work shows, as showFeedback with
    // nothing to draw; none when work shows neither.
    std::vector<gfx::Rect> clear(UpdateSnapshot& snapshot);

private:
    // Puts back the frozen picture under the feedback; returns its bounds.
    gfx::Rect restoreFeedback(gfx::Surface& work, const UpdateSnapshot& snapshot);
    // Puts back the pixels the move cursor's line covered.
    gfx::Rect restoreCursorColumn(gfx::Surface& work);

    std::optional<int> m_cursorColumn;
    // The rows the line covers and work's pixels there before it was drawn:
    // the frozen picture's, since work equals saved outside the cursor and
    // the feedback.  Restoring from here reads no cold column of saved.
    int m_cursorTop = 0;
    std::vector<uint32_t> m_underCursor;
    std::vector<gfx::Rect> m_feedback;  // the rectangles the feedback on work covers

    // Areas of work that differ from shown among the tiles the old and new
    // feedback cover; shown takes work's pixels there.
    std::vector<gfx::Rect> changedAreas(const gfx::Surface& work, const std::vector<gfx::Rect>& oldFeedback);
    // What the window shows while shownValid: work as last presented.  Made
    // at a large feedback frame, so that the next one presents only the
    // pixels that changed; a small frame or a move-cursor step leaves it stale
    // until the next large frame copies it afresh.
    std::unique_ptr<gfx::Surface> m_shown;
    bool m_shownValid = false;
    std::vector<uint8_t> m_tiles;  // per tile: 0 untouched, 1 covered by feedback, 2 changed, 3 visited
};

}  // namespace nuv::render
