/*
 * Holds the scale's colours, flags, selection and caption font, and serves them to automation
 * clients, with the property bodies run through onUiThread. Simple properties store the value and
 * redraw. Selection changes are clamped, compared with the current edges, stored, announced by an
 * event and then redrawn; without a control they are just stored. Replacing the caption font also
 * recomputes the scale's height. Event sinks run host code in the middle of a call, so m_control
 * is read again after each event.
 */
#include "model/Scale.h"

#include "events/EventSender.h"
#include "model/PropertyHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace nuv::model {
namespace {

constexpr LONG kDefaultPixelsPerInch = 96;
constexpr LONG kMinimumHeight = 24;
constexpr char16_t kDefaultFace[] = u"Small Fonts";
constexpr LONGLONG kDefaultSize = 7 * 10000;  // 7 points in units of 1/10000 point
constexpr SHORT kDefaultWeight = 400;

// Clients can bind to these numbers, so an id must keep its meaning. A property's get and put
// share one id. VT_BOOL is spelled out because VARIANT_BOOL is only a typedef of short, which the
// C++ type cannot tell apart from a number.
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

// The colour is computed once, so later changes of the system colour do not reach it. Channels
// saturate: 212 becomes 242, while 240 becomes 255 rather than wrapping.
ScaleState::ScaleState() : selectedColor(shiftChannels(GetSysColor(COLOR_BTNFACE), 30)) {}

HRESULT Scale::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

std::span<const nuv::com::DispatchMember<IAScale>> Scale::dispatchTable() { return kMembers; }

// Only the handle the scale created is deleted here. One obtained from IFont::get_hFont belongs to
// the font object and goes with it.
Scale::~Scale()
{
    m_state.captionFontObject = nullptr;
    if (m_state.ownedCaptionFont)
        DeleteObject(m_state.ownedCaptionFont);
}

// Works in 64 bits because negating the smallest LONG, or multiplying by the resolution, could
// overflow 32. Examples: -20 gives 30; 12 at 96 pixels per inch gives 12 * 96 / 72 + 10 = 26; -9
// gives 19, raised to 24.
LONG Scale::heightForFont(LONG lfHeight, LONG pixelsPerInch)
{
    const LONGLONG h = lfHeight;
    const LONGLONG height = h >= 0 ? h * pixelsPerInch / 72 + 10 : 10 - h;
    return static_cast<LONG>(std::clamp<LONGLONG>(height, kMinimumHeight, std::numeric_limits<LONG>::max()));
}

// With no font, or a handle GetObjectW cannot read, the previous height stays.
void Scale::recomputeHeight()
{
    LOGFONTW font{};
    if (m_state.captionFont && GetObjectW(m_state.captionFont, sizeof(font), &font) != 0)
        m_state.height = heightForFont(font.lfHeight, m_state.pixelsPerInch);
}

// An existing font wins, and then pixelsPerInch is not updated either. State changes only after
// the font is created, so a failure leaves captionFont null and a later call tries again.
void Scale::ensureCaptionFont(LONG pixelsPerInch)
{
    if (m_state.captionFont)
        return;
    if (pixelsPerInch <= 0)
        pixelsPerInch = kDefaultPixelsPerInch;
    LOGFONTW font{};
    // The negative sign asks for character height rather than cell height. At 96 pixels per inch
    // MulDiv rounds 9.33 to 9, so lfHeight is -9; at 192 it is -19, which gives a scale height of
    // 29.
    font.lfHeight = -MulDiv(7, pixelsPerInch, 72);
    font.lfWeight = kDefaultWeight;
    // std::size counts the terminating null, so the 12 units copied end the name within
    // lfFaceName.
    std::char_traits<char16_t>::copy(font.lfFaceName, kDefaultFace, std::size(kDefaultFace));
    HFONT handle = CreateFontIndirectW(&font);
    if (!handle)
        return;
    m_state.captionFont = handle;
    m_state.ownedCaptionFont = handle;
    m_state.pixelsPerInch = pixelsPerInch;
    recomputeHeight();
}

// Dereferences m_control, so callers must first check that there is one.
LONG Scale::clampToRange(LONG value) const
{
    const LONG minPos = m_control->minPos();
    const LONG maxPos = m_control->maxPos();
    if (value < minPos)
        return minPos;
    if (value > maxPos)
        return maxPos;
    return value;
}

// The value is neither validated nor compared with the old one, so writing the same value again
// still redraws.
template <class T>
HRESULT Scale::write(T ScaleState::*field, T newVal)
{
    ControlContext* control = m_control;
    m_state.*field = newVal;
    if (control)
        control->refresh();
    return S_OK;
}

HRESULT Scale::get_BorderColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.borderColor, pVal); });
}
HRESULT Scale::put_BorderColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::borderColor, newVal); });
}
HRESULT Scale::get_BackColor(OLE_COLOR* pVal) { return onUiThread([&] { return writeOut(m_state.backColor, pVal); }); }
HRESULT Scale::put_BackColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::backColor, newVal); });
}
HRESULT Scale::get_CaptionsColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.captionsColor, pVal); });
}
HRESULT Scale::put_CaptionsColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::captionsColor, newVal); });
}
HRESULT Scale::get_TickColor(OLE_COLOR* pVal) { return onUiThread([&] { return writeOut(m_state.tickColor, pVal); }); }
HRESULT Scale::put_TickColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::tickColor, newVal); });
}
HRESULT Scale::get_Visible(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(m_state.visible, pVal); }); }
HRESULT Scale::put_Visible(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return write(&ScaleState::visible, newVal); });
}
HRESULT Scale::get_ZoomButtons(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_state.zoomButtons, pVal); });
}
HRESULT Scale::put_ZoomButtons(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return write(&ScaleState::zoomButtons, newVal); });
}
HRESULT Scale::get_SelectedColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.selectedColor, pVal); });
}
HRESULT Scale::put_SelectedColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::selectedColor, newVal); });
}
HRESULT Scale::get_ScaleType(ScaleType* pVal) { return onUiThread([&] { return writeOut(m_state.scaleType, pVal); }); }
HRESULT Scale::put_ScaleType(ScaleType newVal)
{
    return onUiThread([&] { return write(&ScaleState::scaleType, newVal); });
}
HRESULT Scale::get_StartSelect(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.startSelect, pVal); }); }
HRESULT Scale::get_EndSelect(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.endSelect, pVal); }); }
HRESULT Scale::put_StartSelect(LONG newVal)
{
    return onUiThread([&] { return writeSelectEdge(&ScaleState::startSelect, 1, newVal); });
}
HRESULT Scale::put_EndSelect(LONG newVal)
{
    return onUiThread([&] { return writeSelectEdge(&ScaleState::endSelect, 2, newVal); });
}

