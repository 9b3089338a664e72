/*
 * Reads and writes the editing options under the control's entry guard and tells the host when one
 * really changes. Putters first turn the incoming value into a permitted one, then share one path
 * that compares, stores and notifies. Splitting a selection touches no option and goes straight to
 * the host.
 */
#include "control/Editing.h"

#include "platform/com/OutValue.h"

namespace nuv::control {

namespace {

using I = INuvTimeLinesEditing;

// Get and put share one id. A new member's id must lie within the range ownsDispatchId tests, or
// the control won't forward it.
const com::DispatchMember<I> kMembers[] = {
    NUV_DISP_GET(DISPID_SnapMode, I, SnapMode),
    NUV_DISP_PUT(DISPID_SnapMode, I, SnapMode),
    NUV_DISP_GET(DISPID_SnapDistance, I, SnapDistance),
    NUV_DISP_PUT(DISPID_SnapDistance, I, SnapDistance),
    NUV_DISP_GET(DISPID_ScaleSteps, I, ScaleSteps),
    NUV_DISP_PUT(DISPID_ScaleSteps, I, ScaleSteps),
    NUV_DISP_GET(DISPID_WaveDetail, I, WaveDetail),
    NUV_DISP_PUT(DISPID_WaveDetail, I, WaveDetail),
    NUV_DISP_METHOD(DISPID_SplitSelection, I, SplitSelection).named("Line, Index, Pos, NewSelection"),
};

}  // namespace

std::span<const com::DispatchMember<INuvTimeLinesEditing>> Editing::dispatchTable() { return kMembers; }

// Taking field by reference delays reading the option until the guard has let the body run.
HRESULT Editing::getValue(const LONG& field, LONG* pVal)
{
    return m_host.enterEditingMember([&] { return com::writeOut(field, pVal); });
}

HRESULT Editing::putValue(LONG& field, LONG value, EditingHost::Change change)
{
    return m_host.enterEditingMember([&] {
        // Compares the converted value, so a put that converts to the stored one notifies nobody
        // and still succeeds. Storing comes first because editingChanged may read the options.
        if (field != value) {
            field = value;
            m_host.editingChanged(change);
        }
        return S_OK;
    });
}

HRESULT Editing::get_SnapMode(LONG* pVal) { return getValue(m_options.snapMode, pVal); }
HRESULT Editing::put_SnapMode(LONG newVal)
{
    // The conversion runs as an argument, before the guard is entered.
    return putValue(m_options.snapMode, model::EditingOptions::snapModeOf(newVal), EditingHost::Change::snapping);
}
HRESULT Editing::get_SnapDistance(LONG* pVal) { return getValue(m_options.snapDistance, pVal); }
HRESULT Editing::put_SnapDistance(LONG newVal)
{
    return putValue(m_options.snapDistance, model::EditingOptions::snapDistanceOf(newVal),
                    EditingHost::Change::snapping);
}
HRESULT Editing::get_ScaleSteps(LONG* pVal) { return getValue(m_options.scaleSteps, pVal); }
HRESULT Editing::put_ScaleSteps(LONG newVal)
{
    return putValue(m_options.scaleSteps, model::EditingOptions::modeOf(newVal), EditingHost::Change::scale);
}
HRESULT Editing::get_WaveDetail(LONG* pVal) { return getValue(m_options.waveDetail, pVal); }
HRESULT Editing::put_WaveDetail(LONG newVal)
{
    return putValue(m_options.waveDetail, model::EditingOptions::modeOf(newVal), EditingHost::Change::waveDetail);
}

HRESULT Editing::SplitSelection(LONG Line, LONG Index, LONG Pos, IASelection** NewSelection)
{
    return m_host.enterEditingMember([&] { return m_host.splitSelection(Line, Index, Pos, NewSelection); });
}

}  // namespace nuv::control
