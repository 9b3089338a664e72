/*
 * Serves the automation properties of one scroll bar options object from a plain state struct.
 * Each property accessor hands its work to onUiThread as a lambda. Getters copy a field out
 * through writeOut; setters go through write, which takes the field as a member pointer and a flag
 * that says whether the control must redraw.
 */
#include "model/ScrollBarOptions.h"

#include "model/PropertyHelpers.h"

namespace nuv::model {
namespace {

// The get and the put of a property share one id, and the kind of call selects between them. A new
// property needs its own id.
const nuv::com::DispatchMember<IAScrollBarOptions> kMembers[] = {
    NUV_DISP_GET(1, IAScrollBarOptions, LargeChange),
    NUV_DISP_PUT(1, IAScrollBarOptions, LargeChange),
    NUV_DISP_GET(2, IAScrollBarOptions, SmallChange),
    NUV_DISP_PUT(2, IAScrollBarOptions, SmallChange),
    NUV_DISP_GET(3, IAScrollBarOptions, Width),
    NUV_DISP_PUT(3, IAScrollBarOptions, Width),
    NUV_DISP_GET(4, IAScrollBarOptions, Visible),
    NUV_DISP_PUT(4, IAScrollBarOptions, Visible),
};

}  // namespace

HRESULT ScrollBarOptions::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

std::span<const nuv::com::DispatchMember<IAScrollBarOptions>> ScrollBarOptions::dispatchTable() { return kMembers; }

template <class T>
HRESULT ScrollBarOptions::write(T ScrollBarOptionsState::*field, T newVal, bool redraw)
{
    ControlContext* control = m_control;
    // The value is stored as given, with no range check, and before the refresh so that the redraw
    // already finds it. With no control set the write still succeeds and just stores.
    m_state.*field = newVal;
    if (control && redraw)
        control->refresh();
    return S_OK;
}

HRESULT ScrollBarOptions::get_LargeChange(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_state.largeChange, pVal); });
}
HRESULT ScrollBarOptions::put_LargeChange(LONG newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::largeChange, newVal, false); });
}
HRESULT ScrollBarOptions::get_SmallChange(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_state.smallChange, pVal); });
}
HRESULT ScrollBarOptions::put_SmallChange(LONG newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::smallChange, newVal, false); });
}
HRESULT ScrollBarOptions::get_Width(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.width, pVal); }); }
HRESULT ScrollBarOptions::put_Width(LONG newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::width, newVal, true); });
}
HRESULT ScrollBarOptions::get_Visible(ScrollVisibleType* pVal)
{
    return onUiThread([&] { return writeOut(m_state.visible, pVal); });
}
HRESULT ScrollBarOptions::put_Visible(ScrollVisibleType newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::visible, newVal, true); });
}

}  // namespace nuv::model
