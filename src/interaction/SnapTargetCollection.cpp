/*
 * Collects the positions that edges can snap to, as the flags in the host's snapMode select them,
 * and packs them into a SnapTargets with the grid step, the distance and a column mapping. The
 * helpers append to one vector in any order and may repeat a position, since the SnapTargets
 * constructor sorts it and removes duplicates. The positions are a snapshot, while the mapping
 * asks the host again at each query.
 */
#include "interaction/SnapTargetCollection.h"

#include "interaction/GestureHost.h"
#include "model/Line.h"
#include "model/Markers.h"
#include "model/Selection.h"
#include "platform/com/ComObject.h"

#include <algorithm>

namespace nuv::interaction {

namespace {

void addSelectionEdges(const GestureHost& host, const SnapExclusions& exclusions, std::vector<int64_t>& out)
{
    for (const ComPtr<model::Line>& line : host.lines()) {
        if (!line)
            continue;
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            // Matched by address; without this a moved selection would be held by the edges it had
            // at the start.
            if (!selection || std::find(exclusions.selections.begin(), exclusions.selections.end(), selection.get()) !=
                                  exclusions.selections.end())
                continue;
            out.push_back(selection->state().startPos);
            out.push_back(selection->state().endPos);
        }
    }
}

void addMarkers(const GestureHost& host, const SnapExclusions& exclusions, std::vector<int64_t>& out)
{
    IAMarkers* markers = host.markersObject();
    if (!markers)
        return;
    LONG count = 0;
    markers->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        LONG position = 0;
        // The default exclusion of -1 equals no index and so leaves out no marker; one that can't
        // be read is skipped.
        if (i != exclusions.marker && SUCCEEDED(markers->get_Marker(i, &position)))
            out.push_back(position);
    }
}

void addCursor(const GestureHost& host, std::vector<int64_t>& out)
{
    IAScale* scale = host.scaleObject();
    if (!scale)
        return;
    LONG start = 0, end = 0;
    scale->get_StartSelect(&start);
    scale->get_EndSelect(&end);
    out.push_back(start);
    if (end != start)
        out.push_back(end);
}

}  // namespace

SnapTargets collectSnapTargets(const GestureHost& host, bool suspended, const SnapExclusions& exclusions, LONG left,
                               LONG right)
{
    const model::EditingOptions& options = host.editingOptions();
    if (suspended || !options.snapping())
        return {};
    std::vector<int64_t> positions;
    if (options.snapMode & snapSelections)
        addSelectionEdges(host, exclusions, positions);
    if (options.snapMode & snapMarkers)
        addMarkers(host, exclusions, positions);
    if ((options.snapMode & snapCursor) && !exclusions.cursor)
        addCursor(host, positions);
    const int64_t grid = (options.snapMode & snapScaleTicks) ? host.scaleTickStep() : 0;
    const GestureHost* mapping = &host;
    // Holds a raw pointer to the host, which must therefore outlive the returned targets; left and
    // right are copied and stay fixed.
    return SnapTargets(std::move(positions), grid, options.snapDistance, [mapping, left, right](int64_t position) {
        return int64_t{mapping->posToX(left, right, geometry::saturate(position), false)};
    });
}

}  // namespace nuv::interaction
