// The control's own property values, which the face (TimeLines) stores and
// reads: nothing outside the control sees them but through its members.
#pragma once

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>

#include <string>

namespace nuv::automation {

// The values of the control's own properties — layout, appearance, editing
// switches and the option objects — with their values right after
// construction.  The face keeps them (the lines, the view and the frames
// are parts of their own); they belong to the UI thread.
struct ControlProperties {
    // ---- layout ----
    SIZE extent = {5080, 5080};  // HIMETRIC, as the host set it (2 x 2 inches by default)
    LONG lineHeight = 60;  // never below 10
    LONG headerLen = 62;
    SHORT fixedLines = 0;
    LONG chamfer = 6;
    ModeDraw numberPosition = mdUp;
    std::u16string caption;
    // The caption font: the host's font object keeps the handle alive.  A
    // default handle created by the first frame is owned (ownsCaptionFont).
    ComPtr<IFont> captionFontObject;
    HFONT captionFont = nullptr;
    bool ownsCaptionFont = false;

    // ---- appearance ----
    BorderStyle borderStyle = bsLowered;
    OLE_COLOR borderColor = 0x80000010;     // button shadow
    OLE_COLOR backColor = 0x8000000F;       // button face
    OLE_COLOR highlightColor = 0x80000014;  // button highlight
    OLE_COLOR shadowColor = 0x80000010;     // button shadow
    OLE_COLOR cursorColor = RGB(0, 128, 0);
    OLE_COLOR selCursorColor = RGB(255, 128, 0);
    OLE_COLOR markerColor = RGB(192, 0, 0);
    OLE_COLOR envelopeColor = RGB(122, 219, 5);
    OLE_COLOR envelopeTickColor = RGB(253, 237, 81);
    CursorStyle cursorStyle = csDot;
    CursorType cursorType = scsScale;
    VARIANT_BOOL gradient = VARIANT_FALSE;
    VARIANT_BOOL levelTick = VARIANT_FALSE;
    VARIANT_BOOL checkBoxes = VARIANT_TRUE;
    VARIANT_BOOL scrollVisible = VARIANT_FALSE;
    SHORT envelopeType = 1;
    SHORT lineType = 0;

    // ---- editing switches ----
    VARIANT_BOOL envelope = VARIANT_FALSE;
    bool superposition = false;
    VARIANT_BOOL resizeLine = VARIANT_TRUE;
    LONG endMarkerPos = -1;            // -1: no end marker

    // ---- owned objects ----
    std::u16string workingDir;
    ComPtr<IAScrollBarOptions> hScroll;
    ComPtr<IAScrollBarOptions> vScroll;
    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
};

}  // namespace nuv::automation
