// The IDispatch member table of IAItemColors, in dispatch-id order.
#include "automation/ItemColorsFace.h"

namespace nuv::automation {
namespace {

// Ties dispatch ids to the five colour properties; dispatchTable hands the array out. A getter and
// its setter share one id, and ids 4 and 6 are absent, so an id is not a position in the array.
const nuv::com::DispatchMember<IAItemColors> kMembers[] = {
    NUV_DISP_GET(1, IAItemColors, BackColor),
    NUV_DISP_PUT(1, IAItemColors, BackColor),
    NUV_DISP_GET(2, IAItemColors, CaptionColor),
    NUV_DISP_PUT(2, IAItemColors, CaptionColor),
    NUV_DISP_GET(3, IAItemColors, CaptionBackColor),
    NUV_DISP_PUT(3, IAItemColors, CaptionBackColor),
    NUV_DISP_GET(5, IAItemColors, BorderColor),
    NUV_DISP_PUT(5, IAItemColors, BorderColor),
    NUV_DISP_GET(7, IAItemColors, BoundaryCaptionColor),
    NUV_DISP_PUT(7, IAItemColors, BoundaryCaptionColor),
};

}  // namespace

// The span refers to a static array and copies nothing.
std::span<const com::DispatchMember<IAItemColors>> ItemColorsFace::dispatchTable() { return kMembers; }

}  // namespace nuv::automation
