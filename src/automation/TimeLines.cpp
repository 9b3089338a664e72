// Construction, teardown and the members of the control whose rules the
// control object states itself.
#include "automation/TimeLines.h"


#include "control/WorkingFolder.h"

#include "automation/TimeLinesEvents.h"
#include "model/Line.h"
#include "model/Markers.h"
#include "model/PropertyHelpers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "model/Selection.h"
#include "model/UpdateGuard.h"
#include "platform/com/ClassTable.h"
#include <nuv/BstrUtf8.h>
#include <nuv/Variant.h>
#include "platform/gfx/Surface.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

using model::copyString;
using model::writeOut;

namespace {

// Builds the control and takes it down, and serves the members that store a setting and repaint.
// CreateInstance constructs the control, picks its working folder and makes the four option
// objects, and only then hands it out. Members run inside onUiThread and keep their settings in
// m_props, while rates and positions come from m_view and lines from m_lines. Setters that reach
// into selections also mark the lines dirty, so that the next frame draws them anew. SetSite and
// OnWindowMessage tie the control to its window, and the destructor undoes everything in a fixed
// order.
bool equalKey(BSTR name, std::u16string_view key)
{
    return std::u16string_view(name ? name : u"", SysStringLen(name)) == key;
}

// The 32-bit value field of an additional parameter.  Integer and boolean
// variants are read raw (their low bits are the value); other types, and
// values passed by reference, are converted first so that a double or a
// string does not yield the bits of a pointer or of a mantissa.
bool additionalParamValue(const VARIANT& value, LONG* result)
{
    // VariantCopyInd follows a VT_BYREF variant to the value it points at, so the switch below
    // meets direct types only and the caller's VARIANT stays as it was. If the copy fails, *result
    // is not written.
    nuv::Variant held;
    VARIANT& direct = *held.put();
    if (FAILED(VariantCopyInd(&direct, &value)))
        return false;
    bool ok = true;
    switch (direct.vt) {
    case VT_EMPTY:
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_BOOL:
    case VT_ERROR:
    case VT_I8:
    case VT_UI8: {
        // Sign-extend the narrow types the way their value field reads.
        switch (direct.vt) {
        case VT_I1: *result = static_cast<signed char>(direct.cVal); break;
        case VT_UI1: *result = direct.bVal; break;
        case VT_I2: *result = direct.iVal; break;
        case VT_BOOL: *result = direct.boolVal; break;
        case VT_UI2: *result = direct.uiVal; break;
        case VT_EMPTY: *result = 0; break;
        // Keeps the low 32 bits of the union, which is the whole value for the 32-bit types and
        // the lower half for VT_I8 and VT_UI8. A VT_I8 of 0x1FFFFFFFF gives 0xFFFFFFFF, which
        // reads as -1.
        default: *result = static_cast<LONG>(static_cast<uint32_t>(direct.ullVal & 0xFFFFFFFFu)); break;
        }
        break;
    }
    default: {
        // OLE does the conversion: the double 2.6 becomes 3 and the string "12" becomes 12, while
        // the string "abc" fails, returns false and leaves *result alone.
        nuv::Variant converted;
        ok = SUCCEEDED(VariantChangeType(converted.put(), &direct, 0, VT_I4));
        if (ok)
            *result = converted.get().lVal;
        break;
    }
    }
    return ok;
}

// Every selection of every line, in order.
template <class F>
void forEachSelection(const std::vector<ComPtr<model::Line>>& lines, F&& visit)
{
    // Empty slots are skipped, so visit gets a real selection each time. The loop walks the
    // caller's vector itself, so visit must not add or remove lines while it runs.
    for (const ComPtr<model::Line>& line : lines) {
        if (!line)
            continue;
        for (const ComPtr<model::Selection>& selection : line->selections())
            if (selection)
                visit(*selection);
    }
}

}  // namespace

// ---- construction and teardown ----

