// The IDispatch member table of IAScrollBarOptions, in dispatch-id order.
#include "automation/ScrollBarOptionsFace.h"

namespace nuv::automation {
namespace {

// Lets IDispatch callers reach the four IAScrollBarOptions properties, with one id shared by each
// getter and its setter. The rows need no explicit variant type, as none of these values is a
// VARIANT_BOOL.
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

std::span<const com::DispatchMember<IAScrollBarOptions>> ScrollBarOptionsFace::dispatchTable() { return kMembers; }

}  // namespace nuv::automation
