// Every clip of a control through the public interfaces, line by line from
// the top: visit(lineIndex, line, clipIndex, clip) returns whether to go on.
// Lines and clips the control cannot hand out are passed over.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

namespace nuv::hosts {

template <class Visit>
void forEachClip(IATimeLines& control, Visit&& visit)
{
    LONG lines = 0;
    control.get_Count(&lines);
    for (LONG i = 0; i < lines; ++i) {
        ComPtr<IATimeLine> line;
        LONG clips = 0;
        if (FAILED(control.get_Item(i, line.put())) || !line || FAILED(line->get_SelectionCount(&clips)))
            continue;
        for (LONG j = 0; j < clips; ++j) {
            ComPtr<IASelection> clip;
            if (FAILED(line->get_Selection(j, clip.put())) || !clip)
                continue;
            if (!visit(i, *line, j, *clip))
                return;
        }
    }
}

}  // namespace nuv::hosts
