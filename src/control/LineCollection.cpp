#include "control/LineCollection.h"

#include "model/Line.h"
#include "model/Selection.h"

#include <algorithm>
#include <new>
#include <utility>

namespace nuv::control {

model::Line* LineCollection::at(LONG index) const
{
    if (index < 0 || size_t(index) >= m_lines.size())
        return nullptr;
    return m_lines[size_t(index)].get();
}

void LineCollection::renumber()
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (model::Line* line = m_lines[i].get()) {
            line->setIndex(LONG(i));
            line->renumber();
        }
    }
}

ComPtr<model::Line> LineCollection::create(LONG height)
{
    ComPtr<IATimeLine> created;
    if (FAILED(CoCreateInstance(CLSID_CATimeLine, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLine, created.putVoid())) ||
        !created) {
        renumber();
        return nullptr;
    }
    // Only this library's lines can live in the list.
    ComPtr<model::Line> line(nuv::com::implementationOf<model::Line>(created.get()));
    if (!line) {
        renumber();
        return nullptr;
    }
    try {
        m_lines.push_back(line);  // the list's reference
    } catch (const std::bad_alloc&) {
        return line;  // unattached: the list is unchanged
    }
    line->setIndex(LONG(m_lines.size() - 1));
    // Written just before the line is attached: the property stores the
    // height either way, and the caller's frame shows the new line instead
    // of a frame of its own.
    line->put_Height(height);
    line->attach(&m_owner);  // and its colour objects
    // Appending moves no other line: numbering the new one keeps the
    // invariant without walking every selection of the control.
    line->renumber();
    return line;
}

void LineCollection::placeLast(const model::Line* line, LONG index)
{
    if (index < 0)
        index = 0;
    if (!m_lines.empty() && m_lines.back().get() == line && size_t(index) < m_lines.size() - 1)
        std::rotate(m_lines.begin() + index, m_lines.end() - 1, m_lines.end());
}

bool LineCollection::remove(LONG index)
{
    if (index < 0 || size_t(index) >= m_lines.size())
        return false;
    ComPtr<model::Line> removed = std::move(m_lines[size_t(index)]);
    m_lines.erase(m_lines.begin() + index);
    for (size_t i = size_t(index); i < m_lines.size(); ++i)
        if (m_lines[i])
            m_lines[i]->setIndex(LONG(i));
    if (removed)
        removed->detach();
    return true;  // the list's reference goes here; a host may still hold the line
}

void LineCollection::removeAll()
{
    Lines removed;
    removed.swap(m_lines);
    for (const auto& line : removed)
        if (line)
            line->detach();
}

bool LineCollection::move(LONG oldIndex, LONG newIndex)
{
    const LONG count = this->count();
    if (count == 0)
        return false;
    const auto clampIndex = [count](LONG v) { return v < 0 ? 0 : (v >= count ? count - 1 : v); };
    oldIndex = clampIndex(oldIndex);
    newIndex = clampIndex(newIndex);
    if (oldIndex == newIndex)
        return false;
    ComPtr<model::Line> moving = std::move(m_lines[size_t(oldIndex)]);
    m_lines.erase(m_lines.begin() + oldIndex);
    m_lines.insert(m_lines.begin() + newIndex, std::move(moving));  // no growth: a slot was just freed
    return true;
}

void LineCollection::replaceFrom(LONG first, const Lines& lines, LONG height)
{
    const size_t kept = std::min(static_cast<size_t>(std::max(first, LONG{0})), m_lines.size());
    Lines next;
    next.reserve(kept + lines.size());  // the one allocation: nothing has changed when it fails
    next.assign(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(kept));
    next.insert(next.end(), lines.begin(), lines.end());
    // Frames are rendered on the UI thread, where this runs: no lock.
    m_lines.swap(next);
    for (size_t i = kept; i < m_lines.size(); ++i) {
        model::Line& line = *m_lines[i];
        line.setIndex(static_cast<LONG>(i));
        line.put_Height(height);
        line.attach(&m_owner);
        line.renumber();
    }
    // The selected line and the group anchor must name a line or none.
    const LONG count = this->count();
    if (m_selectedIndex >= count)
        m_selectedIndex = count - 1;
    if (m_groupAnchorLine >= count) {
        m_groupAnchorLine = -1;
        m_groupAnchorSelection = -1;
    }
    // Lines that left the list; a host that still holds one keeps a detached line.
    for (size_t i = kept; i < next.size(); ++i)
        if (next[i])
            next[i]->detach();
}

LONG LineCollection::clampSelectable(LONG index) const
{
    const LONG count = this->count();
    if (index >= count)
        index = count - 1;
    if (index < -1)
        index = -1;
    return index;
}

void LineCollection::clearGroup()
{
    for (const auto& line : m_lines) {
        if (!line)
            continue;
        for (const auto& selection : line->selections())
            if (selection)
                selection->state().grouped = false;
    }
    m_groupAnchorLine = -1;
    m_groupAnchorSelection = -1;
    m_groupAnchorObject = nullptr;
}

void LineCollection::addToGroup(model::Selection* selection)
{
    if (selection)
        selection->state().grouped = true;
}

bool LineCollection::isGrouped(const model::Selection* selection) { return selection && selection->state().grouped; }

void LineCollection::setGroupAnchor(LONG lineIndex, LONG selectionIndex)
{
    m_groupAnchorLine = lineIndex;
    m_groupAnchorSelection = selectionIndex;
    const model::Line* line = at(lineIndex);
    m_groupAnchorObject = ComPtr<model::Selection>(line ? line->selectionAt(selectionIndex) : nullptr);
}

model::Selection* LineCollection::groupAnchor() const
{
    // Null once the anchor has left these lines.
    model::Selection* anchor = m_groupAnchorObject.get();
    if (!anchor || anchor->control() != &m_owner)
        return nullptr;
    const model::Line* line = anchor->line();
    return line && at(line->index()) == line && line->selectionAt(anchor->index()) == anchor ? anchor : nullptr;
}

void LineCollection::markAllDirty() const
{
    for (const ComPtr<model::Line>& line : m_lines)
        if (line)
            line->setDirty(true);
}

void LineCollection::markDirtyWithSelections() const
{
    for (const ComPtr<model::Line>& line : m_lines)
        if (line && !line->selections().empty())
            line->setDirty(true);
}

void LineCollection::markDirty(size_t first, size_t end) const
{
    for (size_t i = first; i < end && i < m_lines.size(); ++i)
        if (m_lines[i])
            m_lines[i]->setDirty(true);
}

}  // namespace nuv::control
