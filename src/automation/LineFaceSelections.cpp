// The selection-list members of CATimeLine.
#include "automation/LineFace.h"

#include "model/PropertyHelpers.h"

namespace nuv::automation {

using model::Selection;
using model::writeOut;

// Gives the host indexed access to the line's selections and lets it add, insert, move and delete
// them; the list itself is changed by the methods inherited from model::Line. Adding and inserting
// first get a selection from obtainSelection, and touch the list after that has succeeded.
HRESULT LineFace::get_Selection(LONG Index, IASelection** pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        *pVal = nullptr;
        // An index with no selection gives a null pointer and S_OK, so the host must test the
        // pointer and not the result.
        if (Selection* selection = selectionAt(Index)) {
            // The reference added here belongs to the caller, who has to release it.
            selection->AddRef();
            *pVal = selection;
        }
        return S_OK;
    });
}

HRESULT LineFace::get_SelectionCount(LONG* pVal)
{
    return onUiThread([&] { return writeOut(static_cast<LONG>(selections().size()), pVal); });
}

HRESULT LineFace::AddSelection(IASelection** pVal)
{
    return onUiThread([&] {
        // This local reference keeps the selection alive until addSelection has returned.
        ComPtr<Selection> selection;
        const HRESULT hr = obtainSelection(pVal, selection);
        if (FAILED(hr))
            return hr;
        addSelection(selection);
        return S_OK;
    });
}

HRESULT LineFace::InsertSelection(LONG Index, IASelection** pVal)
{
    return onUiThread([&] {
        ComPtr<Selection> selection;
        const HRESULT hr = obtainSelection(pVal, selection);
        if (FAILED(hr))
            return hr;
        insertSelection(Index, selection);
        return S_OK;
    });
}

HRESULT LineFace::DeleteSelection(LONG Index)
{
    return onUiThread([&] {
        deleteSelection(Index);
        return S_OK;
    });
}

HRESULT LineFace::ClearSelections()
{
    return onUiThread([&] {
        clearSelections();
        return S_OK;
    });
}

HRESULT LineFace::MoveSelection(LONG OldIndex, LONG NewIndex)
{
    return onUiThread([&] {
        moveSelection(OldIndex, NewIndex);
        return S_OK;
    });
}

}  // namespace nuv::automation
