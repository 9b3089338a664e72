/*
 * Keeps the event sinks of an object and hands out copies of the list, so that enumeration and
 * delivery work without the point's lock. Advise stores a sink in a slot and returns the slot
 * number plus one as cookie; Unadvise empties that slot, and trailing empty slots are trimmed.
 * ConnectionPointSet creates one point per outgoing interface and, when destroyed, cuts each off
 * from the container before dropping its sinks.
 */
#include "platform/com/ConnectionPoint.h"

#include "platform/com/OutValue.h"
#include "platform/com/SnapshotEnumerator.h"

#include <memory>
#include <utility>

namespace nuv::com {
namespace {

// CONNECTDATA holds a plain pointer, so the AddRef here is what the caller's later Release pairs
// with; without it that Release would take the snapshot's own reference.
struct ConnectionCopy {
    static void copyOut(const ListedConnection& item, CONNECTDATA& out)
    {
        out.pUnk = item.sink.get();
        out.pUnk->AddRef();
        out.dwCookie = item.cookie;
    }
};
using ConnectionEnumerator = SnapshotEnumerator<IEnumConnections, ListedConnection, CONNECTDATA, ConnectionCopy>;

struct PointCopy {
    static void copyOut(const ComPtr<IConnectionPoint>& item, IConnectionPoint*& out)
    {
        out = item.get();
        out->AddRef();
    }
};
using PointEnumerator =
    SnapshotEnumerator<IEnumConnectionPoints, ComPtr<IConnectionPoint>, IConnectionPoint*, PointCopy>;

// Shared body of both enumerations. The items move into an immutable vector, so later Advise or
// Unadvise calls don't change what the enumerator lists, and detach() passes its first reference
// to the caller.
template <class Enumerator, class Item, class EnumIface>
HRESULT enumerate(std::vector<Item> items, EnumIface** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto enumerator = Enumerator::create(std::make_shared<const std::vector<Item>>(std::move(items)));
    if (!enumerator)
        return E_OUTOFMEMORY;
    *out = enumerator.detach();
    return S_OK;
}

}  // namespace

HRESULT enumerateConnections(std::vector<ListedConnection> connections, IEnumConnections** out)
{
    return enumerate<ConnectionEnumerator>(std::move(connections), out);
}

HRESULT enumerateConnectionPoints(std::vector<ComPtr<IConnectionPoint>> points, IEnumConnectionPoints** out)
{
    return enumerate<PointEnumerator>(std::move(points), out);
}

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, REFIID outgoing)
    : m_container(container), m_outgoing(outgoing)
{
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* pIID) { return writeOut(m_outgoing, pIID); }

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *ppCPC = m_container;
    // Once detached, the copy above has already put null in *ppCPC, so the failure leaves no stale
    // pointer behind.
    if (!m_container)
        return E_UNEXPECTED;
    m_container->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pdwCookie)
        return E_POINTER;
    *pdwCookie = 0;
    if (!pUnkSink)
        return E_POINTER;
    // The outgoing interface is a dispatch interface: what answers it is an IDispatch.
    ComPtr<IDispatch> sink;
    // Both queries run the sink's code, so they come before the lock is taken; a sink that calls
    // back into this point here does not deadlock.
    if (FAILED(pUnkSink->QueryInterface(m_outgoing, sink.putVoid())) || !sink) {
        if (FAILED(pUnkSink->QueryInterface(IID_IDispatch, sink.putVoid())) || !sink)
            return CONNECT_E_CANNOTCONNECT;
    }
    std::lock_guard lock(m_mutex);
    // Takes the lowest empty slot. With cookies 1, 2 and 3 connected, Unadvise(2) empties slot 1,
    // and the next sink gets cookie 2 again and is delivered to before cookie 3.
    std::size_t slot = 0;
    while (slot < m_slots.size() && m_slots[slot])
        ++slot;
    if (slot == m_slots.size()) {
        // The highest slot let through is 0xFFFFFFFD, giving cookie 0xFFFFFFFE, so slot + 1 fits a
        // DWORD and never wraps to 0, the value Unadvise rejects.
        if (slot >= 0xFFFFFFFEu)
            return CONNECT_E_ADVISELIMIT;
        m_slots.emplace_back();
    }
    m_slots[slot] = std::move(sink);
    *pdwCookie = static_cast<DWORD>(slot + 1);
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD dwCookie)
{
    ComPtr<IDispatch> released;  // released after the lock: the sink may call back
    {
        std::lock_guard lock(m_mutex);
        if (dwCookie == 0 || dwCookie > m_slots.size() || !m_slots[dwCookie - 1])
            return CONNECT_E_NOCONNECTION;
        released = std::move(m_slots[dwCookie - 1]);
        // Only the tail is trimmed, since removing a middle slot would shift the cookies behind
        // it. With slots 1 and 2 of three already empty and live, Unadvise(3) shrinks the list
        // past every empty slot at the end. hasSinks() depends on this.
        while (!m_slots.empty() && !m_slots.back())
            m_slots.pop_back();
    }
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<ListedConnection> items;
    {
        std::lock_guard lock(m_mutex);
        // Empty slots are skipped but still counted in i, so each listed cookie is the one
        // Unadvise accepts.
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i])
                items.push_back({ComPtr<IUnknown>(m_slots[i].get()), static_cast<DWORD>(i + 1)});
    }
    return enumerateConnections(std::move(items), ppEnum);
}

