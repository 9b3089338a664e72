// The control's host-persisted properties: the table, in stream and bag
// order, and reading and writing it.
//
// Stream layout: the version word 0x0700 (32 bits), the extent (_cx, _cy:
// 32 bits each, HIMETRIC), then rows 3 ... 21 in table order: the caption
// font as a persisted object (class id, then its state), every other row as
// a typed value (StreamValues.h).
//
// Reading is two-phase: the whole stream (or bag) is read and every value
// converted to its property's type first, so a stream that is newer, cut
// short, oversized or malformed changes nothing.  Then the values are
// written through the control's own property accessors (IDispatch::Invoke),
// with all their side effects; a write that fails stops there and its error
// is returned, the rows before it keeping their new values.
#pragma once

#include "platform/com/Dispatch.h"

#include <nuv/PersistInterfaces.h>
#include <nuv/TimeLinesInterfaces.h>

#include <nuv/ComPtr.h>

#include <span>
#include <vector>

namespace nuv::control {

inline constexpr uint32_t kHostStreamVersion = 0x0700;

struct HostProperty {
    const OLECHAR* bagName;
    DISPID dispid;  // 0 for the extent rows
    enum class Kind { extentWidth, extentHeight, value, font } kind;
    const CLSID* page;  // the stock page that edits it, or null
};

// Rows 1 ... 21.
std::span<const HostProperty> hostProperties();

// What a stream or a bag holds, read and converted, before it is applied.
struct HostValues {
    SIZE extent{};
    bool hasExtentWidth = false, hasExtentHeight = false;
    // One per row of kind value or font, in table order; VT_EMPTY for a row
    // the source does not have (a bag without the name, a null font).
    std::vector<VARIANT> values;

    HostValues() = default;
    HostValues(const HostValues&) = delete;
    HostValues& operator=(const HostValues&) = delete;
    ~HostValues();
};

HRESULT writeHostStream(IStream* stream, IDispatch* control, SIZE extent);
// E_FAIL for a newer version word, DISP_E_BADVARTYPE for an unknown type
// code, STG_E_READFAULT for a short or malformed stream, DISP_E_TYPEMISMATCH
// or DISP_E_OVERFLOW for a value its property cannot take.
// members is the control's member table: each value is converted to the
// type its property's put takes there.
using HostMembers = std::span<const com::DispatchMember<IATimeLines>>;
HRESULT readHostStream(IStream* stream, HostMembers members, HostValues& values);

// Every row under its name; the font as a nested object (VT_DISPATCH).
HRESULT writeHostBag(IPropertyBag* bag, IDispatch* control, SIZE extent);
// Missing names are skipped (the property keeps its value); other read
// failures and values of the wrong type fail the read, and are reported to
// errorLog when given.
HRESULT readHostBag(IPropertyBag* bag, IErrorLog* errorLog, HostMembers members, HostValues& values);

// Writes the values through control's accessors, in table order; extent
// receives the extent rows that are present.
HRESULT applyHostValues(IDispatch* control, const HostValues& values, SIZE& extent);

}  // namespace nuv::control
