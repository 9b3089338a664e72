/*
 * Implements a font object together with the handle functions that go with it. The description is
 * kept under a mutex: getters read a snapshot, and setters go through change, which drops the
 * current handle only if the logical font becomes different. The next get_hFont then enters a new
 * one in HandleTable, a process-wide map that CreateFontIndirectW, DeleteObject and GetObjectW use
 * too. Invoke checks the call and passes it to getProperty or putProperty, the latter converting
 * the value and calling the ordinary setters. The class is registered for CLSID_StdFont during
 * static initialisation.
 */
#include "platform/com/Font.h"

#include "platform/com/ClassTable.h"
#include "platform/com/ExceptionTranslation.h"
#include "platform/com/OutValue.h"

#include <nuv/BstrUtf8.h>
#include <nuv/Variant.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace nuv::com {
namespace {

constexpr LONGLONG kMicroPointsPerInch = 720000;  // 72 points of 10000 units
constexpr SHORT kBoldWeight = 700;
constexpr SHORT kNormalWeight = 400;
// Lower than the weight put_Bold stores: a weight of 650 reads as bold and stays 650 until
// somebody sets a new one.
constexpr SHORT kBoldThreshold = 600;

// Font handles are numbers, never addresses: a stale or foreign handle is
// simply not found.  A handle belongs to a font object (released when it dies)
// or stands alone (CreateFontIndirectW, released by DeleteObject).
class HandleTable {
public:
    static HandleTable& instance()
    {
        // Never destroyed: fonts released during static destruction still find it.
        static HandleTable* table = new HandleTable;
        return *table;
    }

    HFONT add(const LOGFONTW& font, const void* owner)
    {
        std::lock_guard lock(m_mutex);
        // The counter starts at 1 and only goes up, giving 16, 32, 48 and so on. No handle is
        // therefore null, and a removed one is not handed out again.
        const uintptr_t key = m_next++ << 4;
        m_entries.emplace(key, Entry{font, owner});
        return reinterpret_cast<HFONT>(key);
    }

    // Refuses a handle that belongs to a font object, since that object still counts on the entry
    // and removes it itself.
    bool removeStandalone(HFONT handle)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_entries.end() || it->second.owner)
            return false;
        m_entries.erase(it);
        return true;
    }

    // Erases by key without looking at the owner, so a font must pass only handles it made.
    // Unknown handles are skipped.
    void removeOwned(const std::vector<HFONT>& handles)
    {
        std::lock_guard lock(m_mutex);
        for (HFONT handle : handles)
            m_entries.erase(reinterpret_cast<uintptr_t>(handle));
    }

    // Copies the entry while the lock is held, so the handle may be deleted by another thread
    // right afterwards.
    bool read(HFONT handle, LOGFONTW* font)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_entries.end())
            return false;
        *font = it->second.font;
        return true;
    }

private:
    struct Entry {
        LOGFONTW font;
        const void* owner;
    };
    std::mutex m_mutex;
    std::unordered_map<uintptr_t, Entry> m_entries;
    uintptr_t m_next = 1;
};

// Compares every byte, including the face name buffer beyond the name's end. This works because
// logicalFont starts from a zeroed structure.
bool sameLogicalFont(const LOGFONTW& a, const LOGFONTW& b)
{
    return std::memcmp(&a, &b, sizeof(LOGFONTW)) == 0;
}

HRESULT readBool(bool value, BOOL* out)
{
    if (!out)
        return E_POINTER;
    *out = value ? TRUE : FALSE;
    return S_OK;
}

// Folds only the letters A to Z. Both texts must end together, so "BOLD" matches "Bold" but "Bol"
// does not.
bool equalsIgnoreCase(const OLECHAR* text, const char* name)
{
    for (; *text && *name; ++text, ++name) {
        OLECHAR c = *text;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<OLECHAR>(c - u'A' + u'a');
        char n = *name;
        if (n >= 'A' && n <= 'Z')
            n = static_cast<char>(n - 'A' + 'a');
        if (c != static_cast<OLECHAR>(n))
            return false;
    }
    return !*text && !*name;
}

