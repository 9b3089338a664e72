/*
 * Saves and restores the control's persisted properties, with one table driving both the binary
 * stream and the named property bag. Saving pulls each value out of the control through IDispatch
 * and writes it straight to the target. Loading only fills a HostValues; applyHostValues later
 * pushes its entries into the control, so it should be called only after a read has returned
 * success. HostValues carries no names or dispids: its entries match the table's non-extent rows
 * purely by position, so the readers and the apply step must walk the table the same way and skip
 * the same rows.
 */
#include "control/HostPersistence.h"

#include "platform/com/FontStream.h"
#include "platform/com/StreamValues.h"

#include <nuv/Variant.h>

namespace nuv::control {
namespace {

using Kind = HostProperty::Kind;

// Row order is part of the stream format: no names or dispids are written there, so inserting,
// removing or reordering rows makes existing streams read into the wrong properties. The bag looks
// rows up by name, so there the names must stay stable instead.
const HostProperty kProperties[] = {
    {u"_cx", 0, Kind::extentWidth, nullptr},
    {u"_cy", 0, Kind::extentHeight, nullptr},
    {u"LineHeight", 13, Kind::value, nullptr},
    {u"CheckBoxes", 12, Kind::value, nullptr},
    {u"BorderColor", 11, Kind::value, &CLSID_StockColorPage},
    {u"BorderStyle", 10, Kind::value, nullptr},
    {u"MaxPos", 9, Kind::value, nullptr},
    {u"MinPos", 8, Kind::value, nullptr},
    {u"CaptionFont", 6, Kind::font, &CLSID_StockFontPage},
    {u"CursorColor", 19, Kind::value, &CLSID_StockColorPage},
    {u"MarkerColor", 25, Kind::value, &CLSID_StockColorPage},
    {u"SelCursorColor", 20, Kind::value, &CLSID_StockColorPage},
    {u"CursorStyle", 21, Kind::value, nullptr},
    {u"BackColor", 23, Kind::value, &CLSID_StockColorPage},
    {u"CursorType", 34, Kind::value, nullptr},
    {u"RecalcFramerate", 35, Kind::value, nullptr},
    {u"WorkingDir", 2, Kind::value, nullptr},
    {u"Chamfer", 42, Kind::value, nullptr},
    {u"Superposition", 43, Kind::value, nullptr},
    {u"Gradient", 47, Kind::value, nullptr},
    {u"NumberPosition", 50, Kind::value, nullptr},
};

bool isExtent(const HostProperty& row) { return row.kind == Kind::extentWidth || row.kind == Kind::extentHeight; }

// The automation type the property's put takes, from the member table.
VARTYPE putTypeOf(HostMembers members, DISPID dispid)
{
    // In a property put the new value is the last parameter, after any index parameters, hence
    // back().
    for (const auto& member : members)
        if (member.id == dispid && (member.kind == DISPATCH_PROPERTYPUT || member.kind == DISPATCH_PROPERTYPUTREF) &&
            !member.params.empty())
            return member.params.back().vt;
    // Callers take VT_EMPTY as "no known type": convertToProperty then leaves the value as it is,
    // and readHostBag lets the bag choose the type.
    return VT_EMPTY;
}

HRESULT getProperty(IDispatch* control, DISPID dispid, VARIANT& result)
{
    VariantInit(&result);
    DISPPARAMS none{};
    return control->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                           nullptr);
}

HRESULT putProperty(IDispatch* control, const HostProperty& row, const VARIANT& value)
{
    VARIANT argument = value;  // borrowed: Invoke does not take ownership of its arguments
    // Automation requires the new value of a put to be passed as a named argument with
    // DISPID_PROPERTYPUT, for put by reference as well.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &named, 1, 1};
    const WORD kind = row.kind == Kind::font ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    return control->Invoke(row.dispid, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, nullptr, nullptr, nullptr);
}

// Converts value (owned) to the property's type, in place.
HRESULT convertToProperty(HostMembers members, DISPID dispid, VARIANT& value)
{
    const VARTYPE wanted = putTypeOf(members, dispid);
    if (wanted == VT_EMPTY || value.vt == wanted)
        return S_OK;
    nuv::Variant converted;
    HRESULT hr = VariantChangeType(converted.put(), &value, 0, wanted);
    // The source is released before the result is checked, so on failure value is left VT_EMPTY
    // and its owner can still clear it harmlessly. For example, a VT_I4 of 70000 for a VT_I2
    // property returns DISP_E_OVERFLOW; failures other than overflow are reported as a type
    // mismatch.
    VariantClear(&value);
    if (FAILED(hr))
        return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    value = converted.detach();
    return S_OK;
}

// A font object given as an interface VARIANT, as VT_DISPATCH of its IFontDisp.
HRESULT takeFont(const VARIANT& given, VARIANT& font)
{
    VariantInit(&font);
    if (given.vt == VT_EMPTY || given.vt == VT_NULL)
        return S_OK;
    IUnknown* object = given.vt == VT_DISPATCH ? given.pdispVal : given.vt == VT_UNKNOWN ? given.punkVal : nullptr;
    if (given.vt != VT_DISPATCH && given.vt != VT_UNKNOWN)
        return DISP_E_TYPEMISMATCH;
    // A null object counts as "no font", not as an error: font stays VT_EMPTY and applyHostValues
    // skips the row.
    if (!object)
        return S_OK;
    IFontDisp* fontDisp = nullptr;
    if (FAILED(object->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&fontDisp))) || !fontDisp)
        return DISP_E_TYPEMISMATCH;
    // The reference QueryInterface added passes to font; given keeps its own, which the caller
    // still has to clear.
    font.vt = VT_DISPATCH;
    font.pdispVal = fontDisp;
    return S_OK;
}

