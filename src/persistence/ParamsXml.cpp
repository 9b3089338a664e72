/*
 * Converts a parameter list to a Params element and turns parsed Param records back into VARIANTs.
 * Scalars travel as text, with a direct path for plain numbers and the system's variant conversion
 * for the rest; arrays travel as base64 of their bounds and raw memory. In reading, a value starts
 * as VT_EMPTY and is filled only once it is complete, so a malformed array still yields one entry
 * and the later parameters keep their positions.
 */
#include "persistence/ParamsXml.h"

#include "persistence/Base64.h"
#include "persistence/XmlNumbers.h"

#include "platform/com/Utf.h"

#include <nuv/Variant.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace nuv::persistence {
namespace {

// An array may claim more data than its text holds (the rest stays zero),
// but not more than this beyond it: a short document must not make us
// allocate gigabytes.
constexpr uint64_t kArraySlackBytes = 4096;

// Writer and reader both rely on this answer: the writer leaves the data out for these types, and
// the reader counts no data bytes and leaves the elements as SafeArrayCreate made them.
bool holdsReferences(VARTYPE elementType)
{
    switch (elementType) {
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_VARIANT:
    case 36:  // VT_RECORD
        return true;
    default:
        return false;
    }
}

void appendScalarText(std::string& out, const VARIANT& value)
{
    switch (value.vt) {
    case VT_BSTR:
        out += com::utf8FromBstr(value.bstrVal);
        return;
    case VT_I4:
        appendInt(out, value.lVal);
        return;
    case VT_I2:
        appendInt(out, value.iVal);
        return;
    case VT_BOOL:
        // Any nonzero value is written as -1, the value of VARIANT_TRUE.
        appendInt(out, value.boolVal ? -1 : 0);
        return;
    case VT_UI1:
        appendInt(out, value.bVal);
        return;
    default:
        break;
    }
    // Other types go through the system's conversion to a string. When that fails nothing is
    // appended, and the Param is written empty with its Type kept.
    nuv::Variant text;
    if (SUCCEEDED(VariantChangeType(text.put(), &value, 0, VT_BSTR)) && text.get().vt == VT_BSTR)
        out += com::utf8FromBstr(text.get().bstrVal);
}

// The caller leaves the Param start tag open for the Dim and Bounds attributes, and every path
// here closes the element, so the caller must not close it again.
void writeArrayParam(XmlTextWriter& writer, const VARIANT& value, std::string& scratch)
{
    SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    VARTYPE elementType = VT_EMPTY;
    if (!array || FAILED(SafeArrayGetVartype(array, &elementType))) {
        writer.closeEmpty();
        return;
    }
    const UINT dims = SafeArrayGetDim(array);
    writer.attribute("Dim", int64_t{dims});
    std::vector<uint8_t> bounds;
    bounds.reserve(size_t{dims} * 8);
    uint64_t elements = dims ? 1 : 0;
    for (UINT d = 1; d <= dims; ++d) {
        LONG lower = 0;
        LONG upper = -1;
        SafeArrayGetLBound(array, d, &lower);
        SafeArrayGetUBound(array, d, &upper);
        // Widened to 64 bits before subtracting, so bounds far apart don't overflow a LONG. Bounds
        // -2 to 2 give 5, and an empty dimension, 0 to -1, gives 0.
        const auto count = static_cast<uint32_t>(int64_t{upper} - lower + 1);
        const auto lowerBits = static_cast<uint32_t>(lower);
        // Bytes are taken lowest first, whatever the machine's own order: a count of 300 becomes
        // 44, 1, 0, 0.
        for (int b = 0; b < 4; ++b)
            bounds.push_back(static_cast<uint8_t>(count >> (8 * b)));
        for (int b = 0; b < 4; ++b)
            bounds.push_back(static_cast<uint8_t>(lowerBits >> (8 * b)));
        elements *= count;
    }
    if (!bounds.empty()) {
        scratch.clear();
        appendBase64(scratch, bounds.data(), bounds.size());
        writer.attribute("Bounds", scratch);
    }
    const uint64_t bytes = elements * SafeArrayGetElemsize(array);
    if (bytes == 0 || holdsReferences(elementType) || !array->pvData) {
        writer.closeEmpty();
        return;
    }
    writer.closeStart();
    // Goes straight to the output, since base64 has no character that XML needs escaped.
    appendBase64(writer.out(), array->pvData, static_cast<size_t>(bytes));
    writer.end("Param");
}

// Lets an absent attribute take the same path as an empty one.
const char* orEmpty(const char* text)
{
    return text ? text : "";
}

void readArrayParam(const ParamRecord& param, VARTYPE type, VARIANT* out)
{
    const auto dims = scanInt32(orEmpty(param.dim));
    // A SAFEARRAY keeps its dimension count in 16 bits, hence the upper limit.
    if (!dims || *dims <= 0 || *dims > 0xFFFF)
        return;
    const std::string_view boundsText = orEmpty(param.bounds);
    std::vector<uint8_t> boundBytes = base64Decode(boundsText);
    // Each dimension needs 8 bytes, so Dim 2 needs 16; bytes beyond that are ignored.
    if (boundBytes.size() < size_t(*dims) * 8)
        return;  // Bounds cannot be decoded
    std::vector<SAFEARRAYBOUND> bounds(static_cast<size_t>(*dims));
    for (size_t d = 0; d < bounds.size(); ++d) {
        const uint8_t* record = boundBytes.data() + d * 8;
        uint32_t count = 0;
        uint32_t lower = 0;
        // Rebuilds both numbers from the highest byte down: 44, 1, 0, 0 gives 1 * 256 + 44 = 300.
        for (int b = 3; b >= 0; --b) {
            count = (count << 8) | record[b];
            lower = (lower << 8) | record[4 + b];
        }
        bounds[d].cElements = count;
        bounds[d].lLbound = static_cast<LONG>(lower);
    }
    const VARTYPE elementType = type & ~VT_ARRAY;
    const std::string_view dataText = param.text;
    const bool references = holdsReferences(elementType);
    const uint64_t dataBytes = references ? 0 : base64DecodedSize(dataText);

    // Refuse sizes the data could not justify before anything is allocated.
    uint64_t elements = 1;
    // Counts each element as at least one byte and divides instead of multiplying, so the product
    // cannot overflow. With 100 data bytes the limit is 4196: dimensions of 3 and 2000 pass the
    // first step (1 is not above 1398) and stop at the second, as 3 is above 4196 / 2000 = 2.
    for (const auto& bound : bounds) {
        if (bound.cElements == 0) {
            elements = 0;
            break;
        }
        if (elements > (dataBytes + kArraySlackBytes) / bound.cElements)
            return;
        elements *= bound.cElements;
    }
    SAFEARRAY* array = SafeArrayCreate(elementType, static_cast<UINT>(bounds.size()), bounds.data());
    if (!array)
        return;
    // The element size is known only now, so the limit is checked again in bytes. With no data,
    // 1000 VT_I4 elements (4000 bytes) pass, while 2000 (8000 bytes) are destroyed again.
    const uint64_t arrayBytes = elements * SafeArrayGetElemsize(array);
    if (arrayBytes > dataBytes + kArraySlackBytes) {
        SafeArrayDestroy(array);
        return;
    }
    if (!references && arrayBytes > 0 && array->pvData)
        base64DecodeInto(dataText, static_cast<uint8_t*>(array->pvData), static_cast<size_t>(arrayBytes));
    // Set last, so each return above leaves the VT_EMPTY that readParam put there. From here the
    // array belongs to *out.
    out->vt = type;
    out->parray = array;
}

// Text of the plain form "[-]digits[.digits][(e|E)[+|-]digits]" and its
// shape; other texts (spaces, a "+", INF, ...) take the general conversion.
struct PlainNumber {
    bool valid = false;
    bool integer = false;  // digits only, after the sign
    size_t length = 0;
};

// Accepts the text only if the scan ends at its NUL. "-7" is a valid integer of length 2, "12.5e3"
// is valid but no integer, and "12." and "1e" fail for want of digits after the point or exponent.
PlainNumber plainNumber(const char* text)
{
    PlainNumber shape;
    const char* p = text;
    if (*p == '-')
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (p == digits)
        return shape;
    shape.integer = *p == '\0';
    if (*p == '.') {
        const char* fraction = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (p == fraction)
            return shape;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        const char* exponent = p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (p == exponent)
            return shape;
    }
    shape.valid = *p == '\0';
    shape.length = static_cast<size_t>(p - text);
    return shape;
}

// The common numeric parameters read without a string in between.  Gives
// exactly what the variant conversion gives for these texts, or false to
// leave them to it: integers of at most nine digits as VT_I4, and plain
// decimal numbers as VT_R8 (digits only are exact integers, so "-0" is 0;
// the rest is rounded correctly, as the conversion's strtod does).
bool readPlainNumber(const char* text, VARTYPE type, VARIANT* out)
{
    if (type != VT_I4 && type != VT_R8)
        return false;
    const PlainNumber shape = plainNumber(text);
    if (!shape.valid)
        return false;
    const size_t digits = shape.length - (text[0] == '-');
    // Nine digits reach 999999999, which fits a 32-bit LONG, and fifteen stay below 2^53, up to
    // which a double holds every integer exactly.
    if (shape.integer && digits <= 15) {
        if (type == VT_I4 && digits > 9)
            return false;
        int64_t value = 0;
        std::from_chars(text, text + shape.length, value);
        out->vt = type;
        if (type == VT_I4)
            out->lVal = static_cast<LONG>(value);
        else
            out->dblVal = static_cast<double>(value);
        return true;
    }
    if (type != VT_R8 || shape.integer)
        return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(text, text + shape.length, value, std::chars_format::general);
    // A number out of a double's range, such as 1e999, is left to the general conversion.
    if (ec != std::errc() || end != text + shape.length || !std::isfinite(value))
        return false;
    out->vt = VT_R8;
    out->dblVal = value;
    return true;
}

}  // namespace