struct PropertyInfo {
    DISPID id;
    const char* name;
    VARTYPE type;
};

// GetIDsOfNames looks up names here, and putProperty takes the conversion type from here. An added
// entry also needs a case in the switches of both getProperty and putProperty.
constexpr PropertyInfo kProperties[] = {
    {Font::kDispName, "Name", VT_BSTR},
    {Font::kDispSize, "Size", VT_CY},
    {Font::kDispBold, "Bold", VT_BOOL},
    {Font::kDispItalic, "Italic", VT_BOOL},
    {Font::kDispUnderline, "Underline", VT_BOOL},
    {Font::kDispStrikethrough, "Strikethrough", VT_BOOL},
    {Font::kDispWeight, "Weight", VT_I2},
    {Font::kDispCharset, "Charset", VT_I2},
};

const PropertyInfo* findProperty(DISPID id)
{
    for (const PropertyInfo& p : kProperties)
        if (p.id == id)
            return &p;
    return nullptr;
}

}  // namespace

Font::Font(Description description) : m_description(std::move(description)) {}

Font::~Font()
{
    // Removes the handles the font gave out earlier as well as the current one; until now they
    // could all still be read.
    HandleTable::instance().removeOwned(m_handles);
}

HRESULT Font::CreateInstance(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    Description standard;
    standard.name = u"MS Sans Serif";
    // 8.25 points, in units of 1/10000 point.
    standard.size = 82500;
    auto font = create(std::move(standard));
    if (!font)
        return E_OUTOFMEMORY;
    // The local pointer gives up its own reference on return, so the object lives on only if
    // QueryInterface took one for the caller.
    return font->QueryInterface(riid, ppv);
}

void* Font::queryExtraInterface(REFIID riid)
{
    // The inner casts name the base through which IDispatch and IPersist are answered.
    if (riid == IID_IDispatch)
        return static_cast<IDispatch*>(static_cast<IFontDisp*>(this));
    if (riid == IID_IPersist)
        return static_cast<IPersist*>(static_cast<IPersistStream*>(this));
    return nullptr;
}

LOGFONTW Font::logicalFont(const Description& description, LONG pixelsPerInch)
{
    LOGFONTW font{};
    // Height in pixels from points: size * ppi / 720000, rounded half away
    // from zero, in 128 bits because both factors may be large.
    const __int128 scaled = static_cast<__int128>(description.size) * pixelsPerInch;
    // Adding or subtracting half before the truncating division does the rounding. Size 82500 at
    // 96 pixels per inch gives 7920000, plus 360000 is 8280000, divided by 720000 is 11, so
    // lfHeight becomes -11.
    const __int128 half = kMicroPointsPerInch / 2;
    const __int128 pixels = (scaled >= 0 ? scaled + half : scaled - half) / kMicroPointsPerInch;
    // The negative sign asks for character height rather than cell height. Clamping comes before
    // the narrowing cast, which could otherwise change the value or its sign.
    const __int128 height = std::clamp<__int128>(-pixels, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
    font.lfHeight = static_cast<LONG>(height);
    font.lfWeight = description.weight;
    font.lfItalic = description.italic ? 1 : 0;
    font.lfUnderline = description.underline ? 1 : 0;
    font.lfStrikeOut = description.strikethrough ? 1 : 0;
    font.lfCharSet = static_cast<BYTE>(description.charset);
    // The last of the 32 characters stays zero as terminator. Names that differ only after the
    // 31st character give the same logical font.
    const std::size_t length = std::min<std::size_t>(description.name.size(), 31);
    std::copy_n(description.name.data(), length, font.lfFaceName);
    return font;
}

// Returns a copy so that callers can allocate strings or call other objects without holding the
// mutex, and still see fields that belong together.
Font::Description Font::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_description;
}

