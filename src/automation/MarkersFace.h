// CAMarkers: the automation face of model::Markers.  Every member enters the
// object's UI thread guard here and runs its state and rules.
#pragma once

#include "model/Markers.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::automation {

class MarkersFace final : public com::ComObject<MarkersFace, com::DispatchImpl<MarkersFace, IAMarkers, model::Markers>> {
public:
    // QueryInterface answers model::Markers::kImplementationId with the model part.
    using Implementation = model::Markers;

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const com::DispatchMember<IAMarkers>> dispatchTable();

    HRESULT Add(LONG Frame, LONG* RetVal) override;
    HRESULT Remove(LONG mIndex) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get_Marker(LONG mIndex, LONG* pVal) override;
    HRESULT get_MarkerColor(LONG mIndex, OLE_COLOR* pVal) override;
    HRESULT put_MarkerColor(LONG mIndex, OLE_COLOR newVal) override;
    HRESULT RemoveAll() override;
    HRESULT get_ToolTipText(LONG mIndex, BSTR* pVal) override;
    HRESULT put_ToolTipText(LONG mIndex, BSTR newVal) override;
    HRESULT get_ToolTipStyle(ToolTipStyleMarker* pVal) override;
    HRESULT put_ToolTipStyle(ToolTipStyleMarker newVal) override;
    HRESULT SetMarker(LONG mIndex, LONG newVal, LONG* NewIndex) override;

private:
    friend class com::ComObject<MarkersFace, com::DispatchImpl<MarkersFace, IAMarkers, model::Markers>>;
    MarkersFace() = default;
    ~MarkersFace() override = default;
};

}  // namespace nuv::automation
