// Fixed-width automation types, status codes and the data structures of the
// component layer (BSTR, VARIANT, SAFEARRAY, DISPPARAMS, ...), named as the
// automation platform names them so that code reads like the member tables.
#pragma once

#include <cstddef>
#include <cstdint>

// Gives the component layer one binary vocabulary, with exact-width scalars, status codes, and the
// structures that cross its interfaces. Text travels as UTF-16 BSTR pointers, values as a VARIANT
// whose vt tag selects the live union member, arrays as a SAFEARRAY descriptor, and a late-bound
// call as DISPPARAMS holding an array of VARIANTs, with failure details in EXCEPINFO. These are
// plain data without constructors or destructors, so copying one copies its pointers and frees
// nothing. Field order and widths form the contract between caller and callee. The macro itself
// keeps marked functions exported when the library is built with hidden default visibility.
#define NUV_API __attribute__((visibility("default")))

// ---- scalar types (the automation "long" is 32 bits, never C++ long) ----
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using INT = int32_t;
using UINT = uint32_t;
using BYTE = uint8_t;
using CHAR = char;
using WORD = uint16_t;
using DWORD = uint32_t;
using BOOL = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using FLOAT = float;
using DOUBLE = double;
using HRESULT = int32_t;
using SCODE = int32_t;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using OLE_COLOR = uint32_t;
using COLORREF = uint32_t;
using DISPID = int32_t;
using MEMBERID = int32_t;
using LCID = uint32_t;
using DATE = double;
using WCHAR = char16_t;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

#ifndef TRUE
// The guard tests TRUE alone, so a header that defined TRUE earlier must have supplied FALSE as
// well.
#define TRUE 1
#define FALSE 0
#endif