HRESULT Scale::writeSelectEdge(LONG ScaleState::*edge, LONG changeType, LONG newVal)
{
    ControlContext* control = m_control;
    if (!control) {
        m_state.*edge = newVal;
        return S_OK;
    }
    newVal = clampToRange(newVal);
    // Compared after clamping: with a maximum of 100 and the edge already there, writing 150
    // raises no event. This also stops a sink that writes the same value back from recursing.
    if (newVal == m_state.*edge)
        return S_OK;
    // Outside a gesture the edges stay ordered, so a property may not read back as written: with
    // 10 ... 40, setting StartSelect to 60 gives 40 ... 60. During a gesture the same write leaves
    // 60 and 40, and PosChanging reports the edge being moved.
    const bool gesture = m_state.gesture;
    m_state.*edge = newVal;
    // During a gesture the edges may cross; the release puts them in order.
    if (!gesture && m_state.startSelect > m_state.endSelect)
        std::swap(m_state.startSelect, m_state.endSelect);
    ComPtr<IAScale> keepAlive(this);  // a sink may release the scale
    if (gesture) {
        const RECT band = m_state.rect;
        control->events().firePosChanging(changeType, control->posToX(band.left, band.right, newVal), band.bottom);
    } else {
        control->events().firePosChange();
    }
    // The sink may have detached the control, so the local pointer must not be used here.
    if (m_control)
        m_control->refresh();
    return S_OK;
}

