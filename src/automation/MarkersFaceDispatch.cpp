// The IDispatch member table of IAMarkers, in dispatch-id order.
#include "automation/MarkersFace.h"

namespace nuv::automation {
namespace {

// Ties dispatch ids to the marker members, with dispatchTable handing the array out. Getter and
// setter of a property share an id, and 9 is absent between ToolTipStyle and SetMarker, so entries
// have to be found by id and not by position.
const nuv::com::DispatchMember<IAMarkers> kMembers[] = {
    NUV_DISP_METHOD(1, IAMarkers, Add).named("Frame, RetVal"),
    NUV_DISP_METHOD(2, IAMarkers, Remove).named("mIndex"),
    NUV_DISP_GET(3, IAMarkers, Count),
    NUV_DISP_GET(4, IAMarkers, Marker).named("mIndex, pVal"),
    NUV_DISP_GET(5, IAMarkers, MarkerColor).named("mIndex, pVal"),
    NUV_DISP_PUT(5, IAMarkers, MarkerColor).named("mIndex, newVal"),
    NUV_DISP_METHOD(6, IAMarkers, RemoveAll),
    NUV_DISP_GET(7, IAMarkers, ToolTipText).named("mIndex, pVal"),
    NUV_DISP_PUT(7, IAMarkers, ToolTipText).named("mIndex, newVal"),
    NUV_DISP_GET(8, IAMarkers, ToolTipStyle),
    NUV_DISP_PUT(8, IAMarkers, ToolTipStyle),
    NUV_DISP_METHOD(10, IAMarkers, SetMarker).named("mIndex, newVal, NewIndex"),
};

}  // namespace

// The array has static storage, so the returned span stays valid.
std::span<const com::DispatchMember<IAMarkers>> MarkersFace::dispatchTable() { return kMembers; }

}  // namespace nuv::automation
