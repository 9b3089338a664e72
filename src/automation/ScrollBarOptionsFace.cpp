// The members of CAScrollBarOptions: width, visibility and the change steps of a scroll bar.
#include "automation/ScrollBarOptionsFace.h"

#include "model/PropertyHelpers.h"

namespace nuv::automation {

using namespace model;  // the state and rules these members run

// Serves the IAScrollBarOptions properties by reading and writing m_state inside the UI thread
// guard. Getters hand the field to writeOut, while setters name the field by member pointer and
// leave the storing to write. The last argument of write is false for the two change steps and
// true for width and visibility, so a new property has to choose. The control calls the step
// setters itself, from createOptionObjects and put_LineHeight, so they also run without a host's
// call to this object.
HRESULT ScrollBarOptionsFace::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

HRESULT ScrollBarOptionsFace::get_LargeChange(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_state.largeChange, pVal); });
}

HRESULT ScrollBarOptionsFace::put_LargeChange(LONG newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::largeChange, newVal, false); });
}

HRESULT ScrollBarOptionsFace::get_SmallChange(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_state.smallChange, pVal); });
}

HRESULT ScrollBarOptionsFace::put_SmallChange(LONG newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::smallChange, newVal, false); });
}

HRESULT ScrollBarOptionsFace::get_Width(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.width, pVal); }); }

HRESULT ScrollBarOptionsFace::put_Width(LONG newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::width, newVal, true); });
}

HRESULT ScrollBarOptionsFace::get_Visible(ScrollVisibleType* pVal)
{
    return onUiThread([&] { return writeOut(m_state.visible, pVal); });
}

HRESULT ScrollBarOptionsFace::put_Visible(ScrollVisibleType newVal)
{
    return onUiThread([&] { return write(&ScrollBarOptionsState::visible, newVal, true); });
}

}  // namespace nuv::automation
