// The editing extensions on the control: the face's entry guard and redraws,
// the control's IDispatch reaching the face's members, and SplitSelection.
#include "automation/TimeLines.h"

#include "control/SelectionSplit.h"
#include "model/Line.h"
#include "model/Selection.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

using Base = nuv::com::DispatchImpl<TimeLines, IATimeLines>;

HRESULT TimeLines::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId)
{
    const HRESULT hr = Base::GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
    if (hr != DISP_E_UNKNOWNNAME)
        return hr;
    const HRESULT editing = m_editing.GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
    return SUCCEEDED(editing) ? editing : hr;
}

HRESULT TimeLines::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    if (Editing::ownsDispatchId(dispIdMember))
        return m_editing.Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    return Base::Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}

HRESULT TimeLines::enterEditingMember(const std::function<HRESULT()>& body)
{
    return onUiThread([&] { return body(); });
}

void TimeLines::editingChanged(Change change)
{
    switch (change) {
    case Change::snapping:
        return;  // shows only while a gesture snaps
    case Change::scale:
        refresh();
        return;
    case Change::waveDetail:
        markAllLinesDirty();
        refresh();
        return;
    }
}

HRESULT TimeLines::splitSelection(LONG line, LONG index, LONG pos, IASelection** newSelection)
{
    if (!newSelection)
        return E_POINTER;
    *newSelection = nullptr;
    const ComPtr<IUnknown> alive = keepAlive();  // the new part's handlers may release the control
    const ComPtr<model::Line> target{lineAt(line)};
    if (!target)
        return E_INVALIDARG;
    return control::splitSelection(*target, index, pos, newSelection);
}

}  // namespace nuv::automation
