// VariantChangeType: conversions between the scalar, string and interface
// types, following the automation platform's rules:
//  - number -> integer rounds half to even; out of range is DISP_E_OVERFLOW;
//  - BOOL is -1/0 as a number; number -> BOOL is value != 0;
//  - strings are parsed and formatted locale-invariantly (doubles with 15
//    significant digits, floats with 7, "1E+21" style exponents);
//  - VT_EMPTY is 0, "" or False; VT_NULL converts to nothing but VT_NULL/VT_EMPTY;
//  - an object converts to a scalar through its default (DISPID_VALUE) property.
// VT_DATE converts to and from numbers only (no calendar text).
#include "platform/com/VariantConversion.h"

#include <nuv/ComPtr.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace nuv::com {
namespace {

// A scalar value on its way between types.
struct Number {
    // Tells which field below holds the value. UInt is set only for values above INT64_MAX, after
    // int64_t has been found too small, and toCurrency relies on that to refuse UInt outright.
    enum Kind { Int, UInt, Real, Currency } kind = Int;
    int64_t i = 0;   // Int, and Currency in units of 1/10000
    uint64_t u = 0;  // UInt: values above INT64_MAX
    double d = 0;    // Real
};

constexpr int64_t kCurrencyScale = 10000;
// Both limits are powers of two and so exact as doubles, while INT64_MAX and UINT64_MAX would
// round up to them; the upper bounds are therefore tested with >=.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;
// The date range of the platform: years 100 to 9999.
constexpr double kDateMin = -657434.0;
constexpr double kDateMax = 2958465.0;

bool isInteger(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

bool isNumeric(VARTYPE vt)
{
    return isInteger(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_CY || vt == VT_DATE;
}

// Works from the floor, so negatives need no case of their own: 2.5 has the even floor 2 and gives
// 2, 3.5 gives 4, and -1.5 has floor -2 and gives -2. An infinity makes the fraction NaN, fails
// both comparisons and comes back as an infinity.
double roundHalfEven(double d)
{
    const double floor = std::floor(d);
    const double fraction = d - floor;  // exact for every finite double
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// value / 10000, rounded half to even.
int64_t currencyToInteger(int64_t value)
{
    // Division truncates toward zero, so the correction steps away from zero. 25000 (2.5) has q =
    // 2 and r = 5000, a tie on an even q, and stays 2; -15000 (-1.5) has the odd q = -1 and
    // becomes -2.
    int64_t q = value / kCurrencyScale;
    const int64_t r = value % kCurrencyScale;  // same sign as value
    const int64_t twice = (r < 0 ? -r : r) * 2;
    if (twice > kCurrencyScale || (twice == kCurrencyScale && (q % 2) != 0))
        q += value < 0 ? -1 : 1;
    return q;
}

// ---- text ----

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool equalsIgnoreCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// The trimmed ASCII text of a BSTR, or false when it holds anything else.
bool asciiText(BSTR s, std::string& out)
{
    // Blanks are cut from the ends only; one inside the text is kept and makes the parsers refuse
    // it. An all-blank string succeeds with an empty out, so parseNumber tests for that itself.
    std::size_t begin = 0;
    std::size_t end = SysStringLen(s);
    while (begin < end && isSpace(s[begin]))
        ++begin;
    while (end > begin && isSpace(s[end - 1]))
        --end;
    out.clear();
    for (std::size_t i = begin; i < end; ++i) {
        // A NUL would end the text early for strtod_l, and the cast to char would fold wide
        // characters onto ASCII ones: U+0131 would read as '1'.
        if (s[i] == 0 || s[i] > 0x7E)
            return false;
        out += static_cast<char>(s[i]);
    }
    return true;
}

// Uses a C locale of its own, created once and kept, so the process locale cannot change the
// decimal point. errno is cleared first because strtod_l sets it only on an error. ERANGE can also
// mean underflow, so only an infinite result counts as overflow.
double parseReal(const std::string& text, bool* overflow)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    errno = 0;
    const double d = strtod_l(text.c_str(), nullptr, cLocale);
    *overflow = errno == ERANGE && std::isinf(d);
    return d;
}

// Decimal text: [sign] digits [. digits] [e [sign] digits], or INF, -INF, NAN.
HRESULT parseNumber(BSTR s, Number* n)
{
    std::string text;
    if (!asciiText(s, text) || text.empty())
        return DISP_E_TYPEMISMATCH;
    std::string_view body = text;
    const bool negative = body.front() == '-';
    if (body.front() == '+' || body.front() == '-')
        body.remove_prefix(1);
    if (equalsIgnoreCase(body, "inf") || equalsIgnoreCase(body, "nan")) {
        n->kind = Number::Real;
        n->d = body[0] == 'n' || body[0] == 'N' ? std::numeric_limits<double>::quiet_NaN()
                                                : (negative ? -1 : 1) * std::numeric_limits<double>::infinity();
        return S_OK;
    }
    // The syntax is checked by hand because strtod_l also takes forms such as hexadecimal and
    // stops silently at trailing text. digits counts both sides of the point, so "5." and ".5"
    // pass and "." does not.
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
        ++i, ++digits;
    const std::size_t integerDigits = digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return DISP_E_TYPEMISMATCH;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        const std::size_t first = i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i;
        if (i == first)
            return DISP_E_TYPEMISMATCH;
    }
    if (i != body.size())
        return DISP_E_TYPEMISMATCH;

    // Holds only for digits without point or exponent. int64_t is tried before uint64_t:
    // 9223372036854775808 fails the first and becomes UInt, while -9223372036854775809 fits
    // neither and is read as a double below.
    if (integerDigits == body.size()) {
        // Exact integers, so that 64-bit values survive the trip.
        const std::string signedDigits = (negative ? "-" : "") + std::string(body);
        int64_t value = 0;
        auto r = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
        if (r.ec == std::errc()) {
            n->kind = Number::Int;
            n->i = value;
            return S_OK;
        }
        uint64_t unsignedValue = 0;
        if (!negative && std::from_chars(body.data(), body.data() + body.size(), unsignedValue).ec == std::errc()) {
            n->kind = Number::UInt;
            n->u = unsignedValue;
            return S_OK;
        }
    }
    bool overflow = false;
    n->kind = Number::Real;
    n->d = parseReal(text[0] == '+' ? text.substr(1) : text, &overflow);
    return overflow ? DISP_E_OVERFLOW : S_OK;
}

BSTR allocate(const std::string& ascii)
{
    std::u16string wide(ascii.begin(), ascii.end());
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Zero is handled first, so that -0.0 gives "0" and not "-0". The general format turns to an
// exponent once that reaches the precision or falls below -4: with 15 digits, 1e14 is written in
// full and 1e15 as "1E+15".
template <class T>
std::string formatReal(T value, int precision)
{
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, r.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// Works on the unsigned magnitude, because INT64_MIN has no positive int64_t counterpart. The
// fraction is padded to four digits before its trailing zeros go: 10050 splits into 1 and 50, then
// "0050", then "005", giving "1.005".
std::string formatCurrency(int64_t value)
{
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / kCurrencyScale);
    uint64_t fraction = magnitude % kCurrencyScale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// ---- reading a source ----

HRESULT numberOf(const VARIANT& v, Number* n)
{
    n->kind = Number::Int;
    switch (v.vt) {
    case VT_EMPTY:
        n->i = 0;
        return S_OK;
    case VT_I1:
        n->i = static_cast<int8_t>(v.cVal);
        return S_OK;
    case VT_UI1:
        n->i = v.bVal;
        return S_OK;
    case VT_I2:
        n->i = v.iVal;
        return S_OK;
    case VT_UI2:
        n->i = v.uiVal;
        return S_OK;
    case VT_BOOL:
        n->i = v.boolVal;
        return S_OK;
    case VT_I4:
    case VT_INT:
        n->i = v.lVal;
        return S_OK;
    case VT_ERROR:
        n->i = v.scode;
        return S_OK;
    case VT_UI4:
    case VT_UINT:
        n->i = v.ulVal;
        return S_OK;
    case VT_I8:
        n->i = v.llVal;
        return S_OK;
    case VT_UI8:
        if (v.ullVal > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            n->kind = Number::UInt;
            n->u = v.ullVal;
        } else {
            n->i = static_cast<int64_t>(v.ullVal);
        }
        return S_OK;
    case VT_R4:
        n->kind = Number::Real;
        n->d = v.fltVal;
        return S_OK;
    case VT_R8:
    case VT_DATE:
        n->kind = Number::Real;
        n->d = v.dblVal;
        return S_OK;
    case VT_CY:
        n->kind = Number::Currency;
        n->i = v.cyVal.int64;
        return S_OK;
    case VT_BSTR:
        return parseNumber(v.bstrVal, n);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// ---- writing a target ----

// The integer value of n if it lies in [lo, hi] (rounding reals half to even).
HRESULT integerOf(const Number& n, int64_t lo, uint64_t hi, int64_t* signedOut, uint64_t* unsignedOut)
{
    // lo is signed and hi unsigned, so one function covers the span from INT64_MIN to UINT64_MAX.
    // The value is given in both forms and the caller takes the one that suits its field; on an
    // error neither is written.
    switch (n.kind) {
    case Number::Int:
    case Number::Currency: {
        const int64_t value = n.kind == Number::Int ? n.i : currencyToInteger(n.i);
        // The sign test keeps a negative value from becoming a huge unsigned one in the comparison
        // with hi.
        if (value < lo || (value >= 0 && static_cast<uint64_t>(value) > hi))
            return DISP_E_OVERFLOW;
        *signedOut = value;
        *unsignedOut = static_cast<uint64_t>(value);
        return S_OK;
    }
    case Number::UInt:
        if (n.u > hi)
            return DISP_E_OVERFLOW;
        *signedOut = static_cast<int64_t>(n.u);
        *unsignedOut = n.u;
        return S_OK;
    case Number::Real: {
        if (std::isnan(n.d))
            return DISP_E_OVERFLOW;
        // Rounding comes before the range test: 255.5 becomes 256 and overflows a VT_UI1, while
        // 255.4 fits and -0.5 becomes 0.
        const double r = roundHalfEven(n.d);
        // Casting a double outside the integer's range is undefined, so this test must precede the
        // casts below; it also stops infinities.
        if (r < -kTwo63 || r >= kTwo64)
            return DISP_E_OVERFLOW;
        if (r < 0) {
            const auto value = static_cast<int64_t>(r);
            if (value < lo)
                return DISP_E_OVERFLOW;
            *signedOut = value;
            *unsignedOut = static_cast<uint64_t>(value);
        } else {
            const auto value = static_cast<uint64_t>(r);
            if (value > hi)
                return DISP_E_OVERFLOW;
            *signedOut = static_cast<int64_t>(value);
            *unsignedOut = value;
        }
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

double realOf(const Number& n)
{
    switch (n.kind) {
    case Number::Int:
        return static_cast<double>(n.i);
    case Number::UInt:
        return static_cast<double>(n.u);
    case Number::Currency:
        return static_cast<double>(n.i) / kCurrencyScale;
    case Number::Real:
        return n.d;
    }
    return 0;
}

bool isNonZero(const Number& n)
{
    switch (n.kind) {
    case Number::Int:
    case Number::Currency:
        return n.i != 0;
    case Number::UInt:
        return n.u != 0;
    case Number::Real:
        return n.d != 0;  // NaN is true
    }
    return false;
}

HRESULT toCurrency(const Number& n, int64_t* out)
{
    // Dividing first gives 922337203685477 as the largest whole amount, so the multiplication
    // below cannot overflow.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / kCurrencyScale;
    switch (n.kind) {
    case Number::Currency:
        *out = n.i;
        return S_OK;
    case Number::Int:
        if (n.i > limit || n.i < -limit)
            return DISP_E_OVERFLOW;
        *out = n.i * kCurrencyScale;
        return S_OK;
    case Number::UInt:
        return DISP_E_OVERFLOW;  // above INT64_MAX
    case Number::Real: {
        // Scaling before rounding keeps four decimals: 1.25 becomes 12500. NaN survives the
        // rounding and is tested by name, since both range comparisons are false for it.
        const double scaled = roundHalfEven(n.d * kCurrencyScale);
        if (std::isnan(scaled) || scaled < -kTwo63 || scaled >= kTwo63)
            return DISP_E_OVERFLOW;
        *out = static_cast<int64_t>(scaled);
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

// Overwrites *out without clearing it, so it must own nothing. The tag is set before the value is
// known to fit, and the common exit resets *out to VT_EMPTY on an error; a new case must therefore
// report through hr and not return early.
HRESULT storeNumber(const Number& n, VARTYPE vt, VARIANT* out)
{
    int64_t s = 0;
    uint64_t u = 0;
    HRESULT hr = S_OK;
    out->vt = vt;
    switch (vt) {
    case VT_I1:
        hr = integerOf(n, INT8_MIN, INT8_MAX, &s, &u);
        out->cVal = static_cast<CHAR>(s);
        break;
    case VT_UI1:
        hr = integerOf(n, 0, UINT8_MAX, &s, &u);
        out->bVal = static_cast<BYTE>(u);
        break;
    case VT_I2:
        hr = integerOf(n, INT16_MIN, INT16_MAX, &s, &u);
        out->iVal = static_cast<SHORT>(s);
        break;
    case VT_UI2:
        hr = integerOf(n, 0, UINT16_MAX, &s, &u);
        out->uiVal = static_cast<USHORT>(u);
        break;
    case VT_I4:
    case VT_INT:
        hr = integerOf(n, INT32_MIN, INT32_MAX, &s, &u);
        out->lVal = static_cast<LONG>(s);
        break;
    case VT_UI4:
    case VT_UINT:
        hr = integerOf(n, 0, UINT32_MAX, &s, &u);
        out->ulVal = static_cast<ULONG>(u);
        break;
    case VT_ERROR:
        // A status code reads as either a LONG or its unsigned bit pattern.
        hr = integerOf(n, INT32_MIN, UINT32_MAX, &s, &u);
        // Only the low 32 bits are kept, so -2147467259 and 2147500037 both end as 0x80004005.
        out->scode = static_cast<SCODE>(static_cast<uint32_t>(u));
        break;
    case VT_I8:
        hr = integerOf(n, INT64_MIN, INT64_MAX, &s, &u);
        out->llVal = s;
        break;
    case VT_UI8:
        hr = integerOf(n, 0, UINT64_MAX, &s, &u);
        out->ullVal = u;
        break;
    case VT_R4: {
        const double d = realOf(n);
        // Only a finite value can overflow; an infinity or NaN exists as a float too and is kept.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            hr = DISP_E_OVERFLOW;
        out->fltVal = static_cast<float>(d);
        break;
    }
    case VT_R8:
        out->dblVal = realOf(n);
        break;
    case VT_DATE: {
        const double d = realOf(n);
        // The margin of one day, ends excluded, admits a time of day on the first and last dates:
        // 2958465.75 passes and 2958466 does not. The test is negated so that NaN, for which both
        // comparisons are false, is refused.
        if (!(d > kDateMin - 1.0 && d < kDateMax + 1.0))
            hr = DISP_E_OVERFLOW;
        out->date = d;
        break;
    }
    case VT_CY:
        hr = toCurrency(n, &out->cyVal.int64);
        break;
    case VT_BOOL:
        out->boolVal = isNonZero(n) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        hr = DISP_E_TYPEMISMATCH;
        break;
    }
    if (FAILED(hr))
        VariantInit(out);
    return hr;
}

HRESULT toBool(const VARIANT& v, VARIANT* out)
{
    // The two words are tried first, trimmed and in any letter case. Other text must parse as a
    // number, so "0" is False, "2.5" is True and "yes" is a type mismatch.
    if (v.vt == VT_BSTR) {
        std::string text;
        if (asciiText(v.bstrVal, text) && (equalsIgnoreCase(text, "true") || equalsIgnoreCase(text, "false"))) {
            out->vt = VT_BOOL;
            out->boolVal = text[0] == 't' || text[0] == 'T' ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
    }
    Number n;
    const HRESULT hr = numberOf(v, &n);
    return FAILED(hr) ? hr : storeNumber(n, VT_BOOL, out);
}

HRESULT toString(const VARIANT& v, USHORT flags, VARIANT* out)
{
    std::string text;
    switch (v.vt) {
    case VT_EMPTY:
        break;
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
            text = v.boolVal ? "True" : "False";
        else
            text = v.boolVal ? "-1" : "0";
        break;
    case VT_R4:
        text = formatReal(v.fltVal, 7);
        break;
    case VT_R8:
        text = formatReal(v.dblVal, 15);
        break;
    case VT_CY:
        text = formatCurrency(v.cyVal.int64);
        break;
    default: {
        if (!isInteger(v.vt))
            return DISP_E_TYPEMISMATCH;
        Number n;
        // The result can be ignored: numberOf succeeds for each type isInteger accepts, and yields
        // only Int or UInt for them.
        numberOf(v, &n);
        text = n.kind == Number::UInt ? std::to_string(n.u) : std::to_string(n.i);
        break;
    }
    }
    out->vt = VT_BSTR;
    out->bstrVal = allocate(text);
    if (!out->bstrVal) {
        VariantInit(out);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Declared ahead because it and convertObject call each other; the chain ends there, since
// convertObject never passes on an object.
HRESULT convertScalar(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out);

// An object's value: its DISPID_VALUE property, converted in turn.
HRESULT convertObject(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out)
{
    if (flags & VARIANT_NOVALUEPROP || !v.punkVal)
        return DISP_E_TYPEMISMATCH;
    ComPtr<IDispatch> dispatch;
    if (FAILED(v.punkVal->QueryInterface(IID_IDispatch, dispatch.putVoid())) || !dispatch)
        return DISP_E_TYPEMISMATCH;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                                  nullptr, nullptr);
    if (FAILED(hr)) {
        VariantClear(&value);
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT view;
    // view borrows from value, so value is cleared only after the result has been copied or
    // converted.
    hr = dereferenceVariant(value, &view);
    if (SUCCEEDED(hr)) {
        const VARTYPE base = view.vt;
        // An object that yields another object is refused, which keeps this from recursing without
        // end. A value already of the wanted type is copied directly, because convertScalar
        // expects the types to differ.
        hr = base == VT_DISPATCH || base == VT_UNKNOWN || (base & VT_ARRAY) ? DISP_E_TYPEMISMATCH
             : base == vt                                                  ? copyVariantValue(view, out)
                                                                           : convertScalar(view, flags, vt, out);
    }
    VariantClear(&value);
    return hr;
}

HRESULT toInterface(const VARIANT& v, VARTYPE vt, VARIANT* out)
{
    // An empty or null source returns with only the tag written, so the caller must pass *out
    // already zeroed for punkVal to read as null.
    out->vt = vt;
    if (v.vt == VT_EMPTY)
        return S_OK;  // a null reference
    if (v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) {
        VariantInit(out);
        return DISP_E_TYPEMISMATCH;
    }
    if (!v.punkVal)
        return S_OK;
    // The reference that QueryInterface returns is already counted and belongs to *out, so no
    // AddRef follows.
    if (FAILED(v.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                         reinterpret_cast<void**>(&out->punkVal)))) {
        VariantInit(out);
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// v is not by reference, not an array and of a different type than vt.
HRESULT convertScalar(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out)
{
    if (v.vt == VT_NULL || vt == VT_NULL)
        return DISP_E_TYPEMISMATCH;
    // Interface targets must be tested before object sources: an object wanted as VT_DISPATCH or
    // VT_UNKNOWN is then queried directly, and its default property is not read.
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN)
        return toInterface(v, vt, out);
    if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN)
        return convertObject(v, flags, vt, out);
    // A status code is an integer and nothing else.
    if ((v.vt == VT_ERROR && !isInteger(vt)) || (vt == VT_ERROR && !isInteger(v.vt)))
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_BSTR)
        return v.vt == VT_DATE ? DISP_E_TYPEMISMATCH : toString(v, flags, out);
    if (vt == VT_BOOL)
        return toBool(v, out);
    if (!isNumeric(vt) && vt != VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    // Text is stopped here because numberOf would otherwise parse "2.5" and store it as a day
    // number.
    if (v.vt == VT_BSTR && vt == VT_DATE)
        return DISP_E_TYPEMISMATCH;
    Number n;
    const HRESULT hr = numberOf(v, &n);
    return FAILED(hr) ? hr : storeNumber(n, vt, out);
}

}  // namespace
}  // namespace nuv::com

using namespace nuv::com;

// Takes a borrowed by-value view of the source, builds a separate owned result, then assigns it.
// *pvargDest must already be a valid variant, since assignVariant clears it, and it may be the
// source itself.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc)
        return E_INVALIDARG;
    if (!isValidVariantType(pvarSrc->vt) || (vt != VT_EMPTY && !isValidVariantType(vt)) || (vt & VT_BYREF))
        return DISP_E_BADVARTYPE;
    VARIANT view;
    HRESULT hr = dereferenceVariant(*pvarSrc, &view);
    if (FAILED(hr))
        return hr;
    // Converting in place to the type already held needs no work. A reference does not qualify,
    // because the result must hold the value itself.
    if (pvargDest == pvarSrc && view.vt == vt && !(pvarSrc->vt & VT_BYREF))
        return S_OK;

    VARIANT result;
    VariantInit(&result);
    // VT_EMPTY as the target accepts any source that could be read, VT_NULL and arrays included,
    // and simply empties the destination.
    if (vt == VT_EMPTY)
        hr = S_OK;
    else if (view.vt == vt)
        hr = copyVariantValue(view, &result);
    else if ((view.vt & VT_ARRAY) || (vt & VT_ARRAY))
        hr = DISP_E_TYPEMISMATCH;
    else
        hr = convertScalar(view, wFlags, vt, &result);
    if (FAILED(hr))
        return hr;  // the destination is left as it was
    // The source (which may be the destination) is no longer needed.
    return assignVariant(pvargDest, result);
}
