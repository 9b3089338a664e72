// A line (track) of the control: its state and its rules, with its
// selections, its three header colour sets and its parameter list.  A line
// that no control has adopted keeps its properties but takes no selections
// and redraws nothing.
//
// The automation members of IATimeLine are the face's (automation::LineFace,
// the one concrete class): a line is always a face, so it is counted and
// handed out as the interface, while everything here is state and rules.
//
// Ownership: the line holds one counted reference to every selection in its
// list and to each colour object.  Removing a selection (DeleteSelection,
// ClearSelections, destruction) detaches it before the reference goes, so a
// selection the host still holds is left unattached and safe to use.
//
// The implementation is spread over several files by subject:
//   Line.cpp             construction, teardown, membership, layout, colour sets
//   LineSelections.cpp   the selections list and its rules
#pragma once

#include "model/ControlContext.h"
#include "model/UiThread.h"
#include "model/ParamList.h"
#include "model/Selection.h"
#include "platform/com/ComObject.h"

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nuv::model {

// Every automation field of a line with its value right after construction.
struct LineState {
    std::u16string caption = u"NewLine";
    LONG height = 30;
    VARIANT_BOOL checked = VARIANT_TRUE;
    VARIANT_BOOL enabled = VARIANT_TRUE;
    VARIANT_BOOL checkBox = VARIANT_TRUE;
    LONG activedSelection = -1;  // -1 for none; stored unchecked
    ParamList params;
    // Kept only for the line's XML (Start, End).
    LONG startValue = 0;
    LONG endValue = 0;
    // Header colours of the normal, selected and disabled line; null only
    // when the class could not be created.
    ComPtr<IAItemColors> colors;
    ComPtr<IAItemColors> selectedColors;
    ComPtr<IAItemColors> disableColors;
};

// What the frame knows about the region a line rectangle lies in: the height
// of the scale band, the client height and the horizontal scroll bar height.
struct LineLayoutBounds {
    LONG scaleHeight = 0;
    LONG clientHeight = 0;
    LONG hScrollHeight = 0;
};

class Line : public IATimeLine, public UiThreadBound {
public:
    // What the face answers with this part of itself (com::implementationOf<Line>).
    static constexpr IID kImplementationId = {0x2B94E6C3, 0x71D8, 0x4F0A, {0x8E, 0x35, 0xC6, 0x1A, 0x90, 0x4D, 0x7F, 0xB2}};

    LineState& state() { return m_state; }
    const LineState& state() const { return m_state; }

    // ---- membership (called by the control) ----
    // Sets the control and tells the colour objects this line created (not
    // ones a host put in their place) so that their writes redraw it.  The
    // control is not referenced: it detaches its lines before it goes.
    void attach(ControlContext* control);
    // Forgets the control: the colour objects and the selections forget it too.
    void detach();
    ControlContext* control() const { return m_control; }
    void setIndex(LONG index) { m_index = index; }
    LONG index() const { return m_index; }

    // ---- selections ----
    // The selection at index (no reference added), or null outside the list
    // and for an emptied slot.
    Selection* selectionAt(LONG index) const;
    // The list in index order; an entry is null only between takeSlot and
    // the DeleteSelection that removes the emptied slot.
    const std::vector<ComPtr<Selection>>& selections() const { return m_selections; }
    // Slot hand-over, used by the control to move a selection to another line:
    //
    //     ComPtr<Selection> moving = oldLine->takeSlot(i);  // slot now null, reference moved out
    //     oldLine->DeleteSelection(i);                      // removes the empty slot
    //     IASelection* p = moving.get();
    //     newLine->InsertSelection(j, &p);                  // the new line takes its own reference
    //
    // setSlot stores s (a new reference; null empties the slot) and returns
    // the previous occupant's reference to the caller, so no reference is
    // ever dropped or duplicated behind the caller's back.  The previous
    // occupant is detached; s is attached to this line at the slot's index
    // when the line has a control.  An index outside the list does nothing
    // and returns null.
    [[nodiscard]] ComPtr<Selection> setSlot(LONG index, Selection* s);
    [[nodiscard]] ComPtr<Selection> takeSlot(LONG index) { return setSlot(index, nullptr); }
    // Every selection's index becomes its position, its line index this line's index.
    void renumber();
    // The list becomes `replacement` (fresh selections of this library, each
    // attached here when the line has a control); the previous selections
    // are detached and handed back in `replacement`.  Allocates nothing.
    void replaceSelections(std::vector<ComPtr<Selection>>& replacement);

    // ---- layout and painting ----
    bool isDirty() const { return m_dirty.load(std::memory_order_acquire); }
    // Marking the line dirty also moves its revision.
    void setDirty(bool dirty);
    // A number that changes whenever the line or one of its selections may
    // have changed (every setDirty(true)), and that no other line ever had:
    // a copy of the line taken at one revision is current while it stays.
    uint64_t revision() const { return m_revision.load(std::memory_order_acquire); }
    // Stores the line's screen rectangle and passes it to every selection.
    // The line becomes dirty when the size changed, or when both the top and
    // the bottom changed while the previous rectangle reached under the scale
    // band or under the horizontal scroll bar.  The default bounds (no scale,
    // no scroll bar, no client height) count every line as reaching under
    // them, so any move of both edges marks it dirty.
    void setLineRect(const RECT& rect, const LineLayoutBounds& bounds = {});
    const RECT& lineRect() const { return m_lineRect; }
    void setHeaderRect(const RECT& rect) { m_headerRect = rect; }
    // The check box's hit rectangle (client coordinates) as last drawn; empty without a check box.
    void setCheckBoxRect(const RECT& rect) { m_checkBoxRect = rect; }
    const RECT& checkBoxRect() const { return m_checkBoxRect; }
    const RECT& headerRect() const { return m_headerRect; }
    void setBeingDestroyed() { m_beingDestroyed.store(true, std::memory_order_release); }
    bool beingDestroyed() const { return m_beingDestroyed.load(std::memory_order_acquire); }
    // Marks the line dirty and refreshes the control; only dirty without a control.
    void lineChangeNotification();

    // Colour sets for drawing (borrowed; null when the class was unavailable).
    IAItemColors* colors() const { return m_state.colors.get(); }
    IAItemColors* selectedColors() const { return m_state.selectedColors.get(); }
    IAItemColors* disableColors() const { return m_state.disableColors.get(); }

    // ---- list rules (UI thread; the automation members run them) ----
    // Appends the selection and attaches it; nothing without a control.
    void addSelection(const ComPtr<Selection>& selection);
    // As addSelection, then brings it to index (appended for an index below 0 or past the end).
    void insertSelection(LONG index, const ComPtr<Selection>& selection);
    // Removes the selection at index (detached); nothing outside the list.
    void deleteSelection(LONG index);
    void clearSelections();
    // Both indices are clamped to the list.
    void moveSelection(LONG oldIndex, LONG newIndex);

protected:
    // Creates the three colour sets through the class table.
    Line();
    virtual ~Line();

    enum class ColorSet { normal, selected, disabled };
    HRESULT getColors(ColorSet which, IAItemColors** pVal) const;
    HRESULT putColors(ColorSet which, IAItemColors* newVal);
    ComPtr<IAItemColors>& colorSlot(ColorSet which);
    const ComPtr<IAItemColors>& colorSlot(ColorSet which) const { return const_cast<Line*>(this)->colorSlot(which); }
    bool& ownsColors(ColorSet which) { return m_ownColors[static_cast<int>(which)]; }
    // Tells (or untells, with null) the colour objects this line created.
    void tellColors(ControlContext* control);

    // Resolves pVal to one of our selections, creating one when *pVal is null.
    HRESULT obtainSelection(IASelection** pVal, ComPtr<Selection>& out);
    // Appends and attaches a selection (only with a control); false otherwise.
    bool attachSelection(const ComPtr<Selection>& selection);
    // Takes a selection out of whatever line holds it now.
    static void releaseFromOwner(Selection* selection);
    void removeSlot(size_t position);
    HRESULT storeFlag(VARIANT_BOOL& field, VARIANT_BOOL value);

private:
    LineState m_state;
    std::vector<ComPtr<Selection>> m_selections;
    ControlContext* m_control = nullptr;
    LONG m_index = 0;
    RECT m_lineRect{};
    RECT m_headerRect{};
    RECT m_checkBoxRect{};
    std::atomic<bool> m_dirty{true};
    std::atomic<uint64_t> m_revision;
    std::atomic<bool> m_beingDestroyed{false};
    bool m_ownColors[3] = {false, false, false};  // the colour object in each slot was created by this line
};

}  // namespace nuv::model
