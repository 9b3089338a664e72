// The IDispatch member table of IAScale, in dispatch-id order.
#include "automation/ScaleFace.h"

namespace nuv::automation {
namespace {

// Maps the dispatch ids 1 to 13 of IAScale to its members. A getter and its setter share one id
// and the kind of call picks between them, so id 1 both reads and writes BorderColor. VARIANT_BOOL
// is a plain short to the compiler, which is why Visible and ZoomButtons name VT_BOOL themselves.
const nuv::com::DispatchMember<IAScale> kMembers[] = {
    NUV_DISP_GET(1, IAScale, BorderColor),
    NUV_DISP_PUT(1, IAScale, BorderColor),
    NUV_DISP_GET(2, IAScale, BackColor),
    NUV_DISP_PUT(2, IAScale, BackColor),
    NUV_DISP_GET(3, IAScale, CaptionsColor),
    NUV_DISP_PUT(3, IAScale, CaptionsColor),
    NUV_DISP_GET(4, IAScale, TickColor),
    NUV_DISP_PUT(4, IAScale, TickColor),
    NUV_DISP_GET(5, IAScale, Visible, VT_BOOL),
    NUV_DISP_PUT(5, IAScale, Visible, VT_BOOL),
    NUV_DISP_GET(6, IAScale, ZoomButtons, VT_BOOL),
    NUV_DISP_PUT(6, IAScale, ZoomButtons, VT_BOOL),
    NUV_DISP_GET(7, IAScale, StartSelect),
    NUV_DISP_PUT(7, IAScale, StartSelect),
    NUV_DISP_GET(8, IAScale, EndSelect),
    NUV_DISP_PUT(8, IAScale, EndSelect),
    NUV_DISP_GET(9, IAScale, SelectedColor),
    NUV_DISP_PUT(9, IAScale, SelectedColor),
    NUV_DISP_GET(10, IAScale, CaptionFont),
    NUV_DISP_PUTREF(10, IAScale, CaptionFont),
    NUV_DISP_METHOD(11, IAScale, SelectionRange).named("StartSelect, EndSelect"),
    NUV_DISP_METHOD(12, IAScale, SetPos).named("newVal"),
    NUV_DISP_GET(13, IAScale, ScaleType),
    NUV_DISP_PUT(13, IAScale, ScaleType),
};

}  // namespace

// The array has static storage, so the span stays valid after the call.
std::span<const com::DispatchMember<IAScale>> ScaleFace::dispatchTable() { return kMembers; }

}  // namespace nuv::automation