TimeLines::TimeLines()
    : m_sinks(std::make_unique<EventSinks>(static_cast<IConnectionPointContainer*>(this))),
      m_self(events::OwnerHandle::make(static_cast<IATimeLines*>(this)))
{
    // The events keep a bare pointer to the sinks, which m_sinks owns. The destructor therefore
    // sets this source back to null before the member goes.
    m_events.setSinkSource(m_sinks.get());
    m_events.setHandOver(&m_handOver);
    // The owner is passed as the handle and not as a plain this, because the destructor clears the
    // handle while the event object still exists.
    m_events.setOwner(m_self, m_uiThread.id());
}

HRESULT TimeLines::CreateInstance(REFIID riid, void** ppv)
{
    // *ppv is cleared before the first step that can fail, so a host that gets an error also finds
    // null. The local ComPtr owns the control until QueryInterface has added the host's reference.
    // On an early return it lets go and the destructor runs on a partly built control, so the
    // destructor must cope with option slots that were never filled.
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<TimeLines> control = create();
    if (!control || !control->m_sinks->valid())
        return E_OUTOFMEMORY;
    control->initWorkingDir();
    // Every member assumes the four option objects exist, so a control that
    // could not create one of them is not handed out at all.
    if (const HRESULT hr = control->createOptionObjects(); FAILED(hr))
        return hr;
    return control->QueryInterface(riid, ppv);
}

void TimeLines::initWorkingDir()
{
    m_props.workingDir = Utf16FromUtf8(defaultWorkingFolder());
}

// Each object is made through COM by its class id, and then its model part is told which control
// it belongs to. The first failure returns at once and leaves the earlier slots filled; the
// destructor detaches those.
HRESULT TimeLines::createOptionObjects()
{
    HRESULT hr = CoCreateInstance(CLSID_CAScrollBarOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IAScrollBarOptions,
                                  m_props.hScroll.putVoid());
    if (FAILED(hr))
        return hr;
    if (auto* options = nuv::com::implementationOf<model::ScrollBarOptions>(m_props.hScroll.get()))
        options->setControl(this);
    // The horizontal page step is the frame rate cut to a whole number, so a rate of 29.97 gives
    // 29.
    m_props.hScroll->put_LargeChange(static_cast<LONG>(m_view.recalcFramerate()));

    hr = CoCreateInstance(CLSID_CAScrollBarOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IAScrollBarOptions,
                          m_props.vScroll.putVoid());
    if (FAILED(hr))
        return hr;
    if (auto* options = nuv::com::implementationOf<model::ScrollBarOptions>(m_props.vScroll.get()))
        options->setControl(this);
    // The vertical steps follow the line height: a height of 50 gives a page step of 50 and a
    // small step of 5. put_LineHeight applies the same rule and has to be changed together with
    // this.
    m_props.vScroll->put_LargeChange(m_props.lineHeight);
    m_props.vScroll->put_SmallChange(m_props.lineHeight / 10);

    hr = CoCreateInstance(CLSID_CAScale, nullptr, CLSCTX_INPROC_SERVER, IID_IAScale, m_props.scale.putVoid());
    if (FAILED(hr))
        return hr;
    if (auto* scale = nuv::com::implementationOf<model::Scale>(m_props.scale.get()))
        scale->setControl(this);

    hr = CoCreateInstance(CLSID_CAMarkers, nullptr, CLSCTX_INPROC_SERVER, IID_IAMarkers, m_props.markers.putVoid());
    if (FAILED(hr))
        return hr;
    if (auto* markers = nuv::com::implementationOf<model::Markers>(m_props.markers.get()))
        markers->setControl(this);
    return S_OK;
}

// Lets go of an option object that the host may go on using. Its back pointer is cleared only if
// it still names this control, because the object may have been attached to another control in the
// meantime and must keep that one. The pointer is cleared before the slot, since dropping the slot
// may release the last reference and end the object.
template <class Impl, class Iface>
static void detachOption(ComPtr<Iface>& slot, model::ControlContext* control)
{
    if (auto* impl = nuv::com::implementationOf<Impl>(slot.get()); impl && impl->control() == control)
        impl->setControl(nullptr);
    slot = nullptr;
}

