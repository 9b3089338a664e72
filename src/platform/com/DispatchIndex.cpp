/*
 * Answers dispatch lookups by binary search over two sorted copies of the table's keys. The
 * constructor fills both, and neither changes afterwards. find gathers the first position of each
 * kind for one id and lets choose apply the call flags, while idOfName searches by folded name.
 */
#include "platform/com/DispatchIndex.h"

#include "platform/com/DispatchArgs.h"

#include <algorithm>

namespace nuv::com {

DispatchIndex::DispatchIndex(std::span<const Key> keys)
{
    m_byId.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        m_byId.push_back({keys[i], static_cast<std::ptrdiff_t>(i)});
    m_byName = m_byId;
    // Stable: among equal keys the earlier table entry wins, as a scan would find it.
    std::stable_sort(m_byId.begin(), m_byId.end(),
                     [](const Entry& a, const Entry& b) { return a.key.id < b.key.id; });
    std::stable_sort(m_byName.begin(), m_byName.end(), [](const Entry& a, const Entry& b) {
        return detail::compareNoCase(a.key.name, b.key.name) < 0;
    });
}

int DispatchIndex::kindSlot(WORD kind)
{
    switch (kind) {
    case DISPATCH_METHOD:
        return 0;
    case DISPATCH_PROPERTYGET:
        return 1;
    case DISPATCH_PROPERTYPUT:
        return 2;
    case DISPATCH_PROPERTYPUTREF:
        return 3;
    default:
        return -1;
    }
}

std::ptrdiff_t DispatchIndex::choose(WORD flags, const std::ptrdiff_t (&byKind)[4])
{
    // The order of the tests sets priority. METHOD|PROPERTYGET on an id with only a getter takes
    // the method branch and falls back to get, whereas plain PROPERTYGET never reaches a method.
    const std::ptrdiff_t method = byKind[0], get = byKind[1], put = byKind[2], putref = byKind[3];
    if (flags & DISPATCH_PROPERTYPUT)
        return put >= 0 ? put : putref;
    if (flags & DISPATCH_PROPERTYPUTREF)
        return putref >= 0 ? putref : put;
    if (flags & DISPATCH_METHOD)
        return method >= 0 ? method : get;
    if (flags & DISPATCH_PROPERTYGET)
        return get;
    return -1;
}

std::ptrdiff_t DispatchIndex::find(DISPID id, WORD flags) const
{
    auto it = std::lower_bound(m_byId.begin(), m_byId.end(), id,
                               [](const Entry& e, DISPID value) { return e.key.id < value; });
    std::ptrdiff_t byKind[4] = {-1, -1, -1, -1};
    for (; it != m_byId.end() && it->key.id == id; ++it) {
        const int slot = kindSlot(it->key.kind);
        if (slot >= 0 && byKind[slot] < 0)
            byKind[slot] = it->position;
    }
    return choose(flags, byKind);
}

DISPID DispatchIndex::idOfName(const OLECHAR* name) const
{
    if (!name)
        return DISPID_UNKNOWN;
    // The wide name must be the first argument, so "entry is less than value" is written as value
    // compared with entry being positive.
    auto it = std::lower_bound(m_byName.begin(), m_byName.end(), name, [](const Entry& e, const OLECHAR* value) {
        return detail::compareNameNoCase(value, e.key.name) > 0;
    });
    // lower_bound may stop at the next greater name, so equality still has to be checked.
    if (it != m_byName.end() && detail::compareNameNoCase(name, it->key.name) == 0)
        return it->key.id;
    return DISPID_UNKNOWN;
}

}  // namespace nuv::com
