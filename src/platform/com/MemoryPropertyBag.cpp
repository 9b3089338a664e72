/*
 * Keeps named VARIANTs in a vector and gives callers copies of them. Read and Write both build
 * their copy in a local variable first, so a failed copy or conversion leaves the caller's
 * variable and the stored entry as they were. The bag owns the stored values and has to clear them
 * by hand, because dropping an Entry does not release a string or object inside its VARIANT.
 * Callers of find hold m_mutex, and the pointer it returns is good only until the vector changes.
 */
#include "platform/com/MemoryPropertyBag.h"

#include <algorithm>

namespace nuv::com {
namespace {

bool sameNameNoCase(std::u16string_view a, LPCOLESTR b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        auto fold = [](OLECHAR c) { return c >= u'a' && c <= u'z' ? static_cast<OLECHAR>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    // The loop stops at the shorter name, so equality needs both to have ended: "Size" against
    // "Size2" stops at 4 with '2' left over and fails.
    return i == a.size() && !b[i];
}

}  // namespace

MemoryPropertyBag::~MemoryPropertyBag()
{
    for (Entry& entry : m_entries)
        VariantClear(&entry.value);
}

MemoryPropertyBag::Entry* MemoryPropertyBag::find(LPCOLESTR name)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return sameNameNoCase(e.name, name); });
    return it == m_entries.end() ? nullptr : &*it;
}

HRESULT MemoryPropertyBag::Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog*)
{
    if (!pszPropName || !pVar)
        return E_POINTER;
    const VARTYPE wanted = pVar->vt;
    std::lock_guard lock(m_mutex);
    Entry* entry = find(pszPropName);
    if (!entry)
        return E_INVALIDARG;
    VARIANT copy;
    VariantInit(&copy);
    // VT_EMPTY asks for the value as stored; a type that differs from the stored one is converted.
    HRESULT hr = wanted == VT_EMPTY || wanted == entry->value.vt
                     ? VariantCopy(&copy, &entry->value)
                     : VariantChangeType(&copy, &entry->value, 0, wanted);
    if (FAILED(hr))
        return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    *pVar = copy;  // pVar held no value of its own: only its type was read
    return S_OK;
}

HRESULT MemoryPropertyBag::Write(LPCOLESTR pszPropName, VARIANT* pVar)
{
    if (!pszPropName || !pVar)
        return E_POINTER;
    VARIANT copy;
    VariantInit(&copy);
    // VariantCopyInd follows VT_BYREF, so the bag does not keep a pointer into the caller's
    // variable.
    if (const HRESULT hr = VariantCopyInd(&copy, pVar); FAILED(hr))
        return hr;
    std::lock_guard lock(m_mutex);
    if (Entry* entry = find(pszPropName)) {
        VariantClear(&entry->value);
        entry->value = copy;
        return S_OK;
    }
    try {
        m_entries.push_back({std::u16string(pszPropName), copy});
    } catch (const std::bad_alloc&) {
        // The entry was not added, so the copy still belongs to this call.
        VariantClear(&copy);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

std::vector<std::u16string> MemoryPropertyBag::names() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::u16string> result;
    for (const Entry& entry : m_entries)
        result.push_back(entry.name);
    return result;
}

bool MemoryPropertyBag::remove(std::u16string_view name)
{
    std::lock_guard lock(m_mutex);
    const auto before = m_entries.size();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->name == name) {
            VariantClear(&it->value);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    return m_entries.size() != before;
}

}  // namespace nuv::com