// Applies a change to a copy of the description; the current handle is kept
// when the logical font it describes stays the same.
template <class Change>
HRESULT Font::change(Change&& apply)
{
    // The lock covers reading, changing and storing, so two setters running at once cannot lose
    // each other's change. The apply function runs under it and should touch only the copy it is
    // given.
    std::lock_guard lock(m_mutex);
    Description next = m_description;
    const HRESULT hr = apply(next);
    if (FAILED(hr))
        return hr;
    // Only the current handle is forgotten. It stays in m_handles and in the table, so a caller
    // still holding it can go on using it while the font lives.
    if (m_current && !sameLogicalFont(logicalFont(next, m_pixelsPerInch), logicalFont(m_description, m_pixelsPerInch)))
        m_current = nullptr;
    m_description = std::move(next);
    return S_OK;
}

// Sets a single field through a member pointer, for setters that need no checks inside the lock.
template <class T>
HRESULT Font::store(T Description::*field, T value)
{
    return change([&](Description& d) {
        d.*field = value;
        return S_OK;
    });
}

HRESULT Font::get_Name(BSTR* pName)
{
    if (!pName)
        return E_POINTER;
    const Description d = snapshot();
    *pName = SysAllocStringLen(d.name.data(), static_cast<UINT>(d.name.size()));
    // An empty name yields an allocated string of length zero, so null here can only mean that the
    // allocation failed.
    return *pName ? S_OK : E_OUTOFMEMORY;
}

// A null name is the empty name.
HRESULT Font::put_Name(BSTR name)
{
    // SysStringLen answers 0 for null, which makes the null case an empty string. The length is
    // explicit, so embedded null characters are kept.
    std::u16string text(name ? name : u"", SysStringLen(name));
    return change([&](Description& d) {
        d.name = std::move(text);
        return S_OK;
    });
}

HRESULT Font::get_Size(CY* pSize)
{
    if (!pSize)
        return E_POINTER;
    pSize->int64 = snapshot().size;
    return S_OK;
}

HRESULT Font::put_Size(CY size)
{
    if (size.int64 < 0)
        return E_INVALIDARG;
    return store(&Description::size, size.int64);
}

HRESULT Font::get_Bold(BOOL* pBold)
{
    return readBool(snapshot().weight >= kBoldThreshold, pBold);
}

HRESULT Font::put_Bold(BOOL bold)
{
    return change([&](Description& d) {
        // Bold and weight share one field: switching bold off sets 400 even if the weight was 300
        // before.
        d.weight = bold ? kBoldWeight : kNormalWeight;
        return S_OK;
    });
}

HRESULT Font::get_Italic(BOOL* pItalic)
{
    return readBool(snapshot().italic, pItalic);
}

HRESULT Font::put_Italic(BOOL italic)
{
    return store(&Description::italic, italic != 0);
}

HRESULT Font::get_Underline(BOOL* pUnderline)
{
    return readBool(snapshot().underline, pUnderline);
}

HRESULT Font::put_Underline(BOOL underline)
{
    return store(&Description::underline, underline != 0);
}

HRESULT Font::get_Strikethrough(BOOL* pStrikethrough)
{
    return readBool(snapshot().strikethrough, pStrikethrough);
}

HRESULT Font::put_Strikethrough(BOOL strikethrough)
{
    return store(&Description::strikethrough, strikethrough != 0);
}

HRESULT Font::get_Weight(SHORT* pWeight)
{
    return writeOut(snapshot().weight, pWeight);
}

HRESULT Font::put_Weight(SHORT weight)
{
    return store(&Description::weight, weight);
}

HRESULT Font::get_Charset(SHORT* pCharset)
{
    return writeOut(snapshot().charset, pCharset);
}

HRESULT Font::put_Charset(SHORT charset)
{
    return store(&Description::charset, charset);
}

