// The control's two connection points: _IATimeLinesEvents (the event sinks
// of EventSender, a component-layer connection point) and IPropertyNotifySink
// (property-change notifications, whose sinks are not dispatch objects).
#pragma once

#include "events/EventSender.h"
#include "platform/com/ConnectionPoint.h"

#include <nuv/ComPtr.h>

#include <mutex>
#include <vector>

namespace nuv::automation {

// The property-change point: sinks in connection order, with the empty slots
// that Unadvise leaves (a cookie is the slot's position + 1).  It is a part of
// the control: its reference count is the control's.
class ConnectionSlots final : public IConnectionPoint {
public:
    ConnectionSlots(IConnectionPointContainer* container, const IID& iid) : m_container(container), m_iid(iid) {}

    // A referenced copy of the live sinks, in order.
    std::vector<ComPtr<IUnknown>> snapshot() const;
    // Drops every sink (the control is going).
    void clear();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return m_container->AddRef(); }
    ULONG Release() override { return m_container->Release(); }
    HRESULT GetConnectionInterface(IID* pIID) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT Unadvise(DWORD dwCookie) override;
    HRESULT EnumConnections(IEnumConnections** ppEnum) override;

private:
    IConnectionPointContainer* m_container;  // the control; not referenced
    IID m_iid;
    mutable std::mutex m_mutex;
    std::vector<ComPtr<IUnknown>> m_slots;
};

class EventSinks final : public events::SinkList {
public:
    explicit EventSinks(IConnectionPointContainer* container)
        : m_events(nuv::com::ConnectionPoint::create(container, DIID__IATimeLinesEvents)),
          m_propertyNotify(container, IID_IPropertyNotifySink)
    {
    }
    // False when the event point could not be allocated.
    bool valid() const { return static_cast<bool>(m_events); }

    std::vector<ComPtr<IDispatch>> sinksSnapshot() override;
    // Tells the property-change sinks that the property with this id changed.
    void notifyPropertyChanged(DISPID id);
    // The point for riid, referenced, or CONNECT_E_NOCONNECTION.
    HRESULT find(REFIID riid, IConnectionPoint** point);
    HRESULT enumerate(IEnumConnectionPoints** points);
    void close();

private:
    ComPtr<nuv::com::ConnectionPoint> m_events;
    ConnectionSlots m_propertyNotify;
};

}  // namespace nuv::automation
