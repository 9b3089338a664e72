/*
 * Applies the rules for the scale's selection and caption font, and derives the scale's height
 * from that font. Selection writes are clamped and compared with the stored values, then stored
 * before the event is raised, so a sink sees the new state; the redraw comes last. A caption font
 * is either borrowed from a font object, which is held to keep the handle valid, or created here
 * and deleted here. Each successful font change recomputes the height.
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

}  // namespace

// Channels saturate: a button face channel of 240 gives 255, not 270.
ScaleState::ScaleState() : selectedColor(shiftChannels(GetSysColor(COLOR_BTNFACE), 30)) {}

Scale::~Scale()
{
    // A handle obtained from the font object belongs to that object, so it is let go by releasing
    // the object; only a handle created here is deleted.
    m_state.captionFontObject = nullptr;
    if (m_state.ownedCaptionFont)
        DeleteObject(m_state.ownedCaptionFont);
}

LONG Scale::heightForFont(LONG lfHeight, LONG pixelsPerInch)
{
    const LONGLONG h = lfHeight;
    // At 96 pixels per inch, 18 gives 18 * 96 / 72 + 10 = 34; -20 gives 30, and -9 gives 19,
    // raised to 24. The 64-bit arithmetic keeps extreme heights from overflowing before the clamp.
    const LONGLONG height = h >= 0 ? h * pixelsPerInch / 72 + 10 : 10 - h;
    return static_cast<LONG>(std::clamp<LONGLONG>(height, kMinimumHeight, std::numeric_limits<LONG>::max()));
}

void Scale::recomputeHeight()
{
    LOGFONTW font{};
    // Without a readable font the previous height stays.
    if (m_state.captionFont && GetObjectW(m_state.captionFont, sizeof(font), &font) != 0)
        m_state.height = heightForFont(font.lfHeight, m_state.pixelsPerInch);
}

void Scale::ensureCaptionFont(LONG pixelsPerInch)
{
    if (m_state.captionFont)
        return;
    if (pixelsPerInch <= 0)
        pixelsPerInch = kDefaultPixelsPerInch;
    LOGFONTW font{};
    // At 96 pixels per inch this is 9.33 rounded to 9, negated to ask for a character height.
    font.lfHeight = -MulDiv(7, pixelsPerInch, 72);
    font.lfWeight = kDefaultWeight;
    // The count includes the terminating null.
    std::char_traits<char16_t>::copy(font.lfFaceName, kDefaultFace, std::size(kDefaultFace));
    HFONT handle = CreateFontIndirectW(&font);
    // Nothing has been stored yet, so a later call tries again.
    if (!handle)
        return;
    m_state.captionFont = handle;
    m_state.ownedCaptionFont = handle;
    m_state.pixelsPerInch = pixelsPerInch;
    recomputeHeight();
}

// Needs a control; callers handle the detached case first.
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

HRESULT Scale::writeSelectEdge(LONG ScaleState::*edge, LONG changeType, LONG newVal)
{
    ControlContext* control = m_control;
    if (!control) {
        m_state.*edge = newVal;
        return S_OK;
    }
    newVal = clampToRange(newVal);
    // Comparing after the clamp means that writing 150 to an edge already at a MaxPos of 100
    // raises no event.
    if (newVal == m_state.*edge)
        return S_OK;
    const bool gesture = m_state.gesture;
    // Outside a gesture, writing 30 to the start of 10 ... 20 ends as 20 ... 30: the written value
    // moves to the other edge.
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
    // The member is read again because a sink may have detached the scale during the event.
    if (m_control)
        m_control->refresh();
    return S_OK;
}

// ---- rules the automation members run (UI thread) ----

HRESULT Scale::selectRange(LONG StartSelect, LONG EndSelect)
{
    ControlContext* control = m_control;
    if (!control) {
        m_state.startSelect = StartSelect;
        m_state.endSelect = EndSelect;
        return S_OK;
    }
    StartSelect = clampToRange(StartSelect);
    EndSelect = clampToRange(EndSelect);
    // Ordering before the comparison makes 20, 10 equal to a stored 10 ... 20, which changes
    // nothing.
    if (StartSelect > EndSelect)
        std::swap(StartSelect, EndSelect);
    if (StartSelect == m_state.startSelect && EndSelect == m_state.endSelect)
        return S_OK;
    // Both edges are stored before the single event, so a sink never sees half of the new range.
    m_state.startSelect = StartSelect;
    m_state.endSelect = EndSelect;
    ComPtr<IAScale> keepAlive(this);
    control->events().firePosChange();
    if (m_control)
        m_control->refresh();
    return S_OK;
}

HRESULT Scale::setPos(LONG newVal)
{
    // The call goes through the interface, so the derived class's SelectionRange runs, with both
    // edges at the same position.
    IAScale* self = this;
    return self->SelectionRange(newVal, newVal);
}

HRESULT Scale::setCaptionFont(IFontDisp* newVal)
{
    if (!newVal)
        return S_OK;
    ComPtr<IFont> font;
    HRESULT hr = newVal->QueryInterface(IID_IFont, font.putVoid());
    if (FAILED(hr))
        return hr;
    if (!font)
        return E_NOINTERFACE;
    // Every step that can fail comes before the first change to the state, so an error leaves the
    // current font in place.
    HFONT handle = nullptr;
    hr = font->get_hFont(&handle);
    if (FAILED(hr))
        return hr;

    // The old font object is released after the lock: it may be the host's.
    ComPtr<IFont> previous;
    previous = std::exchange(m_state.captionFontObject, std::move(font));
    m_state.captionFont = handle;
    // By now captionFont names the new handle, so the deleted one is no longer in use.
    if (HFONT owned = std::exchange(m_state.ownedCaptionFont, nullptr))
        DeleteObject(owned);
    recomputeHeight();
    // Releasing may run the host's code, so it waits until the fields and the height agree.
    previous = nullptr;
    if (m_control)
        m_control->refresh();
    return S_OK;
}

HRESULT Scale::captionFont(IFontDisp** pVal)
{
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
        // A face name that fills the whole array may have no terminator; the search then stops at
        // the array's end.
        const auto faceEnd = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
        face.assign(std::begin(font.lfFaceName), faceEnd);
        const LONGLONG pixelsPerInch = m_state.pixelsPerInch > 0 ? m_state.pixelsPerInch : kDefaultPixelsPerInch;
        // Pixels become 1/10000 points, 72 * 10000 to the inch: a height of -9 at 96 pixels per
        // inch gives 67500, or 6.75 points.
        desc.cySize.int64 = std::llabs(static_cast<LONGLONG>(font.lfHeight)) * 720000 / pixelsPerInch;
        desc.sWeight = static_cast<SHORT>(font.lfWeight);
        desc.sCharset = font.lfCharSet;
        desc.fItalic = font.lfItalic ? TRUE : FALSE;
        desc.fUnderline = font.lfUnderline ? TRUE : FALSE;
        desc.fStrikethrough = font.lfStrikeOut ? TRUE : FALSE;
    }
    // The descriptor borrows this buffer, so the pointer is taken after the last change to face,
    // which must outlive the call below.
    desc.lpstrName = face.data();
    return OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(pVal));
}

}  // namespace nuv::model