TimeLines::~TimeLines()
{
    // From here on the reference count is zero: work still queued at the
    // site finds the handle empty and does nothing, events go out without
    // the keep-alive reference, and nothing paints.
    m_self->clear();
    // The gestures close without events; the scroll-bar repeat stops here,
    // its steps still queued at the site find no control.
    m_pointer.abandon();
    m_frames.disablePainting();
    m_closing = true;
m_jobs.finishAll();  // stops the progress ticker and fires EndDrawing

    // A line the host still holds lives on, detached; the others go now.
    m_lines.removeAll();

    // After this point no option object points back here, even if the host keeps it longer than
    // the control.
    detachOption<model::ScrollBarOptions>(m_props.hScroll, this);
    detachOption<model::ScrollBarOptions>(m_props.vScroll, this);
    detachOption<model::Scale>(m_props.scale, this);
    detachOption<model::Markers>(m_props.markers, this);

    // Only a font handle the control made is deleted. One that came through putref_CaptionFont
    // belongs to the IFont object, which is released just below.
    if (m_props.ownsCaptionFont && m_props.captionFont)
        DeleteObject(m_props.captionFont);
    m_props.captionFont = nullptr;
    m_props.captionFontObject = nullptr;

    // The sinks close this late because finishAll above still fires EndDrawing through them.
    m_sinks->close();
    m_events.setSinkSource(nullptr);
}

// type_identity_t keeps newVal out of the deduction, so T comes from the field alone and the value
// converts to it. A field and an argument of slightly different types therefore still compile.
template <class T>
HRESULT TimeLines::storeAndRefresh(T& field, std::type_identity_t<T> newVal)
{
    field = newVal;
    refresh();
    return S_OK;
}

// The counterpart of storeAndRefresh for values that need only invalidate, such as the cursor and
// background colours.
template <class T>
HRESULT TimeLines::storeAndInvalidate(T& field, std::type_identity_t<T> newVal)
{
    field = newVal;
    invalidate();
    return S_OK;
}

// apply runs on the selections first and the lines are marked dirty afterwards, both while the
// guard is held. The guard ends with the function, so the single frame it allows sees the changed
// selections and the dirty marks together. A setter that uses this needs no refresh of its own.
template <class F>
void TimeLines::applyToEverySelection(F&& apply)
{
    const model::UpdateGuard update(this);  // one frame for the whole change
    forEachSelection(m_lines.lines(), apply);
    markLinesWithSelectionsDirty();
}

void TimeLines::markLinesWithSelectionsDirty() { m_lines.markDirtyWithSelections(); }

void TimeLines::markAllLinesDirty() { m_lines.markAllDirty(); }

// ---- simple properties ----

HRESULT TimeLines::get_WorkingDir(BSTR* pVal)
{
    return onUiThread([&] { return copyString(m_props.workingDir, pVal); });
}

HRESULT TimeLines::put_WorkingDir(BSTR newVal)
{
    // The text is stored as given. Nothing here checks that the folder exists or creates it.
    return onUiThread([&] { return model::storeString(m_props.workingDir, newVal); });
}

HRESULT TimeLines::get_CaptionFont(IFontDisp** pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        if (!m_site)
            return S_OK;  // no window: the out argument stays as it is
        // The description starts with a default face and size. They stand when no caption font is
        // set or when GetObjectW cannot read the handle, so the caller still gets a font object.
        FONTDESC desc{};
        desc.cbSizeofstruct = sizeof(FONTDESC);
        std::u16string face = u"Small Fonts";
        desc.cySize.int64 = 70000;  // 7 points
        desc.sWeight = 400;
        LOGFONTW logFont{};
        if (m_props.captionFont && GetObjectW(m_props.captionFont, sizeof(logFont), &logFont) > 0) {
            face.assign(logFont.lfFaceName, std::char_traits<char16_t>::length(logFont.lfFaceName));
            // lfHeight is in pixels and negative when it gives the character height, hence the
            // absolute value. cySize counts ten-thousandths of a point and a point is 1/72 inch,
            // so the factor is 72 * 10000. With a kDpi of 96, a height of -12 gives 12 * 720000 /
            // 96 = 90000, which is 9 points.
            desc.cySize.int64 = static_cast<LONGLONG>(std::llabs(logFont.lfHeight)) * 720000 / kDpi;
            desc.sWeight = static_cast<SHORT>(logFont.lfWeight);
            desc.sCharset = logFont.lfCharSet;
            desc.fItalic = logFont.lfItalic != 0;
            desc.fUnderline = logFont.lfUnderline != 0;
            desc.fStrikethrough = logFont.lfStrikeOut != 0;
        }
        // The pointer is taken only now, because the assign above may have moved the string's
        // buffer. face must stay in scope until the font has been created.
        desc.lpstrName = face.data();
        return OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(pVal));
    });
}

