// The time scale above the lines — its colours, visibility, zoom
// buttons, label format, caption font and the scale selection
// (StartSelect ... EndSelect), which is the control's edit cursor or range.
//
// Without a control the selection values are stored as written.  With one
// they are clamped to MinPos ... MaxPos and changes raise PosChange, or
// PosChanging while a mouse gesture on the scale runs.
//
// State and rules; the automation members are the face's (automation::ScaleFace).
#pragma once

#include "model/ControlContext.h"
#include "model/UiThread.h"
#include "platform/com/ComObject.h"

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::model {

// The scale's fields with their values right after creation.  Rendering and
// persistence read them, on the UI thread like every writer.
struct ScaleState {
    ScaleState();  // SelectedColor derives from the button face at creation

    OLE_COLOR borderColor = 0x00000010;  // plain RGB 16, not a system colour
    OLE_COLOR backColor = 0x8000000F;
    OLE_COLOR captionsColor = 0x80000012;
    OLE_COLOR tickColor = 0;
    OLE_COLOR selectedColor = 0;  // button face + 30 per channel
    VARIANT_BOOL visible = 1;     // stored as written: 1, not VARIANT_TRUE
    VARIANT_BOOL zoomButtons = 1;
    ScaleType scaleType = stTime1;
    LONG startSelect = 0;
    LONG endSelect = 0;

    // Caption font: the handle in use, the font object it came from (putref)
    // or null, and a handle the scale created itself (freed by the scale).
    HFONT captionFont = nullptr;
    ComPtr<IFont> captionFontObject;
    HFONT ownedCaptionFont = nullptr;
    LONG pixelsPerInch = 96;
    LONG height = 24;  // pixels; from the caption font, at least 24

    bool gesture = false;  // a mouse gesture on the scale runs
    RECT rect{};           // drawing rectangle, given by every frame
};

class Scale : public IAScale, public UiThreadBound {
public:
    // What the face answers with this part of itself (com::implementationOf<Scale>).
    static constexpr IID kImplementationId = {0x29662B37, 0xD490, 0x4AE7, {0x82, 0xDF, 0x7D, 0x2E, 0xA9, 0x16, 0x3F, 0x95}};

    // Scale height for a caption font of logical height lfHeight: 10 - h for a
    // character height (h < 0), else h * ppi / 72 + 10; at least 24.
    static LONG heightForFont(LONG lfHeight, LONG pixelsPerInch);

    // The control the rules apply to; null detaches.  Not referenced.
    void setControl(ControlContext* control)
    {
        if (control)
            m_uiThread.bindTo(control->uiThreadId());
        m_control = control;
    }
    ControlContext* control() const { return m_control; }

    ScaleState& state() { return m_state; }
    const ScaleState& state() const { return m_state; }

    // ---- for rendering and the scale's mouse handling ----
    LONG height() const { return m_state.height; }
    void setRect(const RECT& rect) { m_state.rect = rect; }
    const RECT& rect() const { return m_state.rect; }
    void setGesture(bool active) { m_state.gesture = active; }
    bool inGesture() const { return m_state.gesture; }
    // Gives the scale its default caption font ("Small Fonts", 7 points at
    // pixelsPerInch) when it has none, and recomputes the height.
    void ensureCaptionFont(LONG pixelsPerInch);

    // ---- rules the automation members run (UI thread; the interface's HRESULTs) ----
    HRESULT selectRange(LONG StartSelect, LONG EndSelect);
    HRESULT setPos(LONG newVal);
    HRESULT setCaptionFont(IFontDisp* newVal);
    HRESULT captionFont(IFontDisp** pVal);

protected:
    Scale() = default;
    virtual ~Scale();

    // Stores a field and redraws.
    template <class T>
    HRESULT write(T ScaleState::*field, T newVal);
    // The shared rule of StartSelect (changeType 1) and EndSelect (2).
    HRESULT writeSelectEdge(LONG ScaleState::*edge, LONG changeType, LONG newVal);
    LONG clampToRange(LONG value) const;
    void recomputeHeight();

    ScaleState m_state;
    ControlContext* m_control = nullptr;
};

template <class T>
inline HRESULT Scale::write(T ScaleState::*field, T newVal)
{
    ControlContext* control = m_control;
    m_state.*field = newVal;
    if (control)
        control->refresh();
    return S_OK;
}

}  // namespace nuv::model