// Hands out a handle that the font continues to own; DeleteObject refuses it. Repeated calls
// return the same handle until a change alters the logical font.
HRESULT Font::get_hFont(HFONT* phFont)
{
    if (!phFont)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    if (!m_current) {
        // Makes room before the handle enters the table, so push_back cannot fail afterwards and
        // leave an entry that no font would remove.
        m_handles.reserve(m_handles.size() + 1);
        m_current = HandleTable::instance().add(logicalFont(m_description, m_pixelsPerInch), this);
        m_handles.push_back(m_current);
    }
    *phFont = m_current;
    return S_OK;
}

HRESULT Font::Clone(IFont** ppFont)
{
    if (!ppFont)
        return E_POINTER;
    *ppFont = nullptr;
    LONG pixelsPerInch;
    Description d;
    {
        // Description and ratio are read under one lock so they match. Handles are not copied; the
        // clone makes its own at its first get_hFont.
        std::lock_guard lock(m_mutex);
        d = m_description;
        pixelsPerInch = m_pixelsPerInch;
    }
    auto copy = create(std::move(d));
    if (!copy)
        return E_OUTOFMEMORY;
    // No lock is needed, as nobody else knows the clone yet.
    copy->m_pixelsPerInch = pixelsPerInch;
    *ppFont = copy.detach();
    return S_OK;
}

// S_OK when the other font has the same face, size, weight, charset and styles.
HRESULT Font::IsEqual(IFont* pFontOther)
{
    if (!pFontOther)
        return E_POINTER;
    Description other;
    if (Font* own = implementationOf<Font>(pFontOther)) {
        // The other font's lock is released again before this font takes its own below, so two
        // threads comparing the same pair in opposite order cannot block each other.
        other = own->snapshot();
    } else {
        Bstr name;
        CY size{};
        BOOL italic = FALSE, underline = FALSE, strikethrough = FALSE;
        // A foreign font is read through its interface. If any getter fails the fonts count as
        // different, and the error itself is not passed on.
        if (FAILED(pFontOther->get_Name(name.put())) || FAILED(pFontOther->get_Size(&size)) ||
            FAILED(pFontOther->get_Weight(&other.weight)) || FAILED(pFontOther->get_Charset(&other.charset)) ||
            FAILED(pFontOther->get_Italic(&italic)) || FAILED(pFontOther->get_Underline(&underline)) ||
            FAILED(pFontOther->get_Strikethrough(&strikethrough)))
            return S_FALSE;
        other.name.assign(name.get() ? name.get() : u"", name.length());
        other.size = size.int64;
        other.italic = italic != 0;
        other.underline = underline != 0;
        other.strikethrough = strikethrough != 0;
    }
    // The pixel ratio is not part of the description, so fonts scaled differently can still be
    // equal.
    return snapshot() == other ? S_OK : S_FALSE;
}

