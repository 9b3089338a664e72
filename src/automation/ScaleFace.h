// CAScale: the automation face of model::Scale.  Every member enters the
// object's UI thread guard here and runs its state and rules.
#pragma once

#include "model/Scale.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::automation {

// Carries calls made through IAScale, directly or by IDispatch, to the model::Scale it is built
// on. ComObject and DispatchImpl wrap the model part, so a single object holds both the COM face
// and the state. dispatchTable tells DispatchImpl which member stands behind a dispatch id, and
// the control reaches the model part to attach itself with setControl. A member added here also
// needs its row in that table, or late-bound callers cannot reach it.
class ScaleFace final : public com::ComObject<ScaleFace, com::DispatchImpl<ScaleFace, IAScale, model::Scale>> {
public:
    // QueryInterface answers model::Scale::kImplementationId with the model part.
    using Implementation = model::Scale;

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const com::DispatchMember<IAScale>> dispatchTable();

    HRESULT get_BorderColor(OLE_COLOR* pVal) override;
    HRESULT put_BorderColor(OLE_COLOR newVal) override;
    HRESULT get_BackColor(OLE_COLOR* pVal) override;
    HRESULT put_BackColor(OLE_COLOR newVal) override;
    HRESULT get_CaptionsColor(OLE_COLOR* pVal) override;
    HRESULT put_CaptionsColor(OLE_COLOR newVal) override;
    HRESULT get_TickColor(OLE_COLOR* pVal) override;
    HRESULT put_TickColor(OLE_COLOR newVal) override;
    HRESULT get_Visible(VARIANT_BOOL* pVal) override;
    HRESULT put_Visible(VARIANT_BOOL newVal) override;
    HRESULT get_ZoomButtons(VARIANT_BOOL* pVal) override;
    HRESULT put_ZoomButtons(VARIANT_BOOL newVal) override;
    HRESULT get_StartSelect(LONG* pVal) override;
    HRESULT put_StartSelect(LONG newVal) override;
    HRESULT get_EndSelect(LONG* pVal) override;
    HRESULT put_EndSelect(LONG newVal) override;
    HRESULT get_SelectedColor(OLE_COLOR* pVal) override;
    HRESULT put_SelectedColor(OLE_COLOR newVal) override;
    HRESULT get_CaptionFont(IFontDisp** pVal) override;
    // Takes the font object by reference, so the dispatch table lists it as PUTREF instead of PUT.
    HRESULT putref_CaptionFont(IFontDisp* newVal) override;
    HRESULT SelectionRange(LONG StartSelect, LONG EndSelect) override;
    HRESULT SetPos(LONG newVal) override;
    HRESULT get_ScaleType(ScaleType* pVal) override;
    HRESULT put_ScaleType(ScaleType newVal) override;

private:
    // The constructor and destructor are private, so the base needs this friendship to create and
    // destroy the object.
    friend class com::ComObject<ScaleFace, com::DispatchImpl<ScaleFace, IAScale, model::Scale>>;
    ScaleFace() = default;
    ~ScaleFace() override = default;
};

}  // namespace nuv::automation
