// The frame's scroll-bar and scale layers: the control's state turned into
// the looks of src/render and handed to their drawers.
#include "automation/TimeLines.h"

#include "model/Markers.h"
#include "render/MarkerDrawer.h"
#include "render/RoundScaleTicks.h"
#include "render/ScaleTicks.h"

#include "model/Scale.h"
#include "platform/gfx/Canvas.h"
#include "render/Colors.h"
#include "render/Fonts.h"
#include "render/LineLook.h"
#include "render/ScaleBandPicture.h"
#include "render/ScaleDrawer.h"
#include "render/ScrollBarDrawer.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

namespace {

// An OLE_COLOR with its high bit set names a system colour by index instead of holding RGB bytes,
// so COLOR_BTNSHADOW (16) becomes 0x80000010 and argbFromOleColor has to resolve it.
gfx::Argb systemColour(int index) { return render::argbFromOleColor(0x80000000u | index); }

// The button face colour is stored before the scale is asked, so it is the answer both without a
// scale and when the getter fails without writing.
OLE_COLOR scaleBackColor(IAScale* scale)
{
    OLE_COLOR back = 0x80000000u | COLOR_BTNFACE;
    if (scale)
        scale->get_BackColor(&back);
    return back;
}

// The label font of any scale object: this library's scale keeps a handle
// (and makes its default at the first drawing); another one is asked for
// its font object.
gfx::FontDescription scaleFont(IAScale* scale, int pixelsPerInch)
{
    // A null result means the scale is not this library's class, and only the interface route
    // below is left. The font is ensured before state() is read, since the handle may not exist
    // until then.
    if (auto* own = nuv::com::implementationOf<model::Scale>(scale)) {
        own->ensureCaptionFont(pixelsPerInch);
        return render::fontSpecOf(own->state().captionFont);
    }
    ComPtr<IFontDisp> fontDisp;
    ComPtr<IFont> font;
    // The handle stays null when any step of the chain fails, and fontSpecOf is then given null.
    // The font object owns the handle, so it is not deleted here.
    HFONT handle = nullptr;
    if (SUCCEEDED(scale->get_CaptionFont(fontDisp.put())) && fontDisp &&
        SUCCEEDED(fontDisp->QueryInterface(IID_IFont, font.putVoid())) && font)
        font->get_hFont(&handle);
    return render::fontSpecOf(handle);  // read while the font object is held
}

// The scale must not be null: drawScaleBand returns before this call when there is none. Getter
// results are not checked; a colour getter that fails without writing leaves the preset 0, which
// is black as an OLE_COLOR.
render::ScaleLook scaleLookOf(IAScale* scale, int pixelsPerInch)
{
    OLE_COLOR border = 0, back = 0, captions = 0, tick = 0, selected = 0;
    VARIANT_BOOL zoomButtons = VARIANT_FALSE;
    render::ScaleLook look;
    scale->get_BorderColor(&border);
    scale->get_BackColor(&back);
    scale->get_CaptionsColor(&captions);
    scale->get_TickColor(&tick);
    scale->get_SelectedColor(&selected);
    scale->get_ZoomButtons(&zoomButtons);
    scale->get_ScaleType(&look.type);
    scale->get_StartSelect(&look.startSelect);
    scale->get_EndSelect(&look.endSelect);
    look.border = render::argbFromOleColor(border);
    look.back = render::argbFromOleColor(back);
    look.captions = render::argbFromOleColor(captions);
    look.tick = render::argbFromOleColor(tick);
    look.selected = render::argbFromOleColor(selected);
    // VARIANT_TRUE is -1, not 1, so the flag is compared with VARIANT_FALSE and any nonzero value
    // counts as on.
    look.zoomButtons = zoomButtons != VARIANT_FALSE;
    look.font = scaleFont(scale, pixelsPerInch);
    return look;
}

}  // namespace