HRESULT Scale::SelectionRange(LONG StartSelect, LONG EndSelect)
{
    return onUiThread([&] {
        ControlContext* control = m_control;
        if (!control) {
            m_state.startSelect = StartSelect;
            m_state.endSelect = EndSelect;
            return S_OK;
        }
        // Both edges are clamped before they are ordered: in a range of 0 ... 100, the arguments
        // 120 and 30 become 30 ... 100. The pair is stored in one step and raises a single
        // PosChange, even while a gesture runs.
        StartSelect = clampToRange(StartSelect);
        EndSelect = clampToRange(EndSelect);
        if (StartSelect > EndSelect)
            std::swap(StartSelect, EndSelect);
        if (StartSelect == m_state.startSelect && EndSelect == m_state.endSelect)
            return S_OK;
        m_state.startSelect = StartSelect;
        m_state.endSelect = EndSelect;
        ComPtr<IAScale> keepAlive(this);
        control->events().firePosChange();
        if (m_control)
            m_control->refresh();
        return S_OK;
    });
}

// Collapses the selection to a single position, so SetPos(50) puts both edges at 50. Clamping, the
// no-change check and the event come from SelectionRange.
HRESULT Scale::SetPos(LONG newVal)
{
    return onUiThread([&] {
        IAScale* self = this;
        return self->SelectionRange(newVal, newVal);
    });
}

// Builds a new font object from the handle in use instead of returning captionFontObject, so
// changes a client makes to the result do not alter the scale. The defaults set first apply when
// there is no readable handle.
HRESULT Scale::get_CaptionFont(IFontDisp** pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        *pVal = nullptr;

        FONTDESC desc{};
        desc.cbSizeofstruct = sizeof(desc);
        std::u16string face = kDefaultFace;
        desc.cySize.int64 = kDefaultSize;
        desc.sWeight = kDefaultWeight;
        desc.sCharset = 0;

        LOGFONTW font{};
        if (m_state.captionFont && GetObjectW(m_state.captionFont, sizeof(font), &font) != 0) {
            const auto faceEnd = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
            face.assign(std::begin(font.lfFaceName), faceEnd);
            const LONGLONG pixelsPerInch = m_state.pixelsPerInch > 0 ? m_state.pixelsPerInch : kDefaultPixelsPerInch;
            // Converts pixels to 1/10000 point; 720000 is 72 points per inch times 10000. The sign
            // only selects the kind of height, so it is dropped. An lfHeight of -9 at 96 gives
            // 67500, or 6.75 points: the default font does not read back as exactly 7.
            desc.cySize.int64 = std::llabs(static_cast<LONGLONG>(font.lfHeight)) * 720000 / pixelsPerInch;
            desc.sWeight = static_cast<SHORT>(font.lfWeight);
            desc.sCharset = font.lfCharSet;
            desc.fItalic = font.lfItalic ? TRUE : FALSE;
            desc.fUnderline = font.lfUnderline ? TRUE : FALSE;
            desc.fStrikethrough = font.lfStrikeOut ? TRUE : FALSE;
        }
        // Set only now because assigning face may move its buffer; face must also outlive the
        // creation call.
        desc.lpstrName = face.data();
        return OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(pVal));
    });
}

// A null font is accepted and leaves the current one in place. The steps that can fail come before
// any state changes, so an error also keeps the old font.
HRESULT Scale::putref_CaptionFont(IFontDisp* newVal)
{
    return onUiThread([&] {
        if (!newVal)
            return S_OK;
        ComPtr<IFont> font;
        HRESULT hr = newVal->QueryInterface(IID_IFont, font.putVoid());
        if (FAILED(hr))
            return hr;
        if (!font)
            return E_NOINTERFACE;
        HFONT handle = nullptr;
        hr = font->get_hFont(&handle);
        if (FAILED(hr))
            return hr;

        // The old font object is released after the lock: it may be the host's.
        ComPtr<IFont> previous;
        // Storing the font object keeps its handle valid, since the handle is only borrowed from
        // it. The old object is held in previous until captionFont no longer refers to its handle,
        // as the release may destroy that handle.
        previous = std::exchange(m_state.captionFontObject, std::move(font));
        m_state.captionFont = handle;
        if (HFONT owned = std::exchange(m_state.ownedCaptionFont, nullptr))
            DeleteObject(owned);
        // A negative lfHeight is used directly; only a positive one is scaled by the stored
        // pixelsPerInch.
        recomputeHeight();
        previous = nullptr;
        if (m_control)
            m_control->refresh();
        return S_OK;
    });
}

}  // namespace nuv::model
