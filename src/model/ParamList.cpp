/*
 * Holds raw VARIANT structs in a vector and manages what they own by hand, since the vector moves
 * and drops them as plain bytes. Incoming values are first copied into a temporary owner and then
 * handed to the vector, or taken over from the caller. Whatever leaves the list is cleared before
 * its slot is reused or erased.
 */
#include "model/ParamList.h"

#include <nuv/Variant.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace nuv::model {

namespace {

// By-reference values are stored by value: the list must not keep a pointer
// into the caller's memory.
HRESULT copyValue(VARIANT* dest, const VARIANT& source)
{
    // VariantInit need only set the type, so zeroing first gives the rest of the struct defined
    // bytes.
    std::memset(dest, 0, sizeof(VARIANT));
    VariantInit(dest);
    return VariantCopyInd(dest, &source);
}

}  // namespace

ParamList::~ParamList() { clear(); }

const VARIANT* ParamList::at(LONG index) const { return inRange(index) ? &m_values[static_cast<size_t>(index)] : nullptr; }

HRESULT ParamList::get(LONG index, VARIANT* out) const
{
    if (!out)
        return E_POINTER;
    if (!inRange(index))
        return E_INVALIDARG;
    // VariantCopy clears its destination first, so stray bytes in out could otherwise be freed as
    // a string or an object.
    VariantInit(out);
    return VariantCopy(out, &m_values[static_cast<size_t>(index)]);
}

HRESULT ParamList::put(LONG index, const VARIANT& value)
{
    if (!inRange(index))
        return E_INVALIDARG;
    // Copying before the slot is cleared keeps the old element on failure, and lets value refer to
    // that same element.
    nuv::Variant copy;
    if (const HRESULT hr = copyValue(copy.put(), value); FAILED(hr))
        return hr;
    VARIANT& slot = m_values[static_cast<size_t>(index)];
    VariantClear(&slot);
    slot = copy.detach();
    return S_OK;
}

HRESULT ParamList::add(const VARIANT& value)
{
    // Capacity starts at one element and doubles when full.
    if (m_values.size() == m_values.capacity()) {
        try {
            m_values.reserve(m_values.empty() ? 1 : m_values.capacity() * 2);
        } catch (const std::bad_alloc&) {
            return S_OK;
        } catch (const std::length_error&) {
            return S_OK;
        }
    }
    nuv::Variant copy;
    if (const HRESULT hr = copyValue(copy.put(), value); FAILED(hr)) {
        // The failure takes up a position of its own: if the third add fails to copy, index 2
        // holds the error and the next value still lands at index 3.
        VARIANT* error = copy.put();
        std::memset(error, 0, sizeof(*error));
        error->vt = VT_ERROR;
        error->scode = hr;
    }
    m_values.push_back(copy.detach());  // capacity reserved above: cannot throw
    return S_OK;
}

void ParamList::adopt(VARIANT& value)
{
    try {
        // For a moment the list and value share the same resources. VariantInit below then forgets
        // them without freeing; on a throw the list is unchanged, so value is still their one
        // owner.
        m_values.push_back(value);
    } catch (...) {
        VariantClear(&value);
        throw;
    }
    VariantInit(&value);
}

void ParamList::remove(LONG index)
{
    if (!inRange(index))
        return;
    auto it = m_values.begin() + index;
    // Erasing only shifts the structs down, so the element's resources must be freed first.
    VariantClear(&*it);
    m_values.erase(it);
}

void ParamList::clear()
{
    for (VARIANT& value : m_values)
        VariantClear(&value);
    m_values.clear();
}

HRESULT ParamList::byLong(LONG index, LONG* out) const
{
    if (!out)
        return E_POINTER;
    if (inRange(index))
        *out = m_values[static_cast<size_t>(index)].lVal;
    return S_OK;
}

HRESULT ParamList::byShort(LONG index, VARIANT_BOOL* out) const
{
    if (!out)
        return E_POINTER;
    if (inRange(index))
        *out = m_values[static_cast<size_t>(index)].iVal;
    return S_OK;
}

HRESULT ParamList::byBstr(LONG index, BSTR* out) const
{
    if (!out)
        return E_POINTER;
    if (!inRange(index))
        return S_OK;
    const VARIANT& value = m_values[static_cast<size_t>(index)];
    // Only a string element holds a string pointer; any other value field
    // would be read as an address.
    if (value.vt != VT_BSTR || !value.bstrVal) {
        *out = nullptr;
        return S_OK;
    }
    // Copying by length keeps embedded null characters: a five-character string with a null in the
    // middle stays five long.
    BSTR copy = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
    if (!copy)
        return E_OUTOFMEMORY;
    *out = copy;
    return S_OK;
}

HRESULT ParamList::byArrayPtr(LONG index, LONG_PTR* out) const
{
    if (!out)
        return E_POINTER;
    if (inRange(index))
        *out = reinterpret_cast<LONG_PTR>(m_values[static_cast<size_t>(index)].parray);
    return S_OK;
}

}  // namespace nuv::model