// True is all bits set, so ~VARIANT_TRUE equals VARIANT_FALSE. BOOL uses 1 instead, so map between
// the two with a condition: a plain cast of TRUE gives 1, which does not compare equal to
// VARIANT_TRUE.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// ---- status codes ----
#define NUV_HR(x) static_cast<HRESULT>(static_cast<uint32_t>(x))
// Failure codes have the top bit set. NUV_HR goes through uint32_t so that 0x80004005 turns into a
// negative int32_t, which is what FAILED tests. S_FALSE is positive and therefore counts as
// success.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = NUV_HR(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = NUV_HR(0x80004002);
inline constexpr HRESULT E_POINTER = NUV_HR(0x80004003);
inline constexpr HRESULT E_ABORT = NUV_HR(0x80004004);
inline constexpr HRESULT E_FAIL = NUV_HR(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = NUV_HR(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = NUV_HR(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = NUV_HR(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = NUV_HR(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = NUV_HR(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = NUV_HR(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = NUV_HR(0x80040154);
inline constexpr HRESULT CO_E_NOTINITIALIZED = NUV_HR(0x800401F0);
// A member called on a thread other than the object's UI thread.
inline constexpr HRESULT RPC_E_WRONG_THREAD = NUV_HR(0x8001010E);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = NUV_HR(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = NUV_HR(0x80020003);
// Also stored as the scode of a VT_ERROR argument, which is the automation convention for an
// optional argument the caller left out.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = NUV_HR(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = NUV_HR(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = NUV_HR(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = NUV_HR(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = NUV_HR(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = NUV_HR(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = NUV_HR(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = NUV_HR(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = NUV_HR(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = NUV_HR(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = NUV_HR(0x8002000F);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = NUV_HR(0x8002802B);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = NUV_HR(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = NUV_HR(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = NUV_HR(0x80040202);
inline constexpr HRESULT CONNECT_E_OVERRIDDEN = NUV_HR(0x80040203);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = NUV_HR(0x80030001);
inline constexpr HRESULT STG_E_READFAULT = NUV_HR(0x8003001E);
inline constexpr HRESULT STG_E_OLDFORMAT = NUV_HR(0x80030104);

// Looks at the sign only, so S_FALSE passes here although it differs from S_OK. Compare with S_OK
// directly where the two outcomes matter.
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// ---- GUIDs ----
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

// ---- currency (font sizes use it: units of 1/10000) ----
union CY {
    // Splits int64 into its low and high halves, in the order a little-endian machine stores them.
    // A size of 12 points is 120000, giving Lo = 120000 and Hi = 0; an int64 of -1 gives Lo =
    // 0xFFFFFFFF and Hi = -1.
    __extension__ struct {  // nameless, so that cy.Lo and cy.Hi read directly
        uint32_t Lo;
        int32_t Hi;
    };
    LONGLONG int64;
};

// ---- VARIANT ----
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    // VT_ARRAY and VT_BYREF are flags combined with a base type, and VT_TYPEMASK strips them. A
    // by-reference array of SHORT is 0x4000 | 0x2000 | 2 = 0x6002, and 0x6002 & 0x0FFF gives back
    // VT_I2.
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// The structures below hold only pointers to these types, so declarations are enough, and the
// interface header can include this one without a cycle.
struct IUnknown;
struct IDispatch;
struct SAFEARRAY;
struct tagVARIANT;
using VARIANT = tagVARIANT;
using VARIANTARG = tagVARIANT;

// A record value (VT_RECORD); declared outside VARIANT's nameless union,
// which may hold data members only.
struct BRECORD {
    void* pvRecord;
    void* pRecInfo;
};

// Read only the union member that vt names. The four 16-bit fields put the union at offset 8, and
// BRECORD, with its two pointers, is the widest member, making the whole 24 bytes with 64-bit
// pointers. A struct assignment duplicates an owned string, array or interface pointer without a
// new copy or reference; VariantCopy and VariantClear handle ownership.
struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        BRECORD brecVal;
    };
};

// ---- SAFEARRAY ----
struct SAFEARRAYBOUND {
    // Valid indices run from lLbound to lLbound + cElements - 1: five elements from 1 are 1 to 5.
    // With no elements the upper bound falls one below the lower.
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    // Declared with one entry but used as a trailing array, so sizeof(SAFEARRAY) covers one
    // dimension; a descriptor for three needs room for two more SAFEARRAYBOUNDs.
    SAFEARRAYBOUND rgsabound[1];  // cDims entries; rgsabound[0] is the rightmost dimension
};

// Bits combined in SAFEARRAY::fFeatures. The BSTR, UNKNOWN, DISPATCH and VARIANT bits mark
// elements that own resources, which must be released with the array.
enum : USHORT {
    FADF_AUTO = 0x0001,
    FADF_STATIC = 0x0002,
    FADF_EMBEDDED = 0x0004,
    FADF_FIXEDSIZE = 0x0010,
    FADF_RECORD = 0x0020,
    FADF_HAVEIID = 0x0040,
    FADF_HAVEVARTYPE = 0x0080,
    FADF_BSTR = 0x0100,
    FADF_UNKNOWN = 0x0200,
    FADF_DISPATCH = 0x0400,
    FADF_VARIANT = 0x0800,
};

// ---- dispatch ----
struct DISPPARAMS {
    // For f(a, b, c), rgvarg[0] is c and a sits at cArgs - 1. Named arguments come first, with
    // rgdispidNamedArgs[i] naming rgvarg[i], and cArgs counts them too.
    VARIANTARG* rgvarg;          // arguments in reverse order
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    // When set, the strings may not be filled in yet; the receiver calls it with this structure
    // before reading them, and then frees the three BSTRs.
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// Bit flags, because a caller may accept either reading of a member: DISPATCH_METHOD |
// DISPATCH_PROPERTYGET is 0x3. Test them with &, not ==.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// Names the new-value argument of a property put, which tells it apart from any index arguments.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// ---- fonts ----
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Holds 31 UTF-16 units plus the terminator, so longer names have to be cut.
    WCHAR lfFaceName[32];
};

// A font handle names a logical font description owned by a font object (or
// created with CreateFontIndirectW); GetFontDescription reads it back.
struct HFONT__;
using HFONT = HFONT__*;

struct FONTDESC {
    UINT cbSizeofstruct;
    LPOLESTR lpstrName;
    CY cySize;  // points in units of 1/10000
    SHORT sWeight;
    SHORT sCharset;
    BOOL fItalic;
    BOOL fUnderline;
    BOOL fStrikethrough;
};

// ---- misc ----
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
// Covers the three contexts above (0x1 | 0x2 | 0x4 = 0x7) plus bit 0x10, which has no constant of
// its own here.
inline constexpr DWORD CLSCTX_ALL = 0x17;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
// Zero is the absence of the apartment bit, so it cannot be detected with &; check that
// COINIT_APARTMENTTHREADED is clear.
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Red goes in the lowest byte, so RGB(0x12, 0x34, 0x56) is 0x563412, the reverse of the usual web
// notation. The top byte stays 0, which keeps the result distinct from a system colour with its
// 0x80000000 bit.
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
// The three getters undo RGB and ignore the top byte: for 0x563412 the green one shifts to 0x5634
// and masks to 0x34. Given a system colour they would split its index, so translate that with
// OleTranslateColor first.
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