void reportError(IErrorLog* errorLog, const OLECHAR* name, HRESULT hr)
{
    if (!errorLog)
        return;
    EXCEPINFO info{};
    info.scode = hr;
    errorLog->AddError(name, &info);
}

}  // namespace

std::span<const HostProperty> hostProperties() { return kProperties; }

HostValues::~HostValues()
{
    // Raw VARIANTs do not free themselves; strings and font references held here are released by
    // this loop. Copying is deleted because two copies would release them twice.
    for (VARIANT& value : values)
        VariantClear(&value);
}

HRESULT writeHostStream(IStream* stream, IDispatch* control, SIZE extent)
{
    if (!stream || !control)
        return E_POINTER;
    HRESULT hr = com::writeUint32(stream, kHostStreamVersion);
    if (SUCCEEDED(hr))
        hr = com::writeUint32(stream, static_cast<uint32_t>(extent.cx));
    if (SUCCEEDED(hr))
        hr = com::writeUint32(stream, static_cast<uint32_t>(extent.cy));
    // The first failure ends the loop and is returned, but what was already written stays in the
    // stream.
    for (const HostProperty& row : kProperties) {
        if (FAILED(hr))
            break;
        if (isExtent(row))
            continue;
        nuv::Variant value;
        hr = getProperty(control, row.dispid, *value.put());
        if (SUCCEEDED(hr)) {
            if (row.kind == Kind::font) {
                ComPtr<IFont> font;
                if (value.get().vt == VT_DISPATCH && value.get().pdispVal)
                    value.get().pdispVal->QueryInterface(IID_IFont, font.putVoid());
                // A control without a font passes null here; the row still has to be written,
                // because the reader expects something for every row.
                hr = com::saveFontObject(stream, font.get());
            } else {
                hr = com::writeTypedValue(stream, value.get());
            }
        }
    }
    return hr;
}

