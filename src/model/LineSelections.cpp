// The line's list of selections: adding, inserting, deleting, moving, the
// slot hand-over the control uses to move a selection between lines, and the
// wholesale replacement a document read makes.
#include "model/Line.h"

#include "model/PropertyHelpers.h"

#include <algorithm>
#include <new>

namespace nuv::model {

// Edits the line's selection list while keeping each selection's owner and stored indices in step
// with its slot. Adding and inserting share attachSelection, which needs a control and first takes
// the selection out of the line that holds it. Removed selections are detached while a reference
// is still held, and edits that shift positions are followed by renumber. The add, insert, delete,
// clear and move rules finish with lineChangeNotification, while setSlot and replaceSelections
// neither mark the line dirty nor redraw.
Selection* Line::selectionAt(LONG index) const
{
    if (index < 0 || index >= static_cast<LONG>(m_selections.size()))
        return nullptr;
    return m_selections[static_cast<size_t>(index)].get();
}

ComPtr<Selection> Line::setSlot(LONG index, Selection* s)
{
    if (index < 0 || index >= static_cast<LONG>(m_selections.size()))
        return nullptr;
    if (s && s->line())
        return nullptr;  // a selection belongs to one line at a time
    ComPtr<Selection>& slot = m_selections[static_cast<size_t>(index)];
    // Moving the reference out keeps the previous occupant alive through detach and passes that
    // same reference to the caller.
    ComPtr<Selection> previous = std::move(slot);
    slot = ComPtr<Selection>(s);
    if (previous && previous.get() != s && previous->line() == this)
        previous->detach();
    if (s && m_control)
        s->attach(m_control, this, index, m_index, m_control->envelopeType());
    return previous;
}

void Line::renumber()
{
    for (size_t i = 0; i < m_selections.size(); ++i) {
        if (m_selections[i])
            m_selections[i]->setIndices(static_cast<LONG>(i), m_index);
    }
}

// The position must be valid, and callers renumber afterwards because later entries shift down by
// one. The local reference keeps the selection alive until detach has run, after it has left the
// list.
void Line::removeSlot(size_t position)
{
    ComPtr<Selection> removed = std::move(m_selections[position]);
    m_selections.erase(m_selections.begin() + static_cast<std::ptrdiff_t>(position));
    if (removed && removed->line() == this)
        removed->detach();
}

void Line::releaseFromOwner(Selection* selection)
{
    Line* owner = selection->line();
    if (!owner)
        return;
    const auto& list = owner->m_selections;
    const auto it = std::find_if(list.begin(), list.end(), [selection](const ComPtr<Selection>& s) { return s.get() == selection; });
    // The selection names this owner but is not in its list, so no slot or index needs changing.
    if (it == list.end()) {
        selection->detach();
        return;
    }
    owner->removeSlot(static_cast<size_t>(it - list.begin()));
    owner->renumber();
    owner->lineChangeNotification();
}

HRESULT Line::obtainSelection(IASelection** pVal, ComPtr<Selection>& out)
{
    if (!pVal)
        return E_POINTER;
    if (!*pVal) {
        // A created selection is written to the caller's pointer, so the caller gets that
        // reference while out holds one of its own.
        const HRESULT hr = CoCreateInstance(CLSID_CASelection, nullptr, CLSCTX_INPROC_SERVER, IID_IASelection,
                                            reinterpret_cast<void**>(pVal));
        if (FAILED(hr))
            return hr;
        if (!*pVal)
            return E_UNEXPECTED;
    }
    // Only this library's selections can live on a line.
    out = ComPtr<Selection>(nuv::com::implementationOf<Selection>(*pVal));
    return out ? S_OK : E_INVALIDARG;
}

bool Line::attachSelection(const ComPtr<Selection>& selection)
{
    if (!m_control)
        return false;
    // A selection held by a line (this one included) leaves it first.
    releaseFromOwner(selection.get());
    try {
        m_selections.push_back(selection);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Computed after the release, which may have shortened this same list: re-adding the first of
    // three selections leaves two, and the append gives it index 2.
    const LONG index = static_cast<LONG>(m_selections.size()) - 1;
    selection->attach(m_control, this, index, m_index, m_control->envelopeType());
    m_state.activedSelection = index;
    return true;
}

// ---- list rules (the automation members run them on the UI thread) ----

void Line::addSelection(const ComPtr<Selection>& selection)
{
    const ComPtr<IATimeLine> keepAlive(this);  // the redraws below may call the host
    if (!attachSelection(selection))
        return;
    selection->setEnvelopeColors(m_control->envelopeColor(), m_control->envelopeTickColor());
    lineChangeNotification();
}

void Line::insertSelection(LONG index, const ComPtr<Selection>& selection)
{
    const ComPtr<IATimeLine> keepAlive(this);
    if (!attachSelection(selection))
        return;
    // A negative index keeps the appended place, whose index attach has already stored, so no
    // renumbering is needed.
    if (index < 0) {
        lineChangeNotification();
        return;
    }
    // The new selection was appended; bring it forward to index.
    if (static_cast<size_t>(index) < m_selections.size())
        std::rotate(m_selections.begin() + index, m_selections.end() - 1, m_selections.end());
    // Inserting D at 1 into A B C appends it, then rotates to A D B C; D, B and C now need indices
    // 1, 2 and 3.
    renumber();
    lineChangeNotification();
}

void Line::deleteSelection(LONG index)
{
    if (index < 0 || index >= static_cast<LONG>(m_selections.size()))
        return;
    removeSlot(static_cast<size_t>(index));
    renumber();
    lineChangeNotification();
}

void Line::clearSelections()
{
    if (m_selections.empty())
        return;
    std::vector<ComPtr<Selection>> removed;
    // Swapping first means the line's list is already empty while the old selections are detached.
    removed.swap(m_selections);
    for (const ComPtr<Selection>& selection : removed) {
        if (selection && selection->line() == this)
            selection->detach();
    }
    removed.clear();
    lineChangeNotification();
}

void Line::moveSelection(LONG oldIndex, LONG newIndex)
{
    const LONG count = static_cast<LONG>(m_selections.size());
    if (count == 0)
        return;
    // With three selections, a move from -1 to 9 becomes a move from 0 to 2.
    const LONG from = std::clamp(oldIndex, LONG{0}, count - 1);
    const LONG to = std::clamp(newIndex, LONG{0}, count - 1);
    if (from == to)
        return;
    // The target is the final position, counted after the removal: moving 0 to 2 in A B C D gives
    // B C A D.
    ComPtr<Selection> moving = std::move(m_selections[static_cast<size_t>(from)]);
    m_selections.erase(m_selections.begin() + from);
    m_selections.insert(m_selections.begin() + to, std::move(moving));  // capacity is there: cannot throw
    renumber();
    lineChangeNotification();
}

void Line::replaceSelections(std::vector<ComPtr<Selection>>& replacement)
{
    // After the swap, replacement holds the previous selections, so the loop below detaches those
    // and the caller decides when their references go.
    m_selections.swap(replacement);
    for (const ComPtr<Selection>& old : replacement)
        if (old && old->line() == this)
            old->detach();
    if (!m_control)
        return;
    // Entries are used without a null check, so a replacement given to a line with a control must
    // contain no empty slots.
    for (size_t i = 0; i < m_selections.size(); ++i)
        m_selections[i]->attach(m_control, this, static_cast<LONG>(i), m_index, m_control->envelopeType());
    if (!m_selections.empty())
        m_state.activedSelection = static_cast<LONG>(m_selections.size()) - 1;  // as after adding them one by one
}

}  // namespace nuv::model