HRESULT TimeLines::putref_CaptionFont(IFontDisp* newVal)
{
    return onUiThread([&] {
        // Null is accepted and changes nothing; it does not put the default font back.
        if (!newVal)
            return S_OK;
        // The new handle is fetched completely before the old font is touched, so each failure
        // above the switch leaves the present caption font in use.
        ComPtr<IFont> font;
        if (const HRESULT hr = newVal->QueryInterface(IID_IFont, font.putVoid()); FAILED(hr))
            return hr;
        HFONT handle = nullptr;
        if (const HRESULT hr = font->get_hFont(&handle); FAILED(hr))
            return hr;
        if (m_props.ownsCaptionFont && m_props.captionFont)
            DeleteObject(m_props.captionFont);
        // The handle belongs to the IFont object and must not be deleted by the control. If this
        // flag stayed true, the next put or the destructor would delete a font that the object
        // still uses.
        m_props.ownsCaptionFont = false;
        m_props.captionFont = handle;
        m_props.captionFontObject = std::move(font);  // keeps the handle valid
        // The header is measured again with the new font, so this has to come after the handle is
        // in place.
        recalcHeaderWidth();
        return S_OK;
    });
}

HRESULT TimeLines::get_MinPos(LONG* pVal) { return onUiThread([&] { return writeOut(m_view.minPos(), pVal); }); }
HRESULT TimeLines::get_MaxPos(LONG* pVal) { return onUiThread([&] { return writeOut(m_view.maxPos(), pVal); }); }
HRESULT TimeLines::get_FullZoom(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_view.fullZoom(), pVal); });
}

HRESULT TimeLines::get_BorderStyle(BorderStyle* pVal)
{
    return onUiThread([&] { return writeOut(m_props.borderStyle, pVal); });
}
HRESULT TimeLines::put_BorderStyle(BorderStyle newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.borderStyle, newVal); });
}

HRESULT TimeLines::get_BorderColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.borderColor, pVal); });
}
HRESULT TimeLines::put_BorderColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.borderColor, newVal); });
}

HRESULT TimeLines::get_CheckBoxes(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_props.checkBoxes, pVal); });
}
HRESULT TimeLines::put_CheckBoxes(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.checkBoxes, newVal); });
}

HRESULT TimeLines::get_LineHeight(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_props.lineHeight, pVal); });
}
HRESULT TimeLines::put_LineHeight(LONG newVal)
{
    return onUiThread([&] {
        // Heights below 10 are raised to 10, which also keeps the small step below at 1 or more: a
        // put of 4 becomes 10 and gives steps of 10 and 1, where 4 / 10 would give 0. The
        // comparison uses the raised value, so a put of 4 on a height of 10 does nothing.
        newVal = std::max<LONG>(newVal, 10);
        if (newVal == m_props.lineHeight)
            return S_OK;
        m_props.lineHeight = newVal;
        // The steps go through the interface, because after put_VScroll the object in the slot may
        // be one the host supplied. Steps the host had set on it are overwritten here.
        m_props.vScroll->put_LargeChange(newVal);
        m_props.vScroll->put_SmallChange(newVal / 10);
        refresh();
        return S_OK;
    });
}

