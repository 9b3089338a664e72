/*
 * Lets a host connect event sinks to the control and look up or list its connection points.
 * TimeLines forwards both container calls to EventSinks, which offers two points: the control's
 * own events and property-change notices. ConnectionSlots keeps its sinks in a vector guarded by a
 * mutex, where a sink's place gives its cookie. Notifying and enumerating work on copies taken
 * under that lock, so sinks can come and go meanwhile.
 */
#include "control/TimeLinesEvents.h"

#include "control/TimeLines.h"

namespace nuv::control {
namespace {

// One listed connection. The ComPtr keeps the sink alive for the enumerator even if it is
// unadvised meanwhile.
struct HeldConnection {
    ComPtr<IUnknown> sink;
    DWORD cookie;
};

// The added reference belongs to the caller, who must release the pointer in the CONNECTDATA; the
// enumerator keeps its own.
CONNECTDATA handOut(const HeldConnection& held)
{
    held.sink->AddRef();
    return {held.sink.get(), held.cookie};
}

IConnectionPoint* handOut(const ComPtr<IConnectionPoint>& point)
{
    point->AddRef();
    return point.get();
}

// An enumerator over a snapshot; it holds a reference to everything it lists
// and hands each caller a reference of its own.
template <class Enum, class Item, class Stored>
class SnapshotEnum final : public nuv::com::ComObject<SnapshotEnum<Enum, Item, Stored>, Enum> {
public:
    explicit SnapshotEnum(std::vector<Stored> items, size_t position = 0) : m_items(std::move(items)), m_position(position) {}

    HRESULT Next(ULONG count, Item* out, ULONG* fetched) override
    {
        // The fetched count may be omitted only when at most one item is asked for, since
        // otherwise the caller could not tell how much of the array was filled.
        if (!out || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && m_position < m_items.size(); ++done, ++m_position)
            out[done] = handOut(m_items[m_position]);
        if (fetched)
            *fetched = done;
        // With 2 items left, Next(3) fills two entries, reports 2 and returns S_FALSE.
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        // Clamping to what is left keeps m_position within the list: at position 3 of 5, Skip(4)
        // moves to 5 and returns S_FALSE.
        const size_t left = m_items.size() - m_position;
        m_position += std::min<size_t>(left, count);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** out) override
    {
        if (!out)
            return E_POINTER;
        // The copy starts at the current position with its own references, then advances
        // independently.
        auto copy = SnapshotEnum::create(m_items, m_position);
        *out = copy ? static_cast<Enum*>(copy.detach()) : nullptr;
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<Stored> m_items;
    size_t m_position;
};

}  // namespace

// ---- ConnectionSlots ----

std::vector<ComPtr<IUnknown>> ConnectionSlots::snapshot() const
{
    std::lock_guard lock(m_mutex);
    std::vector<ComPtr<IUnknown>> live;
    // Freed slots stay in the vector as null, so they are filtered out here.
    for (const auto& slot : m_slots)
        if (slot)
            live.push_back(slot);
    return live;
}

void ConnectionSlots::clear()
{
    std::vector<ComPtr<IUnknown>> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_slots);
    }
    // Released unlocked: a sink's destructor may call back.
}

HRESULT ConnectionSlots::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT ConnectionSlots::GetConnectionInterface(IID* pIID)
{
    if (!pIID)
        return E_POINTER;
    *pIID = m_iid;
    return S_OK;
}

HRESULT ConnectionSlots::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = m_container;
    m_container->AddRef();
    return S_OK;
}