void writeParams(XmlTextWriter& writer, const model::ParamList& params)
{
    const LONG count = params.count();
    writer.openStart("Params");
    writer.attribute("Count", int64_t{count});
    if (count == 0) {
        writer.closeEmpty();
        return;
    }
    writer.closeStart();
    std::string scratch;
    for (LONG i = 0; i < count; ++i) {
        const VARIANT& value = *params.at(i);
        writer.openStart("Param");
        writer.attribute("Type", int64_t{value.vt});
        if (value.vt & VT_ARRAY) {
            writeArrayParam(writer, value, scratch);
            continue;
        }
        scratch.clear();
        appendScalarText(scratch, value);
        // Without a NUL, find gives npos and the minimum keeps the full size; a text of "ab", NUL,
        // "cd" is cut to 2 characters.
        scratch.resize(std::min(scratch.size(), scratch.find('\0')));  // a NUL ends a text
        if (scratch.empty()) {
            writer.closeEmpty();
            continue;
        }
        writer.closeStart();
        writer.text(scratch);
        writer.end("Param");
    }
    writer.end("Params");
}

// *out is initialised before anything else because callers pass raw memory, and each early return
// relies on it being VT_EMPTY.
void readParam(const ParamRecord& param, VARIANT* out)
{
    VariantInit(out);
    if (!param.type)
        return;
    // The type code is read as a number and kept to its 16 bits.
    const auto type = static_cast<VARTYPE>(param.typeCode);
    if (type & VT_ARRAY) {
        readArrayParam(param, type, out);
        return;
    }
    const char* value = param.text;
    if (readPlainNumber(value, type, out))
        return;
    nuv::Variant text;
    VARIANT* filled = text.put();
    filled->vt = VT_BSTR;
    filled->bstrVal = com::bstrFromUtf8(value);
    // A null BSTR is a valid empty string, so it means a failed allocation only when there was
    // text to convert.
    if (!filled->bstrVal && *value)
        throw std::bad_alloc();
    const HRESULT converted = type == VT_BSTR ? S_OK : VariantChangeType(out, &text.get(), 0, type);
    // Running out of memory must not pass for a text that doesn't fit the type, which would
    // quietly store a string instead.
    if (converted == E_OUTOFMEMORY)
        throw std::bad_alloc();
    // A text that cannot be converted is kept as a string: Type 3 with the text "abc" gives a
    // VT_BSTR "abc". Detaching hands the string to *out, so `text` no longer frees it.
    if (type == VT_BSTR || FAILED(converted)) {
        VariantClear(out);
        *out = text.detach();
    }
}

// The value isn't cleared here, as the list takes it over. An exception midway leaves the earlier
// values in the list, so pass one that can be thrown away, as prepareLine does.
void readParams(const DocumentRecords& records, Span span, model::ParamList& list)
{
    for (uint32_t i = span.begin; i < span.begin + span.count; ++i) {
        VARIANT value;
        readParam(records.params[i], &value);
        list.adopt(value);
    }
}

}  // namespace nuv::persistence