template <class Iface>
HRESULT TimeLines::replaceOption(ComPtr<Iface>& slot, Iface* newVal)
{
    // Refusing null keeps the slots filled for the life of the control, which put_LineHeight and
    // others rely on when they call through them without a test.
    if (!newVal)
        return E_POINTER;
    // The reference is taken through QueryInterface before the slot changes, so an object that
    // does not offer the interface is refused and the old one stays.
    ComPtr<Iface> replacement;
    if (const HRESULT hr = newVal->QueryInterface(Iface::iid(), replacement.putVoid()); FAILED(hr))
        return hr;
    // After the swap the slot holds the new object and replacement holds the old one, which keeps
    // the old object alive until it has been detached.
    slot.swap(replacement);
    // The old object may live on with the host: it must not call back into
    // us.  Putting back the object in place keeps it as it was.
    if (replacement == slot) {
        invalidate();
        return S_OK;
    }
    // The interface type selects the model class at compile time. The final branch takes whatever
    // is left, which is IAMarkers among the present callers, so a fifth kind of option needs a
    // branch of its own.
    if constexpr (std::is_same_v<Iface, IAScrollBarOptions>)
        detachOption<model::ScrollBarOptions>(replacement, this);
    else if constexpr (std::is_same_v<Iface, IAScale>)
        detachOption<model::Scale>(replacement, this);
    else
        detachOption<model::Markers>(replacement, this);
    invalidate();
    return S_OK;
}

HRESULT TimeLines::get_HScroll(IAScrollBarOptions** pVal)
{
    return onUiThread([&] { return m_props.hScroll.copyTo(pVal); });
}
HRESULT TimeLines::put_HScroll(IAScrollBarOptions* newVal)
{
    return onUiThread([&] { return replaceOption(m_props.hScroll, newVal); });
}
HRESULT TimeLines::get_VScroll(IAScrollBarOptions** pVal)
{
    return onUiThread([&] { return m_props.vScroll.copyTo(pVal); });
}
HRESULT TimeLines::put_VScroll(IAScrollBarOptions* newVal)
{
    return onUiThread([&] { return replaceOption(m_props.vScroll, newVal); });
}
HRESULT TimeLines::get_Scale(IAScale** pVal) { return onUiThread([&] { return m_props.scale.copyTo(pVal); }); }
HRESULT TimeLines::put_Scale(IAScale* newVal)
{
    return onUiThread([&] { return replaceOption(m_props.scale, newVal); });
}
HRESULT TimeLines::get_Markers(IAMarkers** pVal) { return onUiThread([&] { return m_props.markers.copyTo(pVal); }); }
HRESULT TimeLines::put_Markers(IAMarkers* newVal)
{
    return onUiThread([&] { return replaceOption(m_props.markers, newVal); });
}

HRESULT TimeLines::get_CursorColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.cursorColor, pVal); });
}
HRESULT TimeLines::put_CursorColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.cursorColor, newVal); });
}

HRESULT TimeLines::get_SelCursorColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.selCursorColor, pVal); });
}
HRESULT TimeLines::put_SelCursorColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.selCursorColor, newVal); });
}

HRESULT TimeLines::get_CursorStyle(CursorStyle* pVal)
{
    return onUiThread([&] { return writeOut(m_props.cursorStyle, pVal); });
}
HRESULT TimeLines::put_CursorStyle(CursorStyle newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.cursorStyle, newVal); });
}

HRESULT TimeLines::get_BackColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.backColor, pVal); });
}
HRESULT TimeLines::put_BackColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.backColor, newVal); });
}

HRESULT TimeLines::get_MarkerColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.markerColor, pVal); });
}
HRESULT TimeLines::put_MarkerColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.markerColor, newVal); });
}

HRESULT TimeLines::get_CursorType(CursorType* pVal)
{
    return onUiThread([&] { return writeOut(m_props.cursorType, pVal); });
}
HRESULT TimeLines::put_CursorType(CursorType newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.cursorType, newVal); });
}

