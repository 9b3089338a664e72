// The platform interfaces of the component layer (IUnknown, IDispatch,
// connection points, fonts, error information) and its C-style functions.
#pragma once

#include <nuv/ComTypes.h>

// ---- standard interface ids ----
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_IConnectionPointContainer = {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnectionPoints = {0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnections = {0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyNotifySink = {0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IFont = {0xBEF6E002, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr IID IID_IFontDisp = {0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr CLSID CLSID_StdFont = {0x1D67F06F, 0xE644, 0x400C, {0x81, 0xED, 0xE7, 0xB3, 0x3B, 0x25, 0xB7, 0xEA}};

// Every interface names its own id so that templates (ComPtr, the dispatch
// tables) can find it: T::iid().
#define NUV_INTERFACE_ID(name)                  \
    static constexpr const IID& iid() { return IID_##name; }

struct IUnknown {
    NUV_INTERFACE_ID(IUnknown)
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    NUV_INTERFACE_ID(IClassFactory)
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};

// Type information: see TypeLibInterfaces.h.
struct ITypeInfo;

// Ownership of Invoke's arguments, the same for every type (strings,
// arrays, VARIANTs, interfaces, scalars):
// - By-value arguments in rgvarg belong to the caller, who clears them after
//   the call; the callee neither frees nor keeps them.
// - A by-reference argument (VT_BYREF | type, or VT_BYREF | VT_VARIANT) is
//   in/out: when the callee hands back a value there, it stores the new value
//   and then frees the one it replaces (releasing the caller's reference,
//   also when the new value is the same object); a value the callee leaves
//   alone stays the caller's. The caller frees what the variable holds after
//   the call.
// - pVarResult is out only: the callee writes it without freeing what it held,
//   so pass it empty (VariantInit); the caller frees the result.
// The objects of this library follow that rule, and so does the control
// when it calls a host's event sink. Invoke returns failures as HRESULTs:
// no C++ exception leaves it in either direction.
struct IDispatch : IUnknown {
    NUV_INTERFACE_ID(IDispatch)
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

protected:
    ~IDispatch() = default;
};

struct IErrorInfo : IUnknown {
    NUV_INTERFACE_ID(IErrorInfo)
    virtual HRESULT GetGUID(GUID* pGUID) = 0;
    virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
    virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
    virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

// ---- connection points ----
struct IConnectionPoint;
struct IConnectionPointContainer;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
    NUV_INTERFACE_ID(IEnumConnections)
    virtual HRESULT Next(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) = 0;
    virtual HRESULT Skip(ULONG cConnections) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** ppEnum) = 0;

protected:
    ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
    NUV_INTERFACE_ID(IEnumConnectionPoints)
    virtual HRESULT Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) = 0;
    virtual HRESULT Skip(ULONG cConnections) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** ppEnum) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPoint : IUnknown {
    NUV_INTERFACE_ID(IConnectionPoint)
    virtual HRESULT GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    virtual HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    virtual HRESULT Unadvise(DWORD dwCookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** ppEnum) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    NUV_INTERFACE_ID(IConnectionPointContainer)
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

struct IPropertyNotifySink : IUnknown {
    NUV_INTERFACE_ID(IPropertyNotifySink)
    virtual HRESULT OnChanged(DISPID dispID) = 0;
    virtual HRESULT OnRequestEdit(DISPID dispID) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

// ---- fonts ----
struct IFont : IUnknown {
    NUV_INTERFACE_ID(IFont)
    virtual HRESULT get_Name(BSTR* pName) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Size(CY* pSize) = 0;
    virtual HRESULT put_Size(CY size) = 0;
    virtual HRESULT get_Bold(BOOL* pBold) = 0;
    virtual HRESULT put_Bold(BOOL bold) = 0;
    virtual HRESULT get_Italic(BOOL* pItalic) = 0;
    virtual HRESULT put_Italic(BOOL italic) = 0;
    virtual HRESULT get_Underline(BOOL* pUnderline) = 0;
    virtual HRESULT put_Underline(BOOL underline) = 0;
    virtual HRESULT get_Strikethrough(BOOL* pStrikethrough) = 0;
    virtual HRESULT put_Strikethrough(BOOL strikethrough) = 0;
    virtual HRESULT get_Weight(SHORT* pWeight) = 0;
    virtual HRESULT put_Weight(SHORT weight) = 0;
    virtual HRESULT get_Charset(SHORT* pCharset) = 0;
    virtual HRESULT put_Charset(SHORT charset) = 0;
    // The handle stays valid while the font object lives and is not changed.
    virtual HRESULT get_hFont(HFONT* phFont) = 0;
    virtual HRESULT Clone(IFont** ppFont) = 0;
    virtual HRESULT IsEqual(IFont* pFontOther) = 0;
    // Pixels per inch used to turn the point size into the handle's height (96 by default).
    virtual HRESULT SetRatio(LONG cyLogical, LONG cyHimetric) = 0;

protected:
    ~IFont() = default;
};

// The dispatch face of a font object: Name, Size, Bold, Italic, Underline,
// Strikethrough, Weight, Charset by their standard dispatch ids.
struct IFontDisp : IDispatch {
    NUV_INTERFACE_ID(IFontDisp)

protected:
    ~IFontDisp() = default;
};

// ---- functions ----

// strings
NUV_API BSTR SysAllocString(const OLECHAR* psz);
NUV_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
NUV_API BSTR SysAllocStringByteLen(const char* psz, UINT len);
NUV_API INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
NUV_API void SysFreeString(BSTR bstrString);
NUV_API UINT SysStringLen(BSTR pbstr);
NUV_API UINT SysStringByteLen(BSTR bstr);

// variants
NUV_API void VariantInit(VARIANTARG* pvarg);
NUV_API HRESULT VariantClear(VARIANTARG* pvarg);
NUV_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
NUV_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
NUV_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);

// safe arrays
NUV_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
NUV_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
NUV_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
NUV_API UINT SafeArrayGetDim(SAFEARRAY* psa);
NUV_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
NUV_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
NUV_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
NUV_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
NUV_API HRESULT SafeArrayLock(SAFEARRAY* psa);
NUV_API HRESULT SafeArrayUnlock(SAFEARRAY* psa);
NUV_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
NUV_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
NUV_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
NUV_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
NUV_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
NUV_API HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);

// colours: system colours are 0x80000000 | index; the table follows the host's theme
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int SYSTEM_COLOR_COUNT = 31;
NUV_API COLORREF GetSysColor(int nIndex);
NUV_API BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues);
NUV_API HRESULT OleTranslateColor(OLE_COLOR clr, void* hpal, COLORREF* lpcolorref);

// fonts
NUV_API HRESULT OleCreateFontIndirect(FONTDESC* lpFontDesc, REFIID riid, void** lplpvObj);
NUV_API HFONT CreateFontIndirectW(const LOGFONTW* lplf);
NUV_API BOOL DeleteObject(HFONT hFont);
// Copies the logical description of a font handle; returns the bytes written, 0 on failure.
NUV_API int GetObjectW(HFONT hFont, int cbBuffer, LOGFONTW* lpvObject);

// arithmetic: 64-bit intermediate, rounded half away from zero; -1 on a zero divisor or overflow
NUV_API int MulDiv(int nNumber, int nNumerator, int nDenominator);

// error information of the calling thread
NUV_API HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
NUV_API HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);

// objects
NUV_API HRESULT CoInitialize(void* pvReserved);
NUV_API HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
NUV_API void CoUninitialize();
NUV_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);
NUV_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved, REFIID riid, void** ppv);
