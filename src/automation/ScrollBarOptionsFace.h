// CAScrollBarOptions: the automation face of model::ScrollBarOptions.  Every member enters the
// object's UI thread guard here and runs its state and rules.
#pragma once

#include "model/ScrollBarOptions.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::automation {

class ScrollBarOptionsFace final : public com::ComObject<ScrollBarOptionsFace, com::DispatchImpl<ScrollBarOptionsFace, IAScrollBarOptions, model::ScrollBarOptions>> {
public:
    // QueryInterface answers model::ScrollBarOptions::kImplementationId with the model part.
    using Implementation = model::ScrollBarOptions;

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const com::DispatchMember<IAScrollBarOptions>> dispatchTable();

    HRESULT get_LargeChange(LONG* pVal) override;
    HRESULT put_LargeChange(LONG newVal) override;
    HRESULT get_SmallChange(LONG* pVal) override;
    HRESULT put_SmallChange(LONG newVal) override;
    HRESULT get_Width(LONG* pVal) override;
    HRESULT put_Width(LONG newVal) override;
    HRESULT get_Visible(ScrollVisibleType* pVal) override;
    HRESULT put_Visible(ScrollVisibleType newVal) override;

private:
    friend class com::ComObject<ScrollBarOptionsFace, com::DispatchImpl<ScrollBarOptionsFace, IAScrollBarOptions, model::ScrollBarOptions>>;
    ScrollBarOptionsFace() = default;
    ~ScrollBarOptionsFace() override = default;
};

}  // namespace nuv::automation