HRESULT TimeLines::get_RecalcFramerate(double* pVal)
{
    return onUiThread([&] { return writeOut(m_view.recalcFramerate(), pVal); });
}
HRESULT TimeLines::put_RecalcFramerate(double newVal)
{
    return onUiThread([&] {
        // NaN would make every later conversion undefined; rates beyond the LONG
        // range would overflow the integer rates below.
        if (std::isnan(newVal))
            return S_OK;
        // The clamp comes before the casts below, which would be undefined for a double outside
        // the LONG range. A put of 0 or of -5 is stored as 0.01.
        newVal = std::clamp(newVal, 0.01, static_cast<double>(std::numeric_limits<LONG>::max()));
        // The old rate has to be read before storeRecalcFramerate replaces it. Going from 25 to 50
        // calls rescaleSamples(25, 50) on each selection, while going from 25 to 0.5 gives a new
        // integer rate of 0 and leaves the lengths as they are.
        const auto oldRate = static_cast<LONG>(m_view.recalcFramerate());
        const auto newRate = static_cast<LONG>(newVal);
        // Below one frame per second the integer rate is 0: the ratio is then
        // undefined (or would wipe every source length), so lengths are kept.
        // Equal rates still run the rescale: its edge snapping applies anyway.
        if (oldRate > 0 && newRate > 0) {
            forEachSelection(m_lines.lines(), [&](model::Selection& selection) { selection.rescaleSamples(oldRate, newRate); });
            markLinesWithSelectionsDirty();  // snapping may have moved edges
        }
        m_view.storeRecalcFramerate(newVal);
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::get_Chamfer(LONG* pVal) { return onUiThread([&] { return writeOut(m_props.chamfer, pVal); }); }
HRESULT TimeLines::put_Chamfer(LONG newVal)
{
    return onUiThread([&] {
        // A chamfer of more than half the line height is ignored, still with S_OK. With a line
        // height of 25 the limit is 12, so 12 is taken and 13 leaves the old value.
        if (newVal > m_props.lineHeight / 2)
            return S_OK;
        m_props.chamfer = newVal;
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::get_Superposition(VARIANT_BOOL* pVal)
{
    return onUiThread([&] {
        return writeOut(m_props.superposition ? VARIANT_TRUE : VARIANT_FALSE, pVal);
    });
}
HRESULT TimeLines::put_Superposition(VARIANT_BOOL newVal)
{
    return onUiThread([&] {
        // Only VARIANT_TRUE (-1) switches this on; 1 counts as off, and the getter then returns 0.
        // No repaint follows the change.
        m_props.superposition = newVal == VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT TimeLines::get_Gradient(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_props.gradient, pVal); });
}
HRESULT TimeLines::put_Gradient(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.gradient, newVal); });
}

HRESULT TimeLines::get_NumberPosition(ModeDraw* pVal)
{
    return onUiThread([&] { return writeOut(m_props.numberPosition, pVal); });
}
HRESULT TimeLines::put_NumberPosition(ModeDraw newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.numberPosition, newVal); });
}

HRESULT TimeLines::get_Envelope(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_props.envelope, pVal); });
}
HRESULT TimeLines::put_Envelope(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.envelope, newVal); });
}

HRESULT TimeLines::get_EnvelopeTickColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.envelopeTickColor, pVal); });
}
HRESULT TimeLines::put_EnvelopeTickColor(OLE_COLOR newVal)
{
    return onUiThread([&] {
        // The value is kept for the getter and then pushed into the selections that exist now.
        // EnvelopeColor and EnvelopeType follow the same pattern, and applyToEverySelection takes
        // care of the repaint for all three.
        m_props.envelopeTickColor = newVal;
        applyToEverySelection([&](model::Selection& selection) { selection.put_TickColor(newVal); });
        return S_OK;
    });
}

HRESULT TimeLines::get_EnvelopeColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.envelopeColor, pVal); });
}
HRESULT TimeLines::put_EnvelopeColor(OLE_COLOR newVal)
{
    return onUiThread([&] {
        m_props.envelopeColor = newVal;
        applyToEverySelection([&](model::Selection& selection) { selection.put_EnvelopeColor(newVal); });
        return S_OK;
    });
}

