// CAItemColors: the automation face of model::ItemColors.  Every member enters the
// object's UI thread guard here and runs its state and rules.
#pragma once

#include "model/ItemColors.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::automation {

class ItemColorsFace final : public com::ComObject<ItemColorsFace, com::DispatchImpl<ItemColorsFace, IAItemColors, model::ItemColors>> {
public:
    // QueryInterface answers model::ItemColors::kImplementationId with the model part.
    using Implementation = model::ItemColors;

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const com::DispatchMember<IAItemColors>> dispatchTable();

    HRESULT get_BackColor(OLE_COLOR* pVal) override;
    HRESULT put_BackColor(OLE_COLOR newVal) override;
    HRESULT get_CaptionColor(OLE_COLOR* pVal) override;
    HRESULT put_CaptionColor(OLE_COLOR newVal) override;
    HRESULT get_CaptionBackColor(OLE_COLOR* pVal) override;
    HRESULT put_CaptionBackColor(OLE_COLOR newVal) override;
    HRESULT get_BorderColor(OLE_COLOR* pVal) override;
    HRESULT put_BorderColor(OLE_COLOR newVal) override;
    HRESULT get_BoundaryCaptionColor(OLE_COLOR* pVal) override;
    HRESULT put_BoundaryCaptionColor(OLE_COLOR newVal) override;

private:
    friend class com::ComObject<ItemColorsFace, com::DispatchImpl<ItemColorsFace, IAItemColors, model::ItemColors>>;
    ItemColorsFace() = default;
    ~ItemColorsFace() override = default;
};

}  // namespace nuv::automation
