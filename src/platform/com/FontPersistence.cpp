// The font object's own persistence: its description in a stream
// (FontStream.h) or under the standard names in a property bag.
#include "platform/com/Font.h"

#include "platform/com/ByteStream.h"
#include "platform/com/FontStream.h"

#include <nuv/BstrUtf8.h>
#include <nuv/Variant.h>

namespace nuv::com {
namespace {

// Reads name as type wanted into value; false when the bag has no such name.
HRESULT readNamed(IPropertyBag* bag, IErrorLog* log, LPCOLESTR name, VARTYPE wanted, VARIANT& value, bool& found)
{
    // The wanted type goes in with the call, so the bag knows what to convert to.
    VariantInit(&value);
    value.vt = wanted;
    const HRESULT hr = bag->Read(name, &value, log);
    found = SUCCEEDED(hr);
    // E_INVALIDARG is taken as a name the bag lacks: the result is S_OK with found false, and the
    // emptied value leaves the caller's holder nothing to free.
    if (hr == E_INVALIDARG) {
        VariantInit(&value);
        return S_OK;
    }
    if (FAILED(hr)) {
        VariantInit(&value);
        return hr;
    }
    if (value.vt == wanted)
        return S_OK;
    // The bag may answer in another type: a Weight of 700 as VT_I4 becomes 700 as VT_I2, while
    // 70000 does not fit and gives DISP_E_TYPEMISMATCH. The source is cleared before the converted
    // value replaces it, so a string in it does not leak.
    nuv::Variant converted;
    const HRESULT changed = VariantChangeType(converted.put(), &value, 0, wanted);
    VariantClear(&value);
    value = converted.detach();
    return FAILED(changed) ? DISP_E_TYPEMISMATCH : S_OK;
}

// Takes over what value holds and clears it even when Write fails, so a caller must not free or
// reuse a BSTR it passed in.
HRESULT writeNamed(IPropertyBag* bag, LPCOLESTR name, VARIANT value)
{
    const HRESULT hr = bag->Write(name, &value);
    VariantClear(&value);
    return hr;
}

VARIANT boolValue(bool b)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a plain bool must not be stored here directly.
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT shortValue(SHORT s)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = s;
    return v;
}

}  // namespace

// The first put that fails ends the chain and its result is returned. Bold has no put of its own
// here because it follows from the weight: 700 reads as bold, 400 does not.
HRESULT Font::apply(const Description& d)
{
    Bstr name = Bstr::adopt(SysAllocStringLen(d.name.data(), static_cast<UINT>(d.name.size())));
    CY size{};
    size.int64 = d.size;
    HRESULT hr = put_Name(name.get());
    if (SUCCEEDED(hr))
        hr = put_Size(size);
    if (SUCCEEDED(hr))
        hr = put_Weight(d.weight);
    if (SUCCEEDED(hr))
        hr = put_Charset(d.charset);
    if (SUCCEEDED(hr))
        hr = put_Italic(d.italic);
    if (SUCCEEDED(hr))
        hr = put_Underline(d.underline);
    if (SUCCEEDED(hr))
        hr = put_Strikethrough(d.strikethrough);
    return hr;
}

HRESULT Font::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = CLSID_StdFont;
    return S_OK;
}

// S_OK means changed, so a host that asks first always saves the font again; that is why both Save
// methods can ignore fClearDirty.
HRESULT Font::IsDirty() { return S_OK; }

// Nothing to set up: the constructor already received a full description.
HRESULT Font::InitNew() { return S_OK; }

HRESULT Font::Load(IStream* pStm)
{
    if (!pStm)
        return E_POINTER;
    // Reading into a local keeps the font as it was when the stream is cut short or malformed.
    Description loaded;
    if (const HRESULT hr = readFontState(pStm, loaded); FAILED(hr))
        return hr;
    return apply(loaded);
}

HRESULT Font::Save(IStream* pStm, BOOL)
{
    if (!pStm)
        return E_POINTER;
    return writeFontState(pStm, snapshot());
}

