// The lines collection: reading, creating, inserting, deleting, moving and
// selecting lines, moving and duplicating selections between lines, and the
// multi-selection with its alignment.
//
// The lines vector belongs to the UI thread, like every frame that walks it.
// Lines leave the list detached from the control before the list's reference
// goes, so a line the host still holds is an ordinary unattached line.
#include "automation/TimeLines.h"

#include "model/Line.h"
#include "model/UpdateGuard.h"
#include "model/PropertyHelpers.h"
#include "model/Selection.h"

#include <algorithm>
#include <new>
#include <utility>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

using model::writeOut;

namespace {

// Returns the line's automation interface with a new reference for the caller.
HRESULT handOut(model::Line* line, IATimeLine** out)
{
    *out = line;
    if (line)
        line->AddRef();
    return S_OK;
}

}  // namespace

model::Line* TimeLines::lineAt(LONG index) const { return m_lines.at(index); }

void TimeLines::renumber() { m_lines.renumber(); }

ComPtr<model::Line> TimeLines::createLine() { return m_lines.create(m_props.lineHeight); }

// ---- IATimeLines ----

HRESULT TimeLines::get_Item(LONG Index, IATimeLine** pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        return handOut(lineAt(Index), pVal);
    });
}

HRESULT TimeLines::get_Count(LONG* pVal)
{
    return onUiThread([&] { return writeOut(LONG(m_lines.lines().size()), pVal); });
}

HRESULT TimeLines::Add(IATimeLine** pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        ComPtr<model::Line> line = createLine();
        if (line)
            refresh();
        *pVal = line.detach();  // the creation's reference becomes the caller's
        return S_OK;
    });
}

HRESULT TimeLines::Insert(LONG Index, IATimeLine** Line)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
        if (!Line)
            return E_POINTER;
        if (Index < 0)
            Index = 0;
        ComPtr<model::Line> line = createLine();
        if (!line) {
            *Line = nullptr;
            return S_OK;
        }
        // Appended by createLine (unless the list could not grow): moved
        // into place; an Index at or past the old end leaves it last.
        m_lines.placeLast(line.get(), Index);
        refresh();
        renumber();
        *Line = line.detach();
        return S_OK;
    });
}

HRESULT TimeLines::Delete(LONG Index)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
        m_lines.remove(Index);
        recalcHeaderWidth();
        const LONG count = m_lines.count();
        if (m_lines.selectedIndex() >= count)
            put_SelectedIndex(count - 1);
        renumber();
        return S_OK;
    });
}

HRESULT TimeLines::DeleteAll()
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
        m_lines.removeAll();
        put_SelectedIndex(-1);  // fires SelectItem when it changes, and refreshes
        return S_OK;
    });
}

HRESULT TimeLines::get_SelectedIndex(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_lines.selectedIndex(), pVal); });
}

HRESULT TimeLines::put_SelectedIndex(LONG newVal)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
        newVal = m_lines.clampSelectable(newVal);
        // Before the change: the handler still reads the old value.
        if (newVal != m_lines.selectedIndex())
            m_events.fireSelectItem(newVal);
        // The handler may have removed lines; the stored index must still name one.
        newVal = m_lines.clampSelectable(newVal);
        if (model::Line* old = lineAt(m_lines.selectedIndex()))
            old->setDirty(true);
        if (model::Line* selected = lineAt(newVal))
            selected->setDirty(true);
        m_lines.storeSelectedIndex(newVal);
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::MoveLine(LONG OldIndex, LONG NewIndex)
{
    return onUiThread([&] {
        if (!m_lines.move(OldIndex, NewIndex))
            return S_OK;
        // SelectedIndex stays where it was: it is not carried along.
        renumber();
        refresh();
        return S_OK;
    });
}

ComPtr<model::Selection> TimeLines::moveSelection(LONG oldLine, LONG oldSelection, LONG newLine, LONG newSelection)
{
    // References held for the whole move: the lines' own notifications may reach the host.
    const ComPtr<model::Line> from(lineAt(oldLine));
    const ComPtr<model::Line> to(lineAt(newLine));
    if (!from || !to)
        return nullptr;
    // An index naming no selection would make InsertSelection create an
    // empty one in the new line; moving nothing does nothing instead.
    ComPtr<model::Selection> moving(from->selectionAt(oldSelection));
    if (!moving)
        return nullptr;

    // One frame at the end: none shows the selection in neither or both lines.
    const model::UpdateGuard update(this);
    // Leaving its line stops the selection's import; it stays in this control,
    // so the import starts again in the new line (else its source never opens).
    const bool importing = moving->importRunning();
    ComPtr<model::Selection> slot = from->takeSlot(oldSelection);  // the old line's reference
    from->DeleteSelection(oldSelection);                           // removes the emptied slot
    IASelection* handOver = moving.get();
    to->InsertSelection(newSelection, &handOver);  // the new line takes its own reference
    slot = nullptr;
    if (importing && moving->line() == to.get())
        moving->restartImport();
    return moving;
}

