#include "render/CursorOverlay.h"

#include "render/Primitives.h"

#include <algorithm>
#include <cstdlib>

namespace nuv::render {

namespace {

// Copies rect of saved back into work.  Nothing else draws on work meanwhile:
// callers restore between their own drawing passes.
void restore(gfx::Surface& work, const UpdateSnapshot& snapshot, const gfx::Rect& rect)
{
    const gfx::Rect area = rect.intersected(work.bounds());
    if (area.empty())
        return;
    if (area.width() > 1) {
        gfx::Canvas(work).copyFrom(snapshot.saved(), area, area.left, area.top);
        return;
    }
    const gfx::Surface& saved = snapshot.saved();
    for (int y = area.top; y < area.bottom; ++y)
        work.row(y)[area.left] = saved.row(y)[area.left];
    work.markDirty();
}

}  // namespace

void CursorOverlay::reset()
{
    m_cursorColumn.reset();
    m_underCursor.clear();
    m_feedback.clear();
}

gfx::Rect CursorOverlay::restoreFeedback(gfx::Surface& work, const UpdateSnapshot& snapshot)
{
    gfx::Rect restored;
    for (const gfx::Rect& rect : m_feedback) {
        restore(work, snapshot, rect);
        restored = restored.united(rect);
    }
    m_feedback.clear();
    return restored;
}

gfx::Rect CursorOverlay::restoreCursorColumn(gfx::Surface& work)
{
    if (!m_cursorColumn)
        return {};
    const int x = *m_cursorColumn;
    const int rows = int(m_underCursor.size());
    for (int i = 0; i < rows; ++i)
        work.row(m_cursorTop + i)[x] = m_underCursor[size_t(i)];
    work.markDirty();
    m_cursorColumn.reset();
    return rows > 0 ? gfx::Rect{x, m_cursorTop, x + 1, m_cursorTop + rows} : gfx::Rect{};
}

std::vector<gfx::Rect> CursorOverlay::moveCursor(UpdateSnapshot& snapshot, std::optional<int> column,
                                                 const MoveCursorLine& line)
{
    std::vector<gfx::Rect> changed;
    if (column == m_cursorColumn && m_feedback.empty())
        return changed;
    gfx::Surface* work = snapshot.work();
    if (!work)
        return changed;
    // The window may have grown past the frozen picture (a larger one was refused).
    if (column && (*column < 0 || *column >= work->width()))
        column.reset();
    if (!m_feedback.empty()) {
        changed.push_back(restoreFeedback(*work, snapshot));
    }
    if (column == m_cursorColumn)
        return changed;
    const gfx::Rect old = restoreCursorColumn(*work);
    const gfx::Rect drawn =
        column ? gfx::Rect{*column, line.top, *column + 1, line.bottom}.intersected(work->bounds()) : gfx::Rect{};
    if (!drawn.empty()) {
        m_cursorColumn = column;
        m_cursorTop = drawn.top;
        m_underCursor.resize(size_t(std::max(drawn.height(), 0)));
        for (int y = drawn.top; y < drawn.bottom; ++y)
            m_underCursor[size_t(y - drawn.top)] = work->row(y)[*column];
        gfx::Canvas canvas(*work);
        drawCursorLine(canvas, *column, line.top, line.bottom, line.colour, line.style);
        // A cursor moving to the next column changes one two-column band.
        if (!old.empty() && std::abs(old.left - drawn.left) == 1 && old.top == drawn.top &&
            old.bottom == drawn.bottom) {
            changed.push_back(old.united(drawn));
            return changed;
        }
        changed.push_back(drawn);
    }
    if (!old.empty())
        changed.push_back(old);
    return changed;
}

std::optional<gfx::Rect> CursorOverlay::showFeedback(UpdateSnapshot& snapshot, const FeedbackPainter& draw)
{
    gfx::Surface* work = snapshot.work();
    if (!work)
        return std::nullopt;
    gfx::Rect changed = restoreFeedback(*work, snapshot);
    changed = changed.united(restoreCursorColumn(*work));
    if (draw) {
        gfx::Canvas canvas(*work);
        m_feedback = draw(canvas);
        for (const gfx::Rect& rect : m_feedback)
            changed = changed.united(rect);
    }
    work->flush();
    return changed;
}

std::optional<gfx::Rect> CursorOverlay::clear(UpdateSnapshot& snapshot)
{
    if (!m_cursorColumn && m_feedback.empty())
        return std::nullopt;  // work is saved: nothing to restore, and no work to make
    return showFeedback(snapshot, nullptr);
}

}  // namespace nuv::render
