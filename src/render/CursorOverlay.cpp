#include "render/CursorOverlay.h"

#include "render/Primitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

// Copies rect of from into to, both of one size.
void copyArea(gfx::Surface& to, const gfx::Surface& from, const gfx::Rect& rect)
{
    const gfx::Rect area = rect.intersected(to.bounds());
    if (area.empty())
        return;
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(to.row(y) + area.left, from.row(y) + area.left, size_t(area.width()) * 4);
    to.markDirty();
}

// A feedback frame whose area is more than this share of the picture
// presents only what changed in it.
bool isLarge(const gfx::Rect& area, const gfx::Rect& bounds)
{
    const gfx::Rect part = area.intersected(bounds);
    return !part.empty() && int64_t(part.width()) * part.height() * 4 > int64_t(bounds.width()) * bounds.height();
}

// Tiles are wide and short: the feedback's bands are a few rows high.
constexpr int kTileW = 32;
constexpr int kTileH = 4;

// Whether rows top ... bottom of columns left ... left + width differ.
bool differs(const gfx::Surface& a, const gfx::Surface& b, int left, int width, int top, int bottom)
{
    uint32_t any = 0;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* p = a.row(y) + left;
        const uint32_t* q = b.row(y) + left;
        if (width == kTileW) {
            for (int x = 0; x < kTileW; ++x)
                any |= p[x] ^ q[x];
        } else {
            for (int x = 0; x < width; ++x)
                any |= p[x] ^ q[x];
        }
    }
    return any != 0;
}
// More changed areas than this are presented as their bounds.
constexpr size_t kMaxAreas = 8;

}  // namespace

void CursorOverlay::reset()
{
    m_cursorColumn.reset();
    m_underCursor.clear();
    m_feedback.clear();
    m_shownValid = false;
}

std::vector<gfx::Rect> CursorOverlay::changedAreas(const gfx::Surface& work, const std::vector<gfx::Rect>& oldFeedback)
{
    const gfx::Rect bounds = work.bounds();
    const int columns = (bounds.width() + kTileW - 1) / kTileW;
    const int rows = (bounds.height() + kTileH - 1) / kTileH;
    m_tiles.assign(size_t(columns) * size_t(rows), 0);
    auto mark = [&](const gfx::Rect& rect) {
        const gfx::Rect part = rect.intersected(bounds);
        if (part.empty())
            return;
        for (int ty = part.top / kTileH; ty <= (part.bottom - 1) / kTileH; ++ty)
            std::memset(&m_tiles[size_t(ty) * columns + part.left / kTileW], 1,
                        size_t((part.right - 1) / kTileW - part.left / kTileW + 1));
    };
    for (const gfx::Rect& rect : oldFeedback)
        mark(rect);
    for (const gfx::Rect& rect : m_feedback)
        mark(rect);

    // Compare the covered tiles; the changed ones go to shown.
    gfx::Surface& shown = *m_shown;
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx) {
            uint8_t& tile = m_tiles[size_t(ty) * columns + tx];
            if (!tile)
                continue;
            const gfx::Rect area = gfx::Rect{tx * kTileW, ty * kTileH, tx * kTileW + kTileW, ty * kTileH + kTileH}.intersected(bounds);
            const size_t bytes = size_t(area.width()) * 4;
            const bool changed = differs(work, shown, area.left, area.width(), area.top, area.bottom);
            tile = changed ? 2 : 0;
            if (changed)
                for (int y = area.top; y < area.bottom; ++y)
                    std::memcpy(shown.row(y) + area.left, work.row(y) + area.left, bytes);
        }
    shown.markDirty();

    // Each group of touching changed tiles is one area.
    std::vector<gfx::Rect> areas;
    gfx::Rect all;
    std::vector<int> stack;
    for (int start = 0; start < columns * rows; ++start) {
        if (m_tiles[size_t(start)] != 2)
            continue;
        gfx::Rect area;
        m_tiles[size_t(start)] = 3;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int index = stack.back();
            stack.pop_back();
            const int tx = index % columns, ty = index / columns;
            area = area.united(gfx::Rect{tx * kTileW, ty * kTileH, tx * kTileW + kTileW, ty * kTileH + kTileH});
            auto visit = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= columns || y >= rows)
                    return;
                uint8_t& tile = m_tiles[size_t(y) * columns + x];
                if (tile == 2) {
                    tile = 3;
                    stack.push_back(y * columns + x);
                }
            };
            visit(tx - 1, ty);
            visit(tx + 1, ty);
            visit(tx, ty - 1);
            visit(tx, ty + 1);
        }
        area = area.intersected(bounds);
        all = all.united(area);
        areas.push_back(area);
    }
    if (areas.size() > kMaxAreas)
        return {all};
    return areas;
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
    m_shownValid = false;  // the columns presented here are not kept in shown
    if (!m_feedback.empty()) {
        changed.push_back(restoreFeedback(*work, snapshot));
    }
    if (column == m_cursorColumn)
        return changed;
    const gfx::Rect old = restoreCursorColumn(*work);
    // The line's last dash may reach past its bottom: what it covers is kept.
    const gfx::Rect drawn =
        column ? gfx::Rect{*column, line.top, *column + 1, cursorLineEnd(line.top, line.bottom, line.style)}.intersected(
                     work->bounds())
               : gfx::Rect{};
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

std::vector<gfx::Rect> CursorOverlay::showFeedback(UpdateSnapshot& snapshot, const FeedbackPainter& draw)
{
    gfx::Surface* work = snapshot.work();
    if (!work)
        return {};
    const std::vector<gfx::Rect> oldFeedback = m_feedback;
    gfx::Rect changed = restoreFeedback(*work, snapshot);
    const gfx::Rect column = restoreCursorColumn(*work);
    changed = changed.united(column);
    if (draw) {
        gfx::Canvas canvas(*work);
        m_feedback = draw(canvas);
        for (const gfx::Rect& rect : m_feedback)
            changed = changed.united(rect);
    }
    work->flush();
    if (changed.empty())
        return {};
    const bool large = isLarge(changed, work->bounds());
    if (large && m_shownValid && column.empty())
        return changedAreas(*work, oldFeedback);
    // One rectangle.  A large one makes shown for the next large frame; after
    // a small one shown is stale (keeping it up would cost small frames, the
    // common case, a copy each).
    m_shownValid = false;
    if (large) {
        if (!m_shown || m_shown->width() != work->width() || m_shown->height() != work->height()) {
            m_shown.reset();
            m_shown = gfx::Surface::create(work->width(), work->height());
        }
        if (m_shown) {
            copyArea(*m_shown, *work, work->bounds());
            m_shownValid = true;
        }
    }
    return {changed};
}

std::vector<gfx::Rect> CursorOverlay::clear(UpdateSnapshot& snapshot)
{
    if (!m_cursorColumn && m_feedback.empty())
        return {};  // work is saved: nothing to restore, and no work to make
    return showFeedback(snapshot, nullptr);
}

}  // namespace nuv::render