HRESULT TimeLines::MoveSelection(LONG OldLineIndex, LONG OldSelIndex, LONG NewLineIndex, LONG NewSelIndex)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
        moveSelection(OldLineIndex, OldSelIndex, NewLineIndex, NewSelIndex);
        return S_OK;
    });
}

HRESULT TimeLines::DuplicateSelection(LONG Index, IASelection** Sel, IATimeLine** Line, IASelection** pVal)
{
    return onUiThread([&] {
        if (!Sel || !Line || !pVal)
            return E_POINTER;
        if (!*Sel)
            return S_OK;  // nothing to copy; pVal stays as it was
        const ComPtr<IUnknown> alive = keepAlive();  // the copy's ItemChange handler may release the control
        // Held across the call: the source may belong to a line that the copy's events touch.
        const ComPtr<IASelection> source(*Sel);
        if (!*Line) {
            // A new last line for the copy, handed to the caller; it is drawn with the copy.
            *Line = createLine().detach();
            if (!*Line) {
                *pVal = nullptr;
                return S_OK;
            }
        }
        const ComPtr<IATimeLine> target(*Line);
        *pVal = nullptr;
        IASelection* sourceRef = source.get();
        target->DuplicateSelection(Index, &sourceRef, pVal);
        return S_OK;
    });
}

HRESULT TimeLines::MakeVisible(LONG Index)
{
    return onUiThread([&] {
        if (const ComPtr<model::Line> line{lineAt(Index)})
            line->MakeVisible();
        return S_OK;
    });
}

// ---- multi-selection ----

void TimeLines::clearGroup() { m_lines.clearGroup(); }

void TimeLines::addToGroup(model::Selection* selection) { LineCollection::addToGroup(selection); }

bool TimeLines::isGrouped(const model::Selection* selection) const { return LineCollection::isGrouped(selection); }

void TimeLines::setGroupAnchor(LONG lineIndex, LONG selectionIndex) { m_lines.setGroupAnchor(lineIndex, selectionIndex); }

model::Selection* TimeLines::groupAnchor() const { return m_lines.groupAnchor(); }

HRESULT TimeLines::AlignPosition(Align attr)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
        if (attr != aLeft && attr != aRight && attr != aCentre)
            return S_OK;
        const model::Selection* anchor = groupAnchor();
        if (!anchor)
            return S_OK;
        const int64_t a = anchor->state().startPos;
        const int64_t b = anchor->state().endPos;
        const int64_t centre = (a + b) / 2;  // the sum needs 33 bits

        // Collected first: each write goes through the selection's own property,
        // whose repaint and events may reach the host.
        std::vector<ComPtr<model::Selection>> group;
        const geometry::LineRange visible = visibleLineRange();
        for (size_t i = visible.first; i < visible.end && i < m_lines.lines().size(); ++i) {
            if (const model::Line* line = m_lines.lines()[i].get())
                for (const auto& selection : line->selections())
                    if (selection && selection->state().grouped)
                        group.push_back(selection);
        }

        for (const auto& selection : group) {
            const int64_t length = int64_t(selection->state().endPos) - selection->state().startPos;
            LONG value = 0;
            switch (attr) {
            case aLeft:
                // Open the way first so the start/end ordering never blocks the final pair of writes.
                selection->put_EndPos(m_view.maxPos());
                selection->put_StartPos(LONG(a));
                selection->get_StartPos(&value);
                selection->put_EndPos(geometry::saturate(value + length));
                break;
            case aRight:
                selection->put_StartPos(0);
                selection->put_EndPos(LONG(b));
                selection->get_EndPos(&value);
                selection->put_StartPos(geometry::saturate(value - length));
                break;
            case aCentre: {
                const int64_t half = length / 2;
                selection->put_StartPos(0);
                selection->put_EndPos(geometry::saturate(centre + half));
                if (centre + half <= m_view.maxPos())
                    selection->put_StartPos(geometry::saturate(centre - half));
                else
                    selection->put_StartPos(geometry::saturate(int64_t(m_view.maxPos()) - half - half));
                break;
            }
            }
        }
        return S_OK;
    });
}

}  // namespace nuv::automation