HRESULT readHostStream(IStream* stream, HostMembers members, HostValues& values)
{
    if (!stream)
        return E_POINTER;
    uint32_t version = 0, width = 0, height = 0;
    HRESULT hr = com::readUint32(stream, version);
    if (FAILED(hr))
        return hr;
    // Older version words are accepted and read with this same layout.
    if (version > kHostStreamVersion)
        return E_FAIL;
    if (FAILED(hr = com::readUint32(stream, width)) || FAILED(hr = com::readUint32(stream, height)))
        return hr;
    // The casts undo those in writeHostStream, so a negative extent survives the trip through 32
    // unsigned bits.
    values.extent = {static_cast<LONG>(width), static_cast<LONG>(height)};
    values.hasExtentWidth = values.hasExtentHeight = true;
    for (const HostProperty& row : kProperties) {
        if (isExtent(row))
            continue;
        // The entry joins the vector before it is filled, so whatever a failing read leaves in it
        // is released by ~HostValues. With the two extent rows skipped, LineHeight lands in
        // values[0] and CaptionFont, the ninth row, in values[6].
        VARIANT& value = values.values.emplace_back();
        VariantInit(&value);
        if (row.kind == Kind::font) {
            IFontDisp* font = nullptr;
            hr = com::loadFontObject(stream, &font);
            if (SUCCEEDED(hr) && font) {
                value.vt = VT_DISPATCH;
                value.pdispVal = font;
            }
        } else {
            hr = com::readTypedValue(stream, &value);
            if (SUCCEEDED(hr))
                hr = convertToProperty(members, row.dispid, value);
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT writeHostBag(IPropertyBag* bag, IDispatch* control, SIZE extent)
{
    if (!bag || !control)
        return E_POINTER;
    for (const HostProperty& row : kProperties) {
        nuv::Variant held;
        VARIANT& value = *held.put();
        HRESULT hr = S_OK;
        if (isExtent(row)) {
            value.vt = VT_UI4;
            value.ulVal = static_cast<ULONG>(row.kind == Kind::extentWidth ? extent.cx : extent.cy);
        } else {
            hr = getProperty(control, row.dispid, value);
        }
        // A missing font is left out of the bag altogether; on reading, the absent name leaves the
        // property unchanged.
        const bool nothing = row.kind == Kind::font && (value.vt != VT_DISPATCH || !value.pdispVal);
        if (SUCCEEDED(hr) && !nothing)
            hr = bag->Write(row.bagName, &value);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT readHostBag(IPropertyBag* bag, IErrorLog* errorLog, HostMembers members, HostValues& values)
{
    if (!bag)
        return E_POINTER;
    for (const HostProperty& row : kProperties) {
        VARIANT read;
        VariantInit(&read);
        // The type set before Read tells the bag which type is wanted. The bag may still deliver
        // another, so the results are converted below.
        read.vt = isExtent(row) ? VT_UI4 : row.kind == Kind::font ? VT_DISPATCH : putTypeOf(members, row.dispid);
        HRESULT hr = bag->Read(row.bagName, &read, errorLog);
        if (hr == E_INVALIDARG) {
            VariantInit(&read);  // not in the bag: the property keeps its value
            hr = S_OK;
        } else if (FAILED(hr)) {
            VariantInit(&read);
            reportError(errorLog, row.bagName, hr);
            return hr;
        }
        if (isExtent(row)) {
            if (read.vt != VT_EMPTY) {
                nuv::Variant asUnsigned;
                hr = VariantChangeType(asUnsigned.put(), &read, 0, VT_UI4);
                VariantClear(&read);
                if (FAILED(hr)) {
                    reportError(errorLog, row.bagName, DISP_E_TYPEMISMATCH);
                    return DISP_E_TYPEMISMATCH;
                }
                (row.kind == Kind::extentWidth ? values.extent.cx : values.extent.cy) =
                    static_cast<LONG>(asUnsigned.get().ulVal);
                (row.kind == Kind::extentWidth ? values.hasExtentWidth : values.hasExtentHeight) = true;
            }
            continue;
        }
        // An entry is added even when the name was absent, since dropping it would shift every
        // later value onto the wrong row.
        VARIANT& value = values.values.emplace_back();
        VariantInit(&value);
        if (row.kind == Kind::font) {
            hr = takeFont(read, value);
            VariantClear(&read);
        } else {
            // A bitwise copy that hands ownership to value; read must not be cleared afterwards.
            value = read;
            if (value.vt != VT_EMPTY)
                hr = convertToProperty(members, row.dispid, value);
        }
        if (FAILED(hr)) {
            reportError(errorLog, row.bagName, hr);
            return hr;
        }
    }
    return S_OK;
}

HRESULT applyHostValues(IDispatch* control, const HostValues& values, SIZE& extent)
{
    if (!control)
        return E_POINTER;
    // The extent is stored before any property is put, so the caller's copy has changed even if a
    // later put fails.
    if (values.hasExtentWidth)
        extent.cx = values.extent.cx;
    if (values.hasExtentHeight)
        extent.cy = values.extent.cy;
    size_t next = 0;
    for (const HostProperty& row : kProperties) {
        if (isExtent(row))
            continue;
        if (next >= values.values.size())
            break;
        // next advances for every non-extent row, including the empty ones skipped below, which
        // keeps values and rows in step.
        const VARIANT& value = values.values[next++];
        if (value.vt == VT_EMPTY)
            continue;
        if (const HRESULT hr = putProperty(control, row, value); FAILED(hr))
            return hr;
    }
    return S_OK;
}

}  // namespace nuv::control