std::vector<ComPtr<IDispatch>> ConnectionPoint::sinksSnapshot() const
{
    std::vector<ComPtr<IDispatch>> sinks;
    std::lock_guard lock(m_mutex);
    sinks.reserve(m_slots.size());
    for (const auto& sink : m_slots)
        if (sink)
            sinks.push_back(sink);
    return sinks;
}

bool ConnectionPoint::hasSinks() const
{
    std::lock_guard lock(m_mutex);
    return !m_slots.empty();  // trailing empty slots are trimmed, so any slot left is live or followed by one
}

void ConnectionPoint::unadviseAll()
{
    // Declared outside the locked block so that the sinks are released after the mutex is free; a
    // sink calling back then finds the list already empty.
    std::vector<ComPtr<IDispatch>> released;
    {
        std::lock_guard lock(m_mutex);
        released.swap(m_slots);
    }
}

void ConnectionPoint::detachContainer()
{
    std::lock_guard lock(m_mutex);
    m_container = nullptr;
}

// ---- ConnectionPointSet ----

ConnectionPointSet::ConnectionPointSet(IConnectionPointContainer* container, std::initializer_list<IID> outgoing)
{
    // A point that could not be allocated is left out, and looking up its interface then gives
    // CONNECT_E_NOCONNECTION.
    for (const IID& iid : outgoing)
        if (auto point = ConnectionPoint::create(container, iid))
            m_points.push_back(std::move(point));
}

ConnectionPointSet::~ConnectionPointSet()
{
    for (auto& point : m_points) {
        // Detaching comes first because releasing a sink can run its code: if it asks this point
        // for its container, it gets E_UNEXPECTED and not a pointer to an object being destroyed.
        point->detachContainer();
        point->unadviseAll();
    }
}

HRESULT ConnectionPointSet::findConnectionPoint(REFIID riid, IConnectionPoint** ppCP) const
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = nullptr;
    if (ConnectionPoint* found = point(riid)) {
        // point() returns a borrowed pointer, so the caller's reference is added here.
        found->AddRef();
        *ppCP = found;
        return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPointSet::enumConnectionPoints(IEnumConnectionPoints** ppEnum) const
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<ComPtr<IConnectionPoint>> items;
    for (const auto& point : m_points)
        items.push_back(ComPtr<IConnectionPoint>(point.get()));
    return enumerateConnectionPoints(std::move(items), ppEnum);
}

ConnectionPoint* ConnectionPointSet::point(REFIID outgoing) const
{
    for (const auto& point : m_points)
        if (point->outgoingInterface() == outgoing)
            return point.get();
    return nullptr;
}

}  // namespace nuv::com