// pixels per inch = cyLogical device pixels per cyHimetric 1/100 mm.
HRESULT Font::SetRatio(LONG cyLogical, LONG cyHimetric)
{
    if (cyLogical <= 0 || cyHimetric <= 0)
        return E_INVALIDARG;
    // An inch is 2540 units of 1/100 mm, so 96 pixels per 2540 units give 96. The check below
    // catches both a ratio that rounds to 0, such as 1 to 10000, and the -1 that MulDiv returns on
    // overflow.
    const int pixelsPerInch = MulDiv(cyLogical, 2540, cyHimetric);
    if (pixelsPerInch <= 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    // The handle survives a new ratio that rounds to the same height: size 82500 is 11 pixels at
    // both 96 and 97 pixels per inch.
    if (m_current && !sameLogicalFont(logicalFont(m_description, pixelsPerInch), logicalFont(m_description, m_pixelsPerInch)))
        m_current = nullptr;
    m_pixelsPerInch = pixelsPerInch;
    return S_OK;
}

HRESULT Font::GetTypeInfoCount(UINT* pctinfo)
{
    return writeOut(UINT{0}, pctinfo);
}

HRESULT Font::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT Font::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0)
        return S_OK;
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    // Every slot is filled first, so names that are not resolved read as DISPID_UNKNOWN whichever
    // way the method returns.
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    if (!rgszNames[0])
        return DISP_E_UNKNOWNNAME;
    for (const PropertyInfo& p : kProperties) {
        if (equalsIgnoreCase(rgszNames[0], p.name)) {
            rgDispId[0] = p.id;
            return cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // the properties take no arguments
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT Font::getProperty(DISPID id, VARIANT* result)
{
    // Initialises without clearing, so result must not hold a value that still needs freeing.
    VariantInit(result);
    const Description d = snapshot();
    switch (id) {
    case kDispName:
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocStringLen(d.name.data(), static_cast<UINT>(d.name.size()));
        if (!result->bstrVal) {
            // Keeps a failed read from looking like a valid empty string.
            result->vt = VT_EMPTY;
            return E_OUTOFMEMORY;
        }
        return S_OK;
    case kDispSize:
        result->vt = VT_CY;
        result->cyVal.int64 = d.size;
        return S_OK;
    case kDispBold:
    case kDispItalic:
    case kDispUnderline:
    case kDispStrikethrough: {
        const bool value = id == kDispBold     ? d.weight >= kBoldThreshold
                           : id == kDispItalic ? d.italic
                           : id == kDispUnderline ? d.underline
                                                  : d.strikethrough;
        result->vt = VT_BOOL;
        // VARIANT_TRUE is -1, unlike the TRUE that the BOOL getters return.
        result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    case kDispWeight:
        result->vt = VT_I2;
        result->iVal = d.weight;
        return S_OK;
    case kDispCharset:
        result->vt = VT_I2;
        result->iVal = d.charset;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT Font::putProperty(DISPID id, const VARIANT& value)
{
    const PropertyInfo* property = findProperty(id);
    if (!property)
        return DISP_E_MEMBERNOTFOUND;
    // Clears the converted value on every way out, which is fine for a string because put_Name
    // makes its own copy.
    nuv::Variant held;
    VARIANT& converted = *held.put();
    // Conversion comes before the setters, so they see one type each: a Size given as VT_I4 12
    // becomes a currency value of 120000, which is 12 points.
    HRESULT hr = VariantChangeType(&converted, &value, 0, property->type);
    if (FAILED(hr))
        return hr;
    switch (id) {
    case kDispName:
        hr = put_Name(converted.bstrVal);
        break;
    case kDispSize:
        hr = put_Size(converted.cyVal);
        break;
    case kDispBold:
        hr = put_Bold(converted.boolVal != 0);
        break;
    case kDispItalic:
        hr = put_Italic(converted.boolVal != 0);
        break;
    case kDispUnderline:
        hr = put_Underline(converted.boolVal != 0);
        break;
    case kDispStrikethrough:
        hr = put_Strikethrough(converted.boolVal != 0);
        break;
    case kDispWeight:
        hr = put_Weight(converted.iVal);
        break;
    case kDispCharset:
        hr = put_Charset(converted.iVal);
        break;
    }
    return hr;
}

HRESULT Font::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                     VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr)
{
    // Whatever the conversions throw ends here.
    return guardedCall([&]() -> HRESULT {
        if (!(riid == IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        if (!findProperty(dispIdMember))
            return DISP_E_MEMBERNOTFOUND;
        // A call without a parameter block is treated as one with no arguments.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const DISPPARAMS& params = pDispParams ? *pDispParams : none;
        if (params.cArgs > 0 && !params.rgvarg)
            return E_INVALIDARG;

        // Tested before reading, so a call that sets both put and get flags is a put. The new
        // value may come unnamed or under DISPID_PROPERTYPUT, but under no other name.
        if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (params.cNamedArgs > 1 ||
                (params.cNamedArgs == 1 && (!params.rgdispidNamedArgs || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)))
                return DISP_E_NONAMEDARGS;
            if (params.cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            const HRESULT hr = putProperty(dispIdMember, params.rgvarg[0]);
            // The index refers to rgvarg, where the new value is the only entry.
            if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && puArgErr)
                *puArgErr = 0;
            return hr;
        }
        // A method call reads the property too, since automation clients may set both flags for a
        // plain property read.
        if (wFlags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) {
            if (params.cNamedArgs > 0)
                return DISP_E_NONAMEDARGS;
            if (params.cArgs != 0)
                return DISP_E_BADPARAMCOUNT;
            if (!pVarResult)
                return S_OK;
            // Reads into a local first, so a failure leaves the caller's result untouched.
            VARIANT value;
            const HRESULT hr = getProperty(dispIdMember, &value);
            if (FAILED(hr))
                return hr;
            *pVarResult = value;  // the caller's result starts empty
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    });
}

}  // namespace nuv::com

using nuv::com::Font;

namespace {

// The standard font class is part of this layer, registered before main.
[[maybe_unused]] const bool kStdFontRegistered = [] {
    nuv::com::ClassTable::instance().registerClass(CLSID_StdFont, &Font::CreateInstance);
    return true;
}();

}  // namespace

HRESULT OleCreateFontIndirect(FONTDESC* lpFontDesc, REFIID riid, void** lplpvObj)
{
    if (!lplpvObj)
        return E_POINTER;
    *lplpvObj = nullptr;
    // The size field must match this layout exactly; a smaller or larger structure is refused
    // rather than read in part.
    if (!lpFontDesc || lpFontDesc->cbSizeofstruct != sizeof(FONTDESC) || lpFontDesc->cySize.int64 < 0)
        return E_INVALIDARG;
    Font::Description d;
    if (lpFontDesc->lpstrName) {
        const OLECHAR* name = lpFontDesc->lpstrName;
        // The text is copied up to its terminator, so the font does not depend on the caller's
        // descriptor afterwards.
        d.name.assign(name, std::char_traits<char16_t>::length(name));
    }
    d.size = lpFontDesc->cySize.int64;
    d.weight = lpFontDesc->sWeight;
    d.charset = lpFontDesc->sCharset;
    d.italic = lpFontDesc->fItalic != 0;
    d.underline = lpFontDesc->fUnderline != 0;
    d.strikethrough = lpFontDesc->fStrikethrough != 0;
    auto font = Font::create(std::move(d));
    if (!font)
        return E_OUTOFMEMORY;
    return font->QueryInterface(riid, lplpvObj);
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    if (!lplf)
        return nullptr;
    // A null owner marks the handle as standing alone, which is what lets DeleteObject remove it.
    return nuv::com::HandleTable::instance().add(*lplf, nullptr);
}

BOOL DeleteObject(HFONT hFont)
{
    // FALSE covers a null handle, an unknown or already deleted one, and one that a font object
    // owns.
    return hFont && nuv::com::HandleTable::instance().removeStandalone(hFont) ? TRUE : FALSE;
}

int GetObjectW(HFONT hFont, int cbBuffer, LOGFONTW* lpvObject)
{
    LOGFONTW font;
    // The handle is checked first, so even a query for the size alone returns 0 if the handle is
    // unknown.
    if (!hFont || !nuv::com::HandleTable::instance().read(hFont, &font))
        return 0;
    if (!lpvObject)
        return static_cast<int>(sizeof(LOGFONTW));  // the size a caller needs
    if (cbBuffer <= 0)
        return 0;
    // A short buffer gets the leading part of the structure and the return value says how much:
    // with sizeof(LONG) bytes that is lfHeight alone.
    const int bytes = std::min<int>(cbBuffer, static_cast<int>(sizeof(LOGFONTW)));
    std::memcpy(lpvObject, &font, static_cast<std::size_t>(bytes));
    return bytes;
}