HRESULT TimeLines::get_Caption(BSTR* pVal) { return onUiThread([&] { return copyString(m_props.caption, pVal); }); }
HRESULT TimeLines::put_Caption(BSTR newVal)
{
    return onUiThread([&] {
        // Returning here also skips the refresh, since nothing has changed on the screen.
        if (const HRESULT hr = model::storeString(m_props.caption, newVal); FAILED(hr))
            return hr;  // the previous caption stays
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::get_EnvelopeType(SHORT* pVal)
{
    return onUiThread([&] { return writeOut(m_props.envelopeType, pVal); });
}
HRESULT TimeLines::put_EnvelopeType(SHORT newVal)
{
    return onUiThread([&] {
        m_props.envelopeType = newVal;
        applyToEverySelection([&](model::Selection& selection) { selection.setEnvelopeType(newVal); });
        return S_OK;
    });
}

HRESULT TimeLines::get_LineType(SHORT* pVal) { return onUiThread([&] { return writeOut(m_props.lineType, pVal); }); }
HRESULT TimeLines::put_LineType(SHORT newVal)
{
    return onUiThread([&] {
        // The lines are marked before the refresh, so that the frame it asks for redraws them in
        // the new type. Lines without selections are not marked.
        m_props.lineType = newVal;
        markLinesWithSelectionsDirty();
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::GetLengthHeader(LONG* pVal)
{
    // The reported length is the stored one plus 4, so a headerLen of 100 is returned as 104.
    return onUiThread([&] { return writeOut(m_props.headerLen + 4, pVal); });
}

HRESULT TimeLines::GetHeightScale(LONG* pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        *pVal = 0;
        // The height is 0 when the scale is hidden and also when the object in the slot has no
        // model::Scale part to ask. Any value other than VARIANT_FALSE counts as visible here, so
        // 1 does too.
        if (auto* scale = nuv::com::implementationOf<model::Scale>(m_props.scale.get()))
            *pVal = scale->state().visible != VARIANT_FALSE ? scale->height() : 0;
        return S_OK;
    });
}

HRESULT TimeLines::get_Percent(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_jobs.percent(), pVal); });
}

HRESULT TimeLines::get_ResizeLine(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_props.resizeLine, pVal); });
}
HRESULT TimeLines::put_ResizeLine(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.resizeLine, newVal); });
}

HRESULT TimeLines::get_FixedLines(SHORT* pVal)
{
    return onUiThread([&] { return writeOut(m_props.fixedLines, pVal); });
}
HRESULT TimeLines::put_FixedLines(SHORT newVal)
{
    return onUiThread([&] {
        // Every line is marked, not just those with selections as in put_LineType.
        m_props.fixedLines = newVal;
        markAllLinesDirty();
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::get_ScrollVisible(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_props.scrollVisible, pVal); });
}
HRESULT TimeLines::put_ScrollVisible(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.scrollVisible, newVal); });
}

HRESULT TimeLines::get_HighlightColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.highlightColor, pVal); });
}
HRESULT TimeLines::put_HighlightColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.highlightColor, newVal); });
}

HRESULT TimeLines::get_ShadowColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_props.shadowColor, pVal); });
}
HRESULT TimeLines::put_ShadowColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndInvalidate(m_props.shadowColor, newVal); });
}

HRESULT TimeLines::get_LevelTick(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_props.levelTick, pVal); });
}
HRESULT TimeLines::put_LevelTick(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndRefresh(m_props.levelTick, newVal); });
}

HRESULT TimeLines::SetAdditionalParam(BSTR ParamName, VARIANT ParamValue)
{
    return onUiThread([&] {
        LONG value = 0;
        // Names must match exactly, including case, and an unknown name is ignored with S_OK. The
        // low 16 bits have to be all ones: VARIANT_TRUE (-1) enables the key and so does a VT_I4
        // of 65535, while 1 turns it off. A value that cannot be converted leaves the setting
        // alone.
        if (equalKey(ParamName, u"CtrlKeyEnabled")) {
            if (additionalParamValue(ParamValue, &value))
                m_pointer.modifiers().ctrlKeyEnabled = static_cast<SHORT>(value & 0xFFFF) == -1;
        } else if (equalKey(ParamName, u"EndMarkerPos")) {
            if (additionalParamValue(ParamValue, &value)) {
                // Values below 1 are all stored as -1, so 0, -7 and an empty variant, which reads
                // as 0, have the same effect. A value of 1 is the smallest that is kept.
                m_props.endMarkerPos = value < 1 ? -1 : value;
                refresh();
            }
        }
        return S_OK;
    });
}

