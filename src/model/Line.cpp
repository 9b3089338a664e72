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

ComPtr<IAItemColors> createColors()
{
    ComPtr<IAItemColors> colors;
    if (FAILED(CoCreateInstance(CLSID_CAItemColors, nullptr, CLSCTX_INPROC_SERVER, IID_IAItemColors,
                                colors.putVoid())))
        return nullptr;
    return colors;
}

}  // namespace

HRESULT Line::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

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
    for (const ComPtr<Selection>& selection : m_selections) {
        if (selection)
            selection->setStopping();
    }
    tellColors(nullptr);
    m_state.colors = nullptr;
    m_state.selectedColors = nullptr;
    m_state.disableColors = nullptr;
    m_state.params.clear();
    // A selection the host still holds lives on unattached.
    std::vector<ComPtr<Selection>> selections;
    selections.swap(m_selections);
    for (const ComPtr<Selection>& selection : selections) {
        if (selection && selection->line() == this)
            selection->detach();
    }
}

// ---- membership ----

void Line::attach(ControlContext* control)
{
    if (control) {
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

HRESULT Line::get_Caption(BSTR* pVal) { return onUiThread([&] { return copyString(m_state.caption, pVal); }); }

HRESULT Line::put_Caption(BSTR newVal)
{
    return onUiThread([&] {
        const HRESULT hr = storeString(m_state.caption, newVal);
        if (FAILED(hr))
            return hr;
        if (m_control)
            m_control->recalcHeaderWidth();
        lineChangeNotification();
        return S_OK;
    });
}

HRESULT Line::get_Index(LONG* pVal) { return onUiThread([&] { return writeOut(m_index, pVal); }); }
HRESULT Line::get_Checked(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(m_state.checked, pVal); }); }
HRESULT Line::put_Checked(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeFlag(m_state.checked, newVal); });
}
HRESULT Line::get_Enabled(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(m_state.enabled, pVal); }); }
HRESULT Line::put_Enabled(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeFlag(m_state.enabled, newVal); });
}
HRESULT Line::get_CheckBox(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(m_state.checkBox, pVal); }); }
HRESULT Line::put_CheckBox(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeFlag(m_state.checkBox, newVal); });
}
HRESULT Line::get_ActivedSelection(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_state.activedSelection, pVal); });
}

HRESULT Line::put_ActivedSelection(LONG newVal)
{
    return onUiThread([&] {
        m_state.activedSelection = newVal;
        lineChangeNotification();
        return S_OK;
    });
}

HRESULT Line::get_Height(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.height, pVal); }); }

HRESULT Line::put_Height(LONG newVal)
{
    return onUiThread([&] {
        m_state.height = m_control ? std::max(newVal, m_control->lineHeight()) : newVal;
        lineChangeNotification();
        return S_OK;
    });
}

HRESULT Line::MakeVisible()
{
    return onUiThread([&] {
        if (m_control && m_control->scrollLineIntoView(m_lineRect))
            lineChangeNotification();
        return S_OK;
    });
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
    ComPtr<IAItemColors> colors;
    const HRESULT hr = newVal->QueryInterface(IID_IAItemColors, colors.putVoid());
    if (FAILED(hr) || !colors)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    ComPtr<IAItemColors>& slot = colorSlot(which);
    if (colors == slot)
        return S_OK;
    // A set this line created may outlive it in the host's hands: untell it.
    if (ownsColors(which)) {
        if (ItemColors* previous = nuv::com::implementationOf<ItemColors>(slot.get()))
            previous->setControl(nullptr);
    }
    slot = std::move(colors);
    ownsColors(which) = false;
    setDirty(true);
    return S_OK;
}

HRESULT Line::get_Colors(IAItemColors** pVal) { return onUiThread([&] { return getColors(ColorSet::normal, pVal); }); }
HRESULT Line::put_Colors(IAItemColors* newVal)
{
    return onUiThread([&] { return putColors(ColorSet::normal, newVal); });
}
HRESULT Line::get_SelectedColors(IAItemColors** pVal)
{
    return onUiThread([&] { return getColors(ColorSet::selected, pVal); });
}
HRESULT Line::put_SelectedColors(IAItemColors* newVal)
{
    return onUiThread([&] { return putColors(ColorSet::selected, newVal); });
}
HRESULT Line::get_DisableColors(IAItemColors** pVal)
{
    return onUiThread([&] { return getColors(ColorSet::disabled, pVal); });
}
HRESULT Line::put_DisableColors(IAItemColors* newVal)
{
    return onUiThread([&] { return putColors(ColorSet::disabled, newVal); });
}

// ---- parameters ----

HRESULT Line::get_Param(LONG Index, VARIANT* pVal)
{
    return onUiThread([&] { return m_state.params.get(Index, pVal); });
}
HRESULT Line::put_Param(LONG Index, VARIANT newVal)
{
    return onUiThread([&] { return m_state.params.put(Index, newVal); });
}
HRESULT Line::get_ParamCount(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.params.count(), pVal); }); }
HRESULT Line::AddParam(VARIANT Value) { return onUiThread([&] { return m_state.params.add(Value); }); }

HRESULT Line::DeleteParam(LONG Index)
{
    return onUiThread([&] {
        m_state.params.remove(Index);
        return S_OK;
    });
}

HRESULT Line::ClearParams()
{
    return onUiThread([&] {
        m_state.params.clear();
        return S_OK;
    });
}

HRESULT Line::get_ParamByLong(LONG Index, LONG* pVal)
{
    return onUiThread([&] { return m_state.params.byLong(Index, pVal); });
}
HRESULT Line::get_ParamByShort(LONG Index, VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return m_state.params.byShort(Index, pVal); });
}
HRESULT Line::get_ParamByBSTR(LONG Index, BSTR* pVal)
{
    return onUiThread([&] { return m_state.params.byBstr(Index, pVal); });
}
HRESULT Line::get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal)
{
    return onUiThread([&] { return m_state.params.byArrayPtr(Index, pVal); });
}

}  // namespace nuv::model
