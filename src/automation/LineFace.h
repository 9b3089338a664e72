// CATimeLine: the automation face of a line.  Every member of IATimeLine
// enters the line's UI thread guard here and runs the line's rules
// (model::Line) or its document functions (persistence).
//
// The members are spread over files by subject:
//   LineFace.cpp            properties, parameters, colour sets
//   LineFaceSelections.cpp  the selection list
//   LineFaceDocuments.cpp   XML text, files and DuplicateSelection
//   LineFaceDispatch.cpp    the IDispatch member table
#pragma once

#include "model/Line.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::automation {

class LineFace final : public com::ComObject<LineFace, com::DispatchImpl<LineFace, IATimeLine, model::Line>> {
public:
    // QueryInterface answers model::Line::kImplementationId with the line part.
    using Implementation = model::Line;

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const com::DispatchMember<IATimeLine>> dispatchTable();

    HRESULT get_Selection(LONG Index, IASelection** pVal) override;
    HRESULT get_SelectionCount(LONG* pVal) override;
    HRESULT AddSelection(IASelection** pVal) override;
    HRESULT DeleteSelection(LONG Index) override;
    HRESULT get_Caption(BSTR* pVal) override;
    HRESULT put_Caption(BSTR newVal) override;
    HRESULT get_Param(LONG Index, VARIANT* pVal) override;
    HRESULT put_Param(LONG Index, VARIANT newVal) override;
    HRESULT get_ParamCount(LONG* pVal) override;
    HRESULT AddParam(VARIANT Value) override;
    HRESULT DeleteParam(LONG Index) override;
    HRESULT ClearParams() override;
    HRESULT get_Index(LONG* pVal) override;
    HRESULT get_Colors(IAItemColors** pVal) override;
    HRESULT put_Colors(IAItemColors* newVal) override;
    HRESULT get_SelectedColors(IAItemColors** pVal) override;
    HRESULT put_SelectedColors(IAItemColors* newVal) override;
    HRESULT get_DisableColors(IAItemColors** pVal) override;
    HRESULT put_DisableColors(IAItemColors* newVal) override;
    HRESULT get_Checked(VARIANT_BOOL* pVal) override;
    HRESULT put_Checked(VARIANT_BOOL newVal) override;
    HRESULT get_Enabled(VARIANT_BOOL* pVal) override;
    HRESULT put_Enabled(VARIANT_BOOL newVal) override;
    HRESULT get_XMLString(BSTR* pVal) override;
    HRESULT put_XMLString(BSTR newVal) override;
    HRESULT Save(BSTR bstrFileName) override;
    HRESULT Load(BSTR bstrFileName) override;
    HRESULT get_ParamByLong(LONG Index, LONG* pVal) override;
    HRESULT get_ParamByShort(LONG Index, VARIANT_BOOL* pVal) override;
    HRESULT get_ParamByBSTR(LONG Index, BSTR* pVal) override;
    HRESULT get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal) override;
    HRESULT ClearSelections() override;
    HRESULT get_Height(LONG* pVal) override;
    HRESULT put_Height(LONG newVal) override;
    HRESULT get_CheckBox(VARIANT_BOOL* pVal) override;
    HRESULT put_CheckBox(VARIANT_BOOL newVal) override;
    HRESULT InsertSelection(LONG Index, IASelection** pVal) override;
    HRESULT MoveSelection(LONG OldIndex, LONG NewIndex) override;
    HRESULT DuplicateSelection(LONG Index, IASelection** Sel, IASelection** pVal) override;
    HRESULT MakeVisible() override;
    HRESULT get_ActivedSelection(LONG* pVal) override;
    HRESULT put_ActivedSelection(LONG newVal) override;

private:
    friend class com::ComObject<LineFace, com::DispatchImpl<LineFace, IATimeLine, model::Line>>;
    LineFace() = default;
    ~LineFace() override = default;
};

}  // namespace nuv::automation
