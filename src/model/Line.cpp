#include "model/Line.h"

#include "model/ItemColors.h"
#include "model/PropertyHelpers.h"

#include <algorithm>
#include <atomic>

namespace nuv::model {

namespace {

// Revisions are unique across lines, so a line created where a destroyed
// one lived is never taken for it.
uint64_t nextRevision()
{
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Goes through COM creation and gives null if that fails, so the constructor tests the sets it
// customises.
ComPtr<IAItemColors> createColors()
{
    ComPtr<IAItemColors> colors;
    if (FAILED(CoCreateInstance(CLSID_CAItemColors, nullptr, CLSCTX_INPROC_SERVER, IID_IAItemColors,
                                colors.putVoid())))
        return nullptr;
    return colors;
}

}  // namespace

Line::Line() : m_revision(nextRevision())
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    m_state.colors = createColors();
    m_state.selectedColors = createColors();
    m_state.disableColors = createColors();
    if (m_state.selectedColors) {
        m_state.selectedColors->put_BackColor(shiftChannels(face, 60));
        m_state.selectedColors->put_BorderColor(0xFF0000);
        m_state.selectedColors->put_CaptionBackColor(shiftChannels(face, 30));
        m_state.selectedColors->put_BoundaryCaptionColor(0xFF0000);
    }
    if (m_state.disableColors)
        m_state.disableColors->put_BoundaryCaptionColor(0xFF0000);
    for (ColorSet set : {ColorSet::normal, ColorSet::selected, ColorSet::disabled})
        ownsColors(set) = colorSlot(set) != nullptr;
}

Line::~Line()
{
    setBeingDestroyed();
    // Every selection is told before anything is taken apart, so it knows about the shutdown while
    // the line's members are still whole.
    for (const ComPtr<Selection>& selection : m_selections) {
        if (selection)
            selection->setStopping();
    }
    // Must come before the sets are released: the host may hold one longer than the line lives,
    // and it would keep plain pointers to the control and to this line.
    tellColors(nullptr);
    m_state.colors = nullptr;
    m_state.selectedColors = nullptr;
    m_state.disableColors = nullptr;
    m_state.params.clear();
    // A selection the host still holds lives on unattached.
    std::vector<ComPtr<Selection>> selections;
    // Emptying the member first means that code reached from detach finds no selections left in
    // the dying line.
    selections.swap(m_selections);
    for (const ComPtr<Selection>& selection : selections) {
        // A selection that meanwhile belongs to another line is left alone.
        if (selection && selection->line() == this)
            selection->detach();
    }
}

// ---- membership ----

void Line::attach(ControlContext* control)
{
    if (control) {
        // The thread is bound before the control is stored, for the line and its selections alike,
        // so that whatever reaches the control does so from its own thread.
        m_uiThread.bindTo(control->uiThreadId());
        for (const ComPtr<Selection>& selection : m_selections)
            if (selection)
                selection->bindToThread(control->uiThreadId());
    }
    m_control = control;
    tellColors(control);
}

void Line::detach()
{
    tellColors(nullptr);
    for (const ComPtr<Selection>& selection : m_selections) {
        if (selection)
            selection->detachControl();
    }
    m_control = nullptr;
}

void Line::tellColors(ControlContext* control)
{
    for (ColorSet set : {ColorSet::normal, ColorSet::selected, ColorSet::disabled}) {
        if (!ownsColors(set))
            continue;
        // Gives null for a colour object of a foreign class, which is then skipped. Telling a null
        // control clears the set's line pointer as well.
        if (ItemColors* colors = nuv::com::implementationOf<ItemColors>(colorSlot(set).get()))
            colors->setControl(control, this);
    }
}

// ---- layout ----

void Line::setLineRect(const RECT& rect, const LineLayoutBounds& bounds)
{
    const RECT previous = m_lineRect;
    const bool resized =
        rect.right - rect.left != previous.right - previous.left || rect.bottom - rect.top != previous.bottom - previous.top;
    // A line that was partly hidden under the scale band or the horizontal
    // scroll bar has a clipped cache: moving it needs a new rendering.
    const bool moved = rect.top != previous.top && rect.bottom != previous.bottom;
    // Touching the limit counts as clipped. With a client height of 400 and a scroll bar of 20, a
    // previous bottom of 380 is clipped and 379 is not; with a scale height of 40, a previous top
    // of 40 is clipped.
    const bool wasClipped =
        previous.top <= bounds.scaleHeight || bounds.clientHeight <= bounds.hScrollHeight + previous.bottom;
    if (resized || (moved && wasClipped))
        setDirty(true);
    m_lineRect = rect;
    for (const ComPtr<Selection>& selection : m_selections) {
        if (selection)
            selection->setLineRect(rect);
    }
}

void Line::setDirty(bool dirty)
{
    if (dirty)
        m_revision.store(nextRevision(), std::memory_order_release);
    m_dirty.store(dirty, std::memory_order_release);
}

void Line::lineChangeNotification()
{
    // Marked dirty before the redraw, which would otherwise reuse the old picture.
    setDirty(true);
    if (m_control)
        m_control->refresh();
}

// ---- simple properties ----

HRESULT Line::storeFlag(VARIANT_BOOL& field, VARIANT_BOOL value)
{
    field = value;
    lineChangeNotification();
    return S_OK;
}

// ---- colour sets ----

ComPtr<IAItemColors>& Line::colorSlot(ColorSet which)
{
    switch (which) {
    case ColorSet::selected:
        return m_state.selectedColors;
    case ColorSet::disabled:
        return m_state.disableColors;
    case ColorSet::normal:
        break;
    }
    return m_state.colors;
}

HRESULT Line::getColors(ColorSet which, IAItemColors** pVal) const
{
    return colorSlot(which).copyTo(pVal);
}

// The given object is kept as it is and not told the control: its own
// writes show at the next redraw.  A null object leaves the current set.
HRESULT Line::putColors(ColorSet which, IAItemColors* newVal)
{
    if (!newVal)
        return E_INVALIDARG;
    // Asks the given object for the interface rather than keeping the raw pointer, which also
    // yields the reference the slot will hold.
    ComPtr<IAItemColors> colors;
    const HRESULT hr = newVal->QueryInterface(IID_IAItemColors, colors.putVoid());
    if (FAILED(hr) || !colors)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    ComPtr<IAItemColors>& slot = colorSlot(which);
    // Assigning the set already in place must stop here; going on would cut a set created by this
    // line off from its control.
    if (colors == slot)
        return S_OK;
    // A set this line created may outlive it in the host's hands: untell it.
    if (ownsColors(which)) {
        if (ItemColors* previous = nuv::com::implementationOf<ItemColors>(slot.get()))
            previous->setControl(nullptr);
    }
    slot = std::move(colors);
    // From now on tellColors passes this slot by, on attach, detach and destruction.
    ownsColors(which) = false;
    setDirty(true);
    return S_OK;
}

// ---- parameters ----

}  // namespace nuv::model
