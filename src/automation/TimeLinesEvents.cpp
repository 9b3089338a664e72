/*
 * Keeps the sinks that listen to the control and hands them out when there is something to tell
 * them. The control's container methods run on the UI thread and forward to EventSinks, which
 * picks the event point or the property-change point by interface id. Property-change sinks sit in
 * a vector under a mutex, and their position gives the cookie. Notification works on a referenced
 * copy, and removed sinks are released after the mutex is free, so a sink may call back in either
 * case. Closing drops the sinks of both points.
 */
#include "automation/TimeLinesEvents.h"

#include "automation/TimeLines.h"
#include "platform/com/OutValue.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

// ---- ConnectionSlots ----

std::vector<ComPtr<IUnknown>> ConnectionSlots::snapshot() const
{
    // The references in the copy keep a sink alive even if it disconnects itself while the caller
    // is still going through the list.
    std::lock_guard lock(m_mutex);
    std::vector<ComPtr<IUnknown>> live;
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
        // The swap also restarts the numbering: an old cookie now fails in Unadvise, and the next
        // sink gets cookie 1.
        dropped.swap(m_slots);
    }
    // Released unlocked: a sink's destructor may call back.
}

HRESULT ConnectionSlots::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IUnknown is answered with this object, not the container, so the point has its own identity
    // although it shares the control's count.
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT ConnectionSlots::GetConnectionInterface(IID* pIID) { return nuv::com::writeOut(m_iid, pIID); }

HRESULT ConnectionSlots::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = m_container;
    // The caller receives a counted reference. The member itself holds none, since that would keep
    // the control alive through its own part.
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
    // The pointer stored must be the one asked for by m_iid, because notifyPropertyChanged casts
    // it without another query. The IDispatch fallback therefore applies to the event interface
    // only.
    if (FAILED(pUnkSink->QueryInterface(m_iid, sink.putVoid())) &&
        (m_iid != DIID__IATimeLinesEvents || FAILED(pUnkSink->QueryInterface(IID_IDispatch, sink.putVoid()))))
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(m_mutex);
    // The first empty slot is reused. With cookies 1, 2 and 3 given out and 2 dropped, the next
    // sink gets 2, and the one after it is appended as 4.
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
    // Declared outside the locked block so that the release happens after unlocking; the mutex is
    // not recursive, and a sink's destructor may call back.
    ComPtr<IUnknown> dropped;
    {
        std::lock_guard lock(m_mutex);
        // Zero is tested first because subtracting 1 from it would wrap to a huge index.
        if (dwCookie == 0 || dwCookie > m_slots.size() || !m_slots[dwCookie - 1])
            return CONNECT_E_NOCONNECTION;
        dropped = std::move(m_slots[dwCookie - 1]);
        // The slot is emptied, not erased: erasing would shift the later sinks and make their
        // cookies wrong.
        m_slots[dwCookie - 1] = nullptr;
    }
    return S_OK;
}

HRESULT ConnectionSlots::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<nuv::com::ListedConnection> items;
    {
        std::lock_guard lock(m_mutex);
        // Cookies keep their gaps: with the second of three slots empty, the list holds cookies 1
        // and 3.
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i])
                items.push_back({m_slots[i], static_cast<DWORD>(i + 1)});
    }
    return nuv::com::enumerateConnections(std::move(items), ppEnum);
}

// ---- EventSinks ----

std::vector<ComPtr<IDispatch>> EventSinks::sinksSnapshot()
{
    return m_events ? m_events->sinksSnapshot() : std::vector<ComPtr<IDispatch>>{};
}

void EventSinks::notifyPropertyChanged(DISPID id)
{
    for (const auto& sink : m_propertyNotify.snapshot())
        static_cast<IPropertyNotifySink*>(sink.get())->OnChanged(id);
}

HRESULT EventSinks::find(REFIID riid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    // If the event point was not allocated its pointer is null, and the caller gets
    // CONNECT_E_NOCONNECTION as for an unknown id.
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
    return nuv::com::enumerateConnectionPoints(
        {ComPtr<IConnectionPoint>(m_events.get()), ComPtr<IConnectionPoint>(&m_propertyNotify)}, points);
}

void EventSinks::close()
{
    if (m_events) {
        m_events->detachContainer();
        m_events->unadviseAll();
    }
    m_propertyNotify.clear();
}

// ---- the control's container ----

HRESULT TimeLines::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    return onUiThread([&] { return m_sinks->enumerate(ppEnum); });
}

HRESULT TimeLines::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    return onUiThread([&] { return m_sinks->find(riid, ppCP); });
}

}  // namespace nuv::automation
