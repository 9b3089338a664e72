// The host's free list of VARIANT values on a selection, a line or the
// control.  The list owns deep copies of what it is given and clears them
// when they are removed or replaced.
#pragma once

#include <nuv/ComInterfaces.h>

#include <vector>

namespace nuv::model {

class ParamList {
public:
    ParamList() = default;
    ~ParamList();
    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;

    LONG count() const { return static_cast<LONG>(m_values.size()); }
    // The stored value (borrowed), or null outside the list.
    const VARIANT* at(LONG index) const;

    // A copy of the element into an uninitialised out; E_INVALIDARG outside the list.
    HRESULT get(LONG index, VARIANT* out) const;
    // Replaces the element with a copy; E_INVALIDARG outside the list, the
    // copy's error when the value cannot be copied (the element stays).
    HRESULT put(LONG index, const VARIANT& value);
    // Appends a copy.  A value that cannot be copied is appended as VT_ERROR
    // carrying the copy's failure; when the list cannot grow nothing is
    // appended.  Succeeds in every case.
    HRESULT add(const VARIANT& value);
    // Appends value itself, taking it over: value is left VT_EMPTY.  When the
    // list cannot grow, value is cleared and the failure thrown.
    void adopt(VARIANT& value);
    // Removes the element (later ones move down); outside the list nothing happens.
    void remove(LONG index);
    void clear();
    void swap(ParamList& other) noexcept { m_values.swap(other.m_values); }

    // Typed views of the stored value field, read without looking at the
    // type.  With an empty list or an index outside it the out is untouched.
    HRESULT byLong(LONG index, LONG* out) const;
    HRESULT byShort(LONG index, VARIANT_BOOL* out) const;
    // A new copy of the string the element holds (the caller frees it); an
    // element that holds no string gives null, the empty string.
    HRESULT byBstr(LONG index, BSTR* out) const;
    // The SAFEARRAY pointer the element holds: borrowed, valid while the element stays.
    HRESULT byArrayPtr(LONG index, LONG_PTR* out) const;

private:
    bool inRange(LONG index) const { return index >= 0 && index < count(); }

    std::vector<VARIANT> m_values;
};

}  // namespace nuv::model
