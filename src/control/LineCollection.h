// The control's lines: the list (index 0 at the top, one reference each),
// the selected line, the multi-selection's anchor and the numbering of the
// lines and their selections.
//
// A line in the list is attached to the owner the collection was built
// with; a line leaves the list detached, so one the host still holds is an
// ordinary unattached line.  The list belongs to the UI thread, like every
// frame that walks it.  What the host sees of these operations (events,
// frames) is the control's business: the collection changes the list only.
#pragma once

#include "model/ControlContext.h"
#include <nuv/ComPtr.h>

#include <vector>

namespace nuv::model {
class Line;
class Selection;
}

namespace nuv::control {

class LineCollection {
public:
    using Lines = std::vector<ComPtr<model::Line>>;

    explicit LineCollection(model::ControlContext& owner) : m_owner(owner) {}
    LineCollection(const LineCollection&) = delete;
    LineCollection& operator=(const LineCollection&) = delete;

    const Lines& lines() const { return m_lines; }
    LONG count() const { return static_cast<LONG>(m_lines.size()); }
    // The line at index (no reference added), or null outside the list.
    model::Line* at(LONG index) const;

    // ---- changing the list ----
    // Creates a line through the class table, appends and adopts it (Index,
    // owner, Height = height) and numbers it.  Null when the class could not
    // be created (the list is renumbered); an unattached line when the list
    // could not grow.  The caller receives the creation's reference.
    ComPtr<model::Line> create(LONG height);
    // When line is the last one (as create appends it), it moves to index
    // (a negative one is 0); an index at or past the end leaves it last.
    void placeLast(const model::Line* line, LONG index);
    // The line at index leaves the list, detached; the lines after it take
    // their new indices (their selections are not renumbered).  False when
    // the index names no line.
    bool remove(LONG index);
    // Every line leaves the list, detached.
    void removeAll();
    // Moves the line at oldIndex (both clamped into the list) to newIndex;
    // false when nothing moved.
    bool move(LONG oldIndex, LONG newIndex);
    // The lines from first on leave the list (detached) and lines take their
    // place, attached with Height = height and numbered; the selected line
    // and the anchor keep naming a line or none.
    void replaceFrom(LONG first, const Lines& lines, LONG height);
    // Each line's Index becomes its position; each selection's index and line index follow.
    void renumber();

    // ---- the selected line ----
    LONG selectedIndex() const { return m_selectedIndex; }
    void storeSelectedIndex(LONG index) { m_selectedIndex = index; }
    // index clamped to -1 .. count - 1.
    LONG clampSelectable(LONG index) const;

    // ---- multi-selection: a group flag per selection plus an anchor ----
    // Clears every selection's flag and the anchor.
    void clearGroup();
    static void addToGroup(model::Selection* selection);
    static bool isGrouped(const model::Selection* selection);
    void setGroupAnchor(LONG lineIndex, LONG selectionIndex);
    // The anchor selection, or null when there is none or it has left these lines.
    model::Selection* groupAnchor() const;
    // The indices the anchor was set from (-1 when cleared).
    LONG groupAnchorLine() const { return m_groupAnchorLine; }
    LONG groupAnchorSelection() const { return m_groupAnchorSelection; }

    // ---- walks ----
    void markAllDirty() const;
    void markDirtyWithSelections() const;
    // Marks the lines [first, end) dirty (end clamped to the list).
    void markDirty(size_t first, size_t end) const;

private:
    model::ControlContext& m_owner;
    Lines m_lines;
    LONG m_selectedIndex = -1;  // -1 for none
    // The anchor's indices as set, and the anchor itself: deleting or moving
    // selections never makes the indices name another one.
    LONG m_groupAnchorLine = -1;
    LONG m_groupAnchorSelection = -1;
    ComPtr<model::Selection> m_groupAnchorObject;
};

}  // namespace nuv::control
