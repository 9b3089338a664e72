#include "render/CursorOverlay.h"

#include "render/Primitives.h"

#include <algorithm>

namespace nuv::render {

namespace {

void restore(gfx::Canvas& work, const UpdateSnapshot& snapshot, const gfx::Rect& rect)
{
    if (!rect.empty())
        work.copyFrom(snapshot.saved(), rect, rect.left, rect.top);
}

gfx::Rect columnRect(const UpdateSnapshot& snapshot, int x)
{
    return gfx::Rect{x, 0, x + 1, snapshot.height()}.intersected({0, 0, snapshot.width(), snapshot.height()});
}

}  // namespace

void CursorOverlay::reset()
{
    m_cursorColumn.reset();
    m_feedbackArea = {};
}

std::vector<gfx::Rect> CursorOverlay::moveCursor(UpdateSnapshot& snapshot, std::optional<int> column,
                                                 const MoveCursorLine& line)
{
    std::vector<gfx::Rect> changed;
    if (column == m_cursorColumn && m_feedbackArea.empty())
        return changed;
    gfx::Surface* work = snapshot.work();
    if (!work)
        return changed;
    gfx::Canvas canvas(*work);
    if (!m_feedbackArea.empty()) {
        restore(canvas, snapshot, m_feedbackArea);
        changed.push_back(m_feedbackArea);
        m_feedbackArea = {};
    }
    if (column == m_cursorColumn)
        return changed;
    if (column) {
        drawCursorLine(canvas, *column, line.top, line.bottom, line.colour, line.style);
        const gfx::Rect drawn = gfx::Rect{*column, line.top, *column + 1, line.bottom}.intersected(work->bounds());
        if (!drawn.empty())
            changed.push_back(drawn);
    }
    if (m_cursorColumn) {
        const gfx::Rect old = columnRect(snapshot, *m_cursorColumn);
        restore(canvas, snapshot, old);
        if (!old.empty())
            changed.push_back(old);
    }
    m_cursorColumn = column;
    return changed;
}

std::optional<gfx::Rect> CursorOverlay::showFeedback(UpdateSnapshot& snapshot, const FeedbackPainter& draw)
{
    gfx::Surface* work = snapshot.work();
    if (!work)
        return std::nullopt;
    gfx::Canvas canvas(*work);
    gfx::Rect changed = m_feedbackArea;
    restore(canvas, snapshot, m_feedbackArea);
    if (m_cursorColumn) {
        const gfx::Rect old = columnRect(snapshot, *m_cursorColumn);
        restore(canvas, snapshot, old);
        changed = changed.united(old);
        m_cursorColumn.reset();
    }
    m_feedbackArea = draw ? draw(canvas).intersected(work->bounds()) : gfx::Rect{};
    if (m_feedbackArea.empty())
        m_feedbackArea = {};
    changed = changed.united(m_feedbackArea);
    work->flush();
    return changed;
}

std::optional<gfx::Rect> CursorOverlay::clear(UpdateSnapshot& snapshot)
{
    if (!m_cursorColumn && m_feedbackArea.empty())
        return std::nullopt;  // work is saved: nothing to restore, and no work to make
    return showFeedback(snapshot, nullptr);
}

}  // namespace nuv::render