HRESULT ConnectionSlots::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pdwCookie)
        return E_POINTER;
    *pdwCookie = 0;
    if (!pUnkSink)
        return E_POINTER;
    // Event sinks often answer only IDispatch; that is enough to call them.
    ComPtr<IUnknown> sink;
    // Asked before the lock is taken, because this runs the sink's code, which could call back
    // into this object.
    if (FAILED(pUnkSink->QueryInterface(m_iid, sink.putVoid())) &&
        (m_iid != DIID__IATimeLinesEvents || FAILED(pUnkSink->QueryInterface(IID_IDispatch, sink.putVoid()))))
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(m_mutex);
    // Reuses the first free slot, so a cookie names a place, not a sink: after Unadvise(2) among
    // three sinks, the next Advise returns 2 again. Cookies are index + 1, which leaves 0 to mean
    // no connection.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i]) {
            m_slots[i] = std::move(sink);
            *pdwCookie = static_cast<DWORD>(i + 1);
            return S_OK;
        }
    }
    m_slots.push_back(std::move(sink));
    *pdwCookie = static_cast<DWORD>(m_slots.size());
    return S_OK;
}

HRESULT ConnectionSlots::Unadvise(DWORD dwCookie)
{
    // Declared outside the locked block so that the last reference goes after the mutex is
    // released.
    ComPtr<IUnknown> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (dwCookie == 0 || dwCookie > m_slots.size() || !m_slots[dwCookie - 1])
            return CONNECT_E_NOCONNECTION;
        dropped = std::move(m_slots[dwCookie - 1]);
        // The slot is emptied, not erased; erasing would shift later sinks and make their cookies
        // wrong.
        m_slots[dwCookie - 1] = nullptr;
    }
    return S_OK;
}

HRESULT ConnectionSlots::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<HeldConnection> items;
    {
        std::lock_guard lock(m_mutex);
        // Cookies come from the slot index, not the list position: with slot 2 free, the list
        // holds cookies 1 and 3.
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i])
                items.push_back({m_slots[i], static_cast<DWORD>(i + 1)});
    }
    auto e = SnapshotEnum<IEnumConnections, CONNECTDATA, HeldConnection>::create(std::move(items));
    if (!e)
        return E_OUTOFMEMORY;
    *ppEnum = e.detach();
    return S_OK;
}

// ---- EventSinks ----

std::vector<ComPtr<IDispatch>> EventSinks::sinksSnapshot()
{
    return m_events ? m_events->sinksSnapshot() : std::vector<ComPtr<IDispatch>>{};
}

void EventSinks::notifyPropertyChanged(DISPID id)
{
    // The snapshot's references keep each sink alive through its call, and OnChanged runs
    // unlocked, so a sink may unadvise itself there. One removed during the loop is still called
    // this time. The cast relies on Advise having stored the pointer obtained for the point's own
    // interface.
    for (const auto& sink : m_propertyNotify.snapshot())
        static_cast<IPropertyNotifySink*>(sink.get())->OnChanged(id);
}

HRESULT EventSinks::find(REFIID riid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    // A null m_events stays null through the cast and gives CONNECT_E_NOCONNECTION, like an
    // unknown interface.
    IConnectionPoint* found = riid == DIID__IATimeLinesEvents ? static_cast<IConnectionPoint*>(m_events.get())
                              : riid == IID_IPropertyNotifySink ? &m_propertyNotify
                                                                 : nullptr;
    if (!found)
        return CONNECT_E_NOCONNECTION;
    found->AddRef();
    *point = found;
    return S_OK;
}

HRESULT EventSinks::enumerate(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    *points = nullptr;
    using Enum = SnapshotEnum<IEnumConnectionPoints, IConnectionPoint*, ComPtr<IConnectionPoint>>;
    auto e = Enum::create(std::vector<ComPtr<IConnectionPoint>>{ComPtr<IConnectionPoint>(m_events.get()),
                                                                ComPtr<IConnectionPoint>(&m_propertyNotify)});
    if (!e)
        return E_OUTOFMEMORY;
    *points = e.detach();
    return S_OK;
}

void EventSinks::close()
{
    // m_events is not reset, so find can still return it after close.
    if (m_events) {
        m_events->detachContainer();
        m_events->unadviseAll();
    }
    m_propertyNotify.clear();
}

// ---- the control's container ----

HRESULT TimeLines::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) { return m_sinks->enumerate(ppEnum); }

HRESULT TimeLines::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) { return m_sinks->find(riid, ppCP); }

}  // namespace nuv::control
