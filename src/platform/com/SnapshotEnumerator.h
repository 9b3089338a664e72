// An IEnumXxx object over a snapshot taken when it was made: later changes
// to the source do not move it, and clones share the snapshot.
#pragma once

#include "platform/com/ComObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace nuv::com {

// Traits provides `static void copyOut(const Item&, Element&)`, which hands the
// caller a new reference.
template <class EnumIface, class Item, class Element, class Traits>
class SnapshotEnumerator final
    : public ComObject<SnapshotEnumerator<EnumIface, Item, Element, Traits>, EnumIface> {
public:
    explicit SnapshotEnumerator(std::shared_ptr<const std::vector<Item>> items, std::size_t position = 0)
        : m_items(std::move(items)), m_position(position)
    {
    }

    HRESULT Next(ULONG count, Element* elements, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!elements)
            return E_POINTER;
        if (count > 1 && !fetched)
            return E_INVALIDARG;
        const std::size_t available = m_items->size() - std::min(m_position, m_items->size());
        const ULONG n = static_cast<ULONG>(std::min<std::size_t>(count, available));
        for (ULONG i = 0; i < n; ++i)
            Traits::copyOut((*m_items)[m_position + i], elements[i]);
        m_position += n;
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        const std::size_t available = m_items->size() - std::min(m_position, m_items->size());
        const std::size_t n = std::min<std::size_t>(count, available);
        m_position += n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(EnumIface** clone) override
    {
        if (!clone)
            return E_POINTER;
        auto copy = SnapshotEnumerator::create(m_items, m_position);
        if (!copy) {
            *clone = nullptr;
            return E_OUTOFMEMORY;
        }
        *clone = copy.detach();
        return S_OK;
    }

private:
    std::shared_ptr<const std::vector<Item>> m_items;
    std::size_t m_position;
};

}  // namespace nuv::com
