#include "MixRange.h"

#include <algorithm>

namespace nuv::tools {

MixRange chooseMixRange(IATimeLines& control, const ProjectDiagnosis& diagnosis, const MixRangeRequest& request)
{
    LONG minPos = 0, maxPos = 0;
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    MixRange range;
    switch (request.kind) {
    case MixRangeRequest::Kind::kGiven:
        range.start = request.start;
        range.end = request.end;
        break;
    case MixRangeRequest::Kind::kToMaxPos:
        range.start = minPos;
        range.end = maxPos;
        break;
    case MixRangeRequest::Kind::kClips:
        range.start = minPos;
        range.end = diagnosis.playingEnd >= 0 ? diagnosis.playingEnd : std::max(diagnosis.anyEnd, minPos);
        break;
    }
    if (range.end > maxPos) {
        range.cutAtMaxPos = true;
        range.end = maxPos;
    }
    range.end = std::max(range.end, range.start);
    return range;
}

}  // namespace nuv::tools