HRESULT TimeLines::GetAdditionalParam(BSTR, VARIANT*) { return onUiThread([&] { return S_OK; }); }

// ---- in-place activation and window messages ----

HRESULT TimeLines::SetSite(WindowSite* site)
{
    // Setting the same site again skips the teardown but still runs the notices and the tooltip
    // rebuild below.
    return onUiThread([&] {
        // The window goes: nothing stays held, and the repeat is joined before
        // its site can go away; an open gesture closes its drag levels while
        // the old window is still there.
        if (site != m_site) {
            m_pointer.cancel();
            m_pointer.releaseAll();
            tearDownToolTips();
        }
        // The new site may be stored only after the teardown above, which still works on the old
        // window through m_site. The parts told below come after the store, so that they find the
        // new site if they ask for it.
        m_site = site;
        m_handOver.setSite(site);  // no worker posts to the old site after this
        m_jobs.siteChanged();  // a tick queued at the old site may never run
        m_frames.siteChanged();
        // The selections' tips come back on the new site; the markers' with the next hover.
        forEachSelection(m_lines.lines(), [](model::Selection& selection) { selection.rebuildToolTip(); });
        return S_OK;
    });
}

// Every tooltip window is destroyed on the site that made it while that
// site is still the control's (the host keeps it valid until it is replaced).
void TimeLines::tearDownToolTips()
{
    // The selections' windows and the markers' single window are kept by different objects, so
    // both have to be asked. Only the windows go; the tooltip texts and styles remain in the state
    // for the rebuild.
    forEachSelection(m_lines.lines(), [](model::Selection& selection) { selection.destroyToolTip(); });
    if (auto* markers = nuv::com::implementationOf<model::Markers>(m_props.markers.get()))
        markers->destroyToolTipWindow();
}

HRESULT TimeLines::GetSite(WindowSite** site) { return onUiThread([&] { return writeOut(m_site.load(), site); }); }

HRESULT TimeLines::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return onUiThread([&] {
        LRESULT answer = 0;
        switch (message) {
        case WM_PAINT:
            onDraw();
            break;
        case WM_ERASEBKGND:
            answer = 1;  // handled: the frame covers the whole client area
            break;
        case WM_SIZE: {
            // The client area is at least 100 x 20; the window is asked for the
            // clamped size.  The size is two unsigned 16-bit halves.
            const SIZE clamped{std::max<LONG>(static_cast<LONG>(lParam & 0xFFFF), 100),
                               std::max<LONG>(static_cast<LONG>((lParam >> 16) & 0xFFFF), 20)};
            // m_site is read once into a local, so the null test and the call use the same
            // pointer.
            if (WindowSite* site = m_site)
                site->requestClientSize(clamped);
            // Every wave image is rebuilt at the new size.
            forEachSelection(m_lines.lines(), [](model::Selection& selection) { selection.state().waveDirty = true; });
            markAllLinesDirty();
            // The surfaces are declared stale before refresh asks for the next frame, so that
            // frame does not reuse surfaces of the old size.
            m_frames.storeSurfacesStale(true);
            refresh();
            break;
        }
        default:
            // The answer stays 0 for these messages, whatever the pointer code makes of them.
            m_pointer.onMessage(message, wParam, lParam);  // mouse, keys, focus, capture
            break;
        }
        // The host may pass null when it does not need the answer. The message's result travels
        // here, while the HRESULT only says that the call itself went through.
        if (result)
            *result = answer;
        return S_OK;
    });
}

}  // namespace nuv::automation