// Both bars share one look, whose background is the scale's back colour, so they match the band
// even though the scale is a separate object.
void TimeLines::drawScrollBars(gfx::Canvas& canvas)
{
    const render::BoxEdges edges{render::argbFromOleColor(m_props.highlightColor),
                                 render::argbFromOleColor(m_props.shadowColor)};
    const render::ScrollBarLook look =
        render::scrollBarLook(m_props.borderStyle, render::argbFromOleColor(scaleBackColor(m_props.scale.get())),
                              render::argbFromOleColor(m_props.borderColor), systemColour(COLOR_BTNSHADOW), edges);
    // A bar is painted only when it exists and its input part holds a non-empty rectangle. Nothing
    // is laid out here: applyVScrollLayout does that for the vertical bar and has to run earlier
    // in the frame.
    auto draw = [&](const ScrollBarModel& bar, const ScrollBarInput& input) {
        if (bar.exists() && !input.parts().bar.empty())
            render::drawScrollBar(canvas, input.parts(), look, input.hold(), input.thumbShown(), input.storedThumb());
    };
    draw(m_view.vScrollBar(), m_pointer.vScrollInput());
    draw(m_view.hScrollBar(), m_pointer.hScrollInput());
}

void TimeLines::drawScaleBand(gfx::Canvas& canvas, const gfx::Rect& scaleRect)
{
    IAScale* scale = m_props.scale.get();
    // Cleared ahead of the early return, so that a control without a scale does not keep the flag
    // from an earlier frame.
    m_pointer.zoomButtons().shown = false;
    if (!scale)
        return;
    const render::ScaleLook look = scaleLookOf(scale, kDpi);

    render::ScaleContext context;
    context.headerBoxStyle = render::headerBoxStyle(m_props.borderStyle);
    context.edges = {render::argbFromOleColor(m_props.highlightColor), render::argbFromOleColor(m_props.shadowColor)};
    context.headerLen = m_props.headerLen;
    context.bodyInset = bodyInset();
    context.view = viewRange();
    context.frameRate = m_view.recalcFramerate();
    context.zoomLook.controlBorderStyle = m_props.borderStyle;
    context.zoomLook.controlBorderColour = render::argbFromOleColor(m_props.borderColor);
    context.zoomLook.buttonShadow = systemColour(COLOR_BTNSHADOW);
    context.zoomLook.edges = context.edges;
    context.pressed = m_pointer.zoomButtons().pressed;

    // The rectangles are kept in the pointer part and painted from there below, so both work with
    // the same placement. They are stored even when the scale hides its buttons; only the shown
    // flag tells the difference.
    m_pointer.zoomButtons().rects = render::placeZoomButtons(scaleRect, bodyLeft(scaleRect.left));
    m_pointer.zoomButtons().shown = look.zoomButtons;
    // The axis is derived from the context, so the header width, inset and view range are filled
    // in before this call.
    const geometry::TimeAxis axis = render::scaleAxis(scaleRect, context);
    context.roundSteps = m_editing.options().roundScale();
    if (context.roundSteps) {
        // Both branches report their tick step, so the editing part follows the scale mode drawn
        // in this frame.
        m_editing.noteScaleTickStep(render::roundScaleStepInFrames(axis, context.view, look.type, context.frameRate));
        // The markers' numbers over the band: the labels yield to them.
        const auto* markers = nuv::com::implementationOf<model::Markers>(m_props.markers.get());
        // Positions can be read only from this library's own markers object; with another one, or
        // none, the list stays empty and no label has to yield.
        if (markers && m_props.numberPosition == mdUp) {
            const gfx::FontDescription font = render::fontSpecOf(m_props.captionFont);
            const std::vector<LONG>& positions = markers->positions();
            for (size_t i = 0; i < positions.size(); ++i)
                context.markerNumbers.push_back(render::markerNumberRect(
                    canvas, font, geometry::posToX(axis, context.view, positions[i], false), scaleRect.bottom - 13, i));
        }
    } else {
        m_editing.noteScaleTickStep(render::planScaleTicks(axis, context.view, 1).step);
    }
    // The context must be complete by now, marker numbers included. The buttons are painted after
    // the band, which would otherwise cover them.
    m_frames.scaleBand().draw(canvas, scaleRect, look, context);
    render::drawZoomButtons(canvas, m_pointer.zoomButtons().rects, look, context);
}

}  // namespace nuv::automation
