// A connection point for one outgoing dispatch interface, and the set of
// connection points behind an object's IConnectionPointContainer.
//
// Sinks are held as IDispatch (events are delivered through Invoke).  The
// cookie of a connection names its slot; a new connection takes the first
// empty slot, so slot order is the delivery order.
//
// Ownership: the container owns its points; a point keeps only a plain
// back pointer to the container, cleared by detachContainer() when the
// container goes, so no reference cycle exists.  A host may keep a point
// longer than its container: it then answers GetConnectionPointContainer
// with E_UNEXPECTED and holds no sinks.
//
// All members may be called from any thread.  Sinks are never called or
// released with the point's lock held, so a sink may Advise or Unadvise from
// inside its own release.  The one exception to free threading is the back
// pointer: GetConnectionPointContainer must not race the container's last
// Release (both belong to the container's UI thread).
#pragma once

#include "platform/com/ComObject.h"

#include <initializer_list>
#include <mutex>
#include <vector>

namespace nuv::com {

// A connection as IEnumConnections lists it.
struct ListedConnection {
    ComPtr<IUnknown> sink;
    DWORD cookie;
};

// New enumerators over a snapshot (referenced for the caller in *out, which
// is null on failure).  Each element handed out carries a reference of its own.
HRESULT enumerateConnections(std::vector<ListedConnection> connections, IEnumConnections** out);
HRESULT enumerateConnectionPoints(std::vector<ComPtr<IConnectionPoint>> points, IEnumConnectionPoints** out);

class ConnectionPoint final : public ComObject<ConnectionPoint, IConnectionPoint> {
public:
    ConnectionPoint(IConnectionPointContainer* container, REFIID outgoing);

    HRESULT GetConnectionInterface(IID* pIID) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    // The sink is asked for the outgoing interface, then for IDispatch.
    HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT Unadvise(DWORD dwCookie) override;
    HRESULT EnumConnections(IEnumConnections** ppEnum) override;

    const IID& outgoingInterface() const { return m_outgoing; }

    // The connected sinks in slot order, empty slots skipped, each with a
    // reference of its own: delivery over the copy is not disturbed by a
    // sink that disconnects (or releases the container) meanwhile.
    std::vector<ComPtr<IDispatch>> sinksSnapshot() const;
    bool hasSinks() const;

    // Drops every connection.
    void unadviseAll();
    // The container is going away.
    void detachContainer();

private:
    mutable std::mutex m_mutex;
    IConnectionPointContainer* m_container;  // not owned; null once detached
    const IID m_outgoing;
    std::vector<ComPtr<IDispatch>> m_slots;  // cookie = slot + 1; null for an empty slot
};

// The connection points of one object, for its IConnectionPointContainer
// members to forward to.  Destroying the set detaches its points from the
// container and releases their sinks.
class ConnectionPointSet {
public:
    // container is the object that owns this set (not referenced).
    ConnectionPointSet(IConnectionPointContainer* container, std::initializer_list<IID> outgoing);
    ConnectionPointSet(const ConnectionPointSet&) = delete;
    ConnectionPointSet& operator=(const ConnectionPointSet&) = delete;
    ~ConnectionPointSet();

    HRESULT findConnectionPoint(REFIID riid, IConnectionPoint** ppCP) const;
    HRESULT enumConnectionPoints(IEnumConnectionPoints** ppEnum) const;

    // The point of an outgoing interface (borrowed), or null.
    ConnectionPoint* point(REFIID outgoing) const;

private:
    std::vector<ComPtr<ConnectionPoint>> m_points;
};

}  // namespace nuv::com
