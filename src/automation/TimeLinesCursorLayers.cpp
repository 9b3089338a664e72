// The layers a frame draws over the scale — markers, the scale's selection
// cursor, the edit guides of the selected line and the end marker — and the
// look of the drag feedback the frame pipeline draws over the frozen picture.
#include "automation/TimeLines.h"

#include "model/Line.h"
#include "model/Markers.h"
#include "model/Selection.h"
#include "platform/gfx/Canvas.h"
#include "render/Colors.h"
#include "render/CursorDrawer.h"
#include "render/Fonts.h"
#include "render/MarkerDrawer.h"
#include "render/SnapGuide.h"

#include <limits>
#include <vector>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

namespace {

// Turns the stored LONG minimum, which composeFrame writes for cursor types other than scsScale
// and scsFull, into kNoLines. Other values pass through as a y coordinate: under scsScale an area
// top of 2 and a scale height of 20 are stored as 22 and come back as 22.
int cursorBottomOf(LONG stored)
{
    return stored == std::numeric_limits<LONG>::min() ? render::CursorFrame::kNoLines : int(stored);
}

// A markers object of another origin is read through its interface.
void readMarkers(IAMarkers& markers, std::vector<LONG>& positions, std::vector<OLE_COLOR>& colours)
{
    LONG count = 0;
    markers.get_Count(&count);
    // A negative count gives empty lists. Both lists have the same size and start zeroed, so an
    // entry whose getter writes nothing stays 0.
    positions.assign(size_t(std::max<LONG>(count, 0)), 0);
    colours.assign(positions.size(), 0);
    for (LONG i = 0; i < LONG(positions.size()); ++i) {
        markers.get_Marker(i, &positions[size_t(i)]);
        markers.get_MarkerColor(i, &colours[size_t(i)]);
    }
}

}  // namespace

// Fills the shared cursor frame first and then draws, each layer over the one before. composeFrame
// must already have stored the cursor bottom and laid out the scroll bars, because both are read
// back here.
void TimeLines::drawCursorLayers(gfx::Canvas& canvas, const gfx::Rect& area, int linesRight, LONG scaleHeight,
                                 LONG hScroll)
{
    render::CursorFrame& frame = m_frames.cursorFrame();
    frame.area = area;
    frame.scaleHeight = scaleHeight;
    frame.hScrollHeight = hScroll;
    frame.linesRight = linesRight;
    // The axis ends at linesRight, not area.right, so the strip taken by a visible vertical scroll
    // bar is left out of it.
    frame.axis = timeAxis(area.left, linesRight);
    frame.view = viewRange();
    frame.cursorBottom = cursorBottomOf(m_frames.cursorBottom());
    frame.style = m_props.cursorStyle;

    if (IAMarkers* markers = m_props.markers.get()) {
        const render::MarkerLook look{render::argbFromOleColor(m_props.markerColor), m_props.numberPosition,
                                      render::fontSpecOf(m_props.captionFont)};
        if (const auto* own = nuv::com::implementationOf<model::Markers>(markers)) {
            render::drawMarkers(canvas, frame, own->positions(), own->colors(), look);
        } else {
            std::vector<LONG> positions;
            std::vector<OLE_COLOR> colours;
            readMarkers(*markers, positions, colours);
            render::drawMarkers(canvas, frame, positions, colours, look);
        }
    }

    if (IAScale* scale = m_props.scale.get()) {
        // Both start at 0 because the getters' results are not checked; one that writes nothing
        // leaves a defined value.
        LONG startSelect = 0;
        LONG endSelect = 0;
        scale->get_StartSelect(&startSelect);
        scale->get_EndSelect(&endSelect);
        render::drawScaleCursor(canvas, frame, startSelect, endSelect, render::argbFromOleColor(m_props.cursorColor),
                                render::argbFromOleColor(m_props.selCursorColor));
    }

    if (m_props.cursorType != scsNone) {
        // Without a line at the selected index no guides are drawn, while the end marker and the
        // snap guide below still are.
        if (const model::Line* line = lineAt(m_lines.selectedIndex())) {
            std::vector<render::EditGuideSource> guides;
            // Null entries and selections whose edit state does not pass model::edits are skipped,
            // so one line can give several guides or none.
            for (const ComPtr<model::Selection>& selection : line->selections()) {
                if (!selection || !model::edits(selection->state().editState))
                    continue;
                const model::SelectionState& s = selection->state();
                guides.push_back({s.startPos, s.endPos, s.fadeInLen, s.fadeOutLen, s.fadeEnabled != VARIANT_FALSE,
                                  s.editState});
            }
            render::drawEditGuides(canvas, frame, guides, render::argbFromOleColor(m_props.selCursorColor));
        }
    }

    render::drawEndMarker(canvas, frame, m_props.endMarkerPos);
    // Tests whether a guide is present, not its value, so a guide at position 0 is drawn too.
    if (const std::optional<LONG>& guide = m_editing.snapGuide())
        render::drawSnapGuide(canvas, frame, *guide, render::argbFromOleColor(m_props.cursorColor));
}

render::DragFeedbackLook TimeLines::dragFeedbackLook() const
{
    // The values are matched to the struct's fields by order alone. The high bit marks a system
    // colour index, so COLOR_BTNHIGHLIGHT (20) becomes 0x80000014, looked up anew on each call.
    return {render::argbFromOleColor(m_props.selCursorColor),
            render::argbFromOleColor(0x80000000 | COLOR_BTNHIGHLIGHT),
            render::argbFromOleColor(0x80000000 | COLOR_3DDKSHADOW),
            m_props.borderStyle,
            m_props.cursorType,
            m_props.chamfer,
            render::argbFromOleColor(m_props.cursorColor)};
}

}  // namespace nuv::automation
