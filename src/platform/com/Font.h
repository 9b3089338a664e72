// The standard font object (CLSID_StdFont): face, size in 1/10000 point,
// weight, charset and styles, with a font handle for drawing.
//
// The handle describes the font at the object's pixels per inch (96 unless
// SetRatio says otherwise).  It stays valid and unchanged until a property
// change alters the description; then the next get_hFont makes a new handle.
// Earlier handles stay readable until the object dies, so a holder of an old
// handle never dangles.  Bold reads true from weight 600 (semi-bold) up.
#pragma once

#include "platform/com/ComObject.h"

#include <nuv/PersistInterfaces.h>

#include <mutex>
#include <string>
#include <vector>

namespace nuv::com {

class Font final : public ComObject<Font, IFont, IFontDisp, IPersistStream, IPersistPropertyBag> {
public:
    static constexpr IID kImplementationId = {0x5B0E7C01, 0x4E1D, 0x4C83, {0x9A, 0x61, 0x0D, 0x2F, 0x7A, 0x10, 0x55, 0x31}};

    // Standard dispatch ids of the font properties.
    enum : DISPID {
        kDispName = 0,
        kDispSize = 2,
        kDispBold = 3,
        kDispItalic = 4,
        kDispUnderline = 5,
        kDispStrikethrough = 6,
        kDispWeight = 7,
        kDispCharset = 8,
    };

    struct Description {
        std::u16string name;
        LONGLONG size = 0;  // 1/10000 point
        SHORT weight = 400;
        SHORT charset = 0;
        bool italic = false;
        bool underline = false;
        bool strikethrough = false;
        bool operator==(const Description&) const = default;
    };

    explicit Font(Description description);
    ~Font() override;

    // The object behind CoCreateInstance(CLSID_StdFont): MS Sans Serif, 8.25 pt.
    static HRESULT CreateInstance(REFIID riid, void** ppv);

    void* queryExtraInterface(REFIID riid);

    // IFont
    HRESULT get_Name(BSTR* pName) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Size(CY* pSize) override;
    HRESULT put_Size(CY size) override;
    HRESULT get_Bold(BOOL* pBold) override;
    HRESULT put_Bold(BOOL bold) override;
    HRESULT get_Italic(BOOL* pItalic) override;
    HRESULT put_Italic(BOOL italic) override;
    HRESULT get_Underline(BOOL* pUnderline) override;
    HRESULT put_Underline(BOOL underline) override;
    HRESULT get_Strikethrough(BOOL* pStrikethrough) override;
    HRESULT put_Strikethrough(BOOL strikethrough) override;
    HRESULT get_Weight(SHORT* pWeight) override;
    HRESULT put_Weight(SHORT weight) override;
    HRESULT get_Charset(SHORT* pCharset) override;
    HRESULT put_Charset(SHORT charset) override;
    HRESULT get_hFont(HFONT* phFont) override;
    HRESULT Clone(IFont** ppFont) override;
    HRESULT IsEqual(IFont* pFontOther) override;
    HRESULT SetRatio(LONG cyLogical, LONG cyHimetric) override;

    // IDispatch (through IFontDisp): the properties by their standard ids.
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IPersistStream and IPersistPropertyBag (FontPersistence.cpp): the
    // description, as a nested object of a host's saved state.
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* pStm) override;
    HRESULT Save(IStream* pStm, BOOL fClearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) override;
    HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;

    // The logical font a handle of this object describes.
    static LOGFONTW logicalFont(const Description& description, LONG pixelsPerInch);

private:
    Description snapshot() const;
    // Replaces the whole description through the property puts.
    HRESULT apply(const Description& description);
    template <class Change>
    HRESULT change(Change&& apply);
    // change() that sets one field of the description.
    template <class T>
    HRESULT store(T Description::*field, T value);
    HRESULT getProperty(DISPID id, VARIANT* result);
    HRESULT putProperty(DISPID id, const VARIANT& value);

    mutable std::mutex m_mutex;
    Description m_description;
    LONG m_pixelsPerInch = 96;
    HFONT m_current = nullptr;          // null until asked for after a change
    std::vector<HFONT> m_handles;       // every handle made, released at destruction
};

}  // namespace nuv::com