HRESULT Font::GetSizeMax(ULARGE_INTEGER* pcbSize)
{
    if (!pcbSize)
        return E_POINTER;
    // Measures by writing the present state to memory, so the size is exact for this description
    // only: 11 fixed bytes plus the UTF-8 name, 24 for MS Sans Serif. A class id written ahead of
    // the state is not counted.
    auto stream = MemoryStream::create();
    if (!stream)
        return E_OUTOFMEMORY;
    if (const HRESULT hr = writeFontState(stream.get(), snapshot()); FAILED(hr))
        return hr;
    pcbSize->QuadPart = stream->contents().size();
    return S_OK;
}

// Names missing from the bag keep their values; a value of the wrong type
// fails the load before anything changes.
HRESULT Font::Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog)
{
    if (!pPropBag)
        return E_POINTER;
    Description d = snapshot();
    struct Field {
        LPCOLESTR name;
        VARTYPE type;
    };
    // Each name here needs its own branch below; one without would fall into the last else and set
    // strikethrough.
    static constexpr Field kFields[] = {{u"Name", VT_BSTR},      {u"Size", VT_CY},       {u"Charset", VT_I2},
                                        {u"Weight", VT_I2},      {u"Underline", VT_BOOL}, {u"Italic", VT_BOOL},
                                        {u"Strikethrough", VT_BOOL}};
    for (const Field& field : kFields) {
        // One holder per pass, so the value read is released on every way out of the loop body,
        // early return included.
        nuv::Variant held;
        VARIANT& value = *held.put();
        bool found = false;
        if (const HRESULT hr = readNamed(pPropBag, pErrorLog, field.name, field.type, value, found); FAILED(hr))
            return hr;
        if (!found)
            continue;
        const std::u16string_view name(field.name);
        // A null BSTR is an empty string, and SysStringLen gives 0 for it, so the name becomes
        // empty.
        if (name == u"Name")
            d.name.assign(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
        else if (name == u"Size")
            d.size = value.cyVal.int64;
        else if (name == u"Charset")
            d.charset = value.iVal;
        else if (name == u"Weight")
            d.weight = value.iVal;
        else if (name == u"Underline")
            d.underline = value.boolVal != VARIANT_FALSE;
        else if (name == u"Italic")
            d.italic = value.boolVal != VARIANT_FALSE;
        else
            d.strikethrough = value.boolVal != VARIANT_FALSE;
    }
    return apply(d);
}

HRESULT Font::Save(IPropertyBag* pPropBag, BOOL, BOOL)
{
    if (!pPropBag)
        return E_POINTER;
    const Description d = snapshot();
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocStringLen(d.name.data(), static_cast<UINT>(d.name.size()));
    // An empty name still allocates a string, so null here can only mean that memory ran out.
    if (!name.bstrVal)
        return E_OUTOFMEMORY;
    VARIANT size;
    VariantInit(&size);
    size.vt = VT_CY;
    size.cyVal.int64 = d.size;
    // From here writeNamed owns the name's BSTR; a return added between the allocation and this
    // call would have to free it.
    HRESULT hr = writeNamed(pPropBag, u"Name", name);
    if (SUCCEEDED(hr))
        hr = writeNamed(pPropBag, u"Size", size);
    if (SUCCEEDED(hr))
        hr = writeNamed(pPropBag, u"Charset", shortValue(d.charset));
    if (SUCCEEDED(hr))
        hr = writeNamed(pPropBag, u"Weight", shortValue(d.weight));
    if (SUCCEEDED(hr))
        hr = writeNamed(pPropBag, u"Underline", boolValue(d.underline));
    if (SUCCEEDED(hr))
        hr = writeNamed(pPropBag, u"Italic", boolValue(d.italic));
    if (SUCCEEDED(hr))
        hr = writeNamed(pPropBag, u"Strikethrough", boolValue(d.strikethrough));
    return hr;
}

}  // namespace nuv::com
