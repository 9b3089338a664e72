// Connection points: slot order and reuse, cookies, enumeration, the
// container, and delivery over snapshots while sinks come and go.
#include "platform/com/ConnectionPoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using nuv::com::ConnectionPoint;
using nuv::com::ConnectionPointSet;

// The outgoing interface: the container's single connection point is keyed by it, and the sinks
// answer to it.
constexpr IID DIID_TestEvents = {0x2D9E7C31, 0x5A0B, 0x4F6E, {0x8C, 0x21, 0x93, 0x4B, 0x11, 0xE0, 0x7A, 0x5C}};

// A sink that logs its name when called; optionally answers only the
// outgoing interface (not IDispatch), and runs a hook inside Invoke.
class Sink final : public nuv::com::ComObject<Sink, IDispatch> {
public:
    // The log is borrowed and must outlive the calls made to the sink; a null log turns recording
    // off.
    Sink(std::string name, std::vector<std::string>* log, bool onlyOutgoing = false)
        : m_name(std::move(name)), m_log(log), m_onlyOutgoing(onlyOutgoing)
    {
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // Events arrive through IDispatch::Invoke, so the outgoing interface is answered with the
        // IDispatch pointer.
        if (ppv && riid == DIID_TestEvents) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        // Refusing IDispatch makes a sink that can connect only if Advise also asks for the
        // outgoing interface. Other interfaces, IUnknown among them, still go to the base class.
        if (m_onlyOutgoing && ppv && riid == IID_IDispatch) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return ComObject::QueryInterface(riid, ppv);
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Logged before the hook runs, so the entry is there whatever the hook disconnects.
        if (m_log)
            m_log->push_back(m_name);
        // The hook may drop the connection's reference to this sink, so the caller of Invoke has
        // to hold one of its own for the length of the call.
        if (onInvoke)
            onInvoke();
        return S_OK;
    }
    // Reads the count from what Release returns after a matching AddRef. The caller must already
    // hold a reference, or this Release would be the last one.
    ULONG refs()
    {
        AddRef();
        return Release();
    }

    std::function<void()> onInvoke;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_onlyOutgoing;
};

// Forwards both container methods to a ConnectionPointSet that it owns and that is given a pointer
// back to it. That pointer must not count as a reference, or container and points would keep each
// other alive.
class Container final : public nuv::com::ComObject<Container, IConnectionPointContainer> {
public:
    Container() : m_points(this, {DIID_TestEvents}) {}
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override
    {
        return m_points.enumConnectionPoints(ppEnum);
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override
    {
        return m_points.findConnectionPoint(riid, ppCP);
    }
    // The tests use this pointer without releasing it, so it is good only while the container
    // lives, unless they take a reference.
    ConnectionPoint* events() const { return m_points.point(DIID_TestEvents); }
    ULONG refs()
    {
        AddRef();
        return Release();
    }

private:
    ConnectionPointSet m_points;
};

// Delivers one event the way the control does: over a snapshot.
void deliver(const ConnectionPoint& point)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The loop keeps the snapshot until it ends, and with it a reference to each sink in it. A
    // sink disconnected halfway is therefore still called and still valid.
    for (const auto& sink : point.sinksSnapshot())
        sink->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
}

class Connections : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the container is created, so the count at the end must return to exactly
        // this value.
        m_liveAtStart = nuv::com::liveObjectCount().load();
        container = Container::create();
    }
    void TearDown() override
    {
        // The container is a live object too and has to go before the comparison. Sinks are locals
        // of the test body and are already gone by now.
        container = nullptr;
        EXPECT_EQ(nuv::com::liveObjectCount().load(), m_liveAtStart) << "objects leaked or over-released";
    }
    ComPtr<Sink> sink(const char* name) { return Sink::create(name, &log); }
    DWORD advise(IUnknown* s)
    {
        DWORD cookie = 0;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. If Advise
        // fails, the test goes on with whatever cookie it left.
        EXPECT_EQ(container->events()->Advise(s, &cookie), S_OK);
        return cookie;
    }

    ComPtr<Container> container;
    std::vector<std::string> log;

private:
    long m_liveAtStart = 0;
};

TEST_F(Connections, DeliveryFollowsSlotsAndANewSinkTakesTheFirstEmptySlot)
{
    auto a = sink("a"), b = sink("b"), c = sink("c"), d = sink("d"), e = sink("e");
    EXPECT_EQ(advise(a.get()), 1u);
    EXPECT_EQ(advise(b.get()), 2u);
    EXPECT_EQ(advise(c.get()), 3u);
    // Leaves a hole instead of moving the later sinks up: c keeps cookie 3.
    ASSERT_EQ(container->events()->Unadvise(2), S_OK);
    deliver(*container->events());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    // The cookie is the slot number counted from 1, so d takes over b's old cookie 2 and is called
    // before sinks that connected earlier but sit in later slots.
    EXPECT_EQ(advise(d.get()), 2u);
    ASSERT_EQ(container->events()->Unadvise(3), S_OK);
    EXPECT_EQ(advise(e.get()), 3u);
    log.clear();
    deliver(*container->events());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "e"}));
}

TEST_F(Connections, AdviseTakesDispinterfaceOrDispatchSinksWithAReference)
{
    ConnectionPoint* point = container->events();
    auto onlyOutgoing = Sink::create("o", &log, true);
    auto plain = sink("p");
    // Read before connecting, so the checks below can show that a connection adds exactly one
    // reference and gives it back.
    const ULONG before = plain->refs();
    const DWORD first = advise(onlyOutgoing.get());
    const DWORD second = advise(plain.get());
    EXPECT_EQ(plain->refs(), before + 1);

    // Answers neither the outgoing interface nor IDispatch, which leaves Advise no way to deliver
    // events to it.
    class NotASink final : public nuv::com::ComObject<NotASink, IConnectionPointContainer> {
    public:
        HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
        HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
    };
    auto notASink = NotASink::create();
    // A non-zero start shows that a refused Advise resets the cookie to 0, a value Unadvise does
    // not accept.
    DWORD cookie = 77;
    EXPECT_EQ(point->Advise(notASink.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(point->Advise(plain.get(), nullptr), E_POINTER);

    deliver(*point);
    EXPECT_EQ(log, (std::vector<std::string>{"o", "p"}));

    // Unknown, zero and spent cookies.
    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(99), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(first), S_OK);
    // A spent cookie is refused while its slot is empty. Slots are reused, so once another sink
    // takes the slot the same number is valid again and names that sink.
    EXPECT_EQ(point->Unadvise(first), CONNECT_E_NOCONNECTION);
    EXPECT_TRUE(point->hasSinks());
    EXPECT_EQ(point->Unadvise(second), S_OK);
    EXPECT_EQ(plain->refs(), before);
    EXPECT_FALSE(point->hasSinks());
    EXPECT_EQ(point->Unadvise(second), CONNECT_E_NOCONNECTION);
}

TEST_F(Connections, EnumConnectionsWalksASnapshot)
{
    auto a = sink("a"), b = sink("b"), c = sink("c");
    advise(a.get());
    const DWORD cookieB = advise(b.get());
    advise(c.get());
    // Empties slot 1 before the enumerator is made: the walk must skip the hole and start with b
    // at cookie 2.
    container->events()->Unadvise(1);

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(container->events()->EnumConnections(connections.put()), S_OK);
    container->events()->Unadvise(3);  // later changes do not show

    CONNECTDATA data[3] = {};
    ULONG fetched = 9;
    ASSERT_EQ(connections->Next(1, data, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(data[0].dwCookie, cookieB);
    EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(b.get()));
    // Next hands out each pUnk with a reference, which the caller must release or the sink leaks.
    data[0].pUnk->Release();

    ComPtr<IEnumConnections> clone;
    ASSERT_EQ(connections->Clone(clone.put()), S_OK);
    // Asks for three with only c left, so it gets one entry and S_FALSE. c is still listed, with
    // its cookie 3, although it was disconnected after the snapshot.
    ASSERT_EQ(clone->Next(3, data, &fetched), S_FALSE);  // the clone continues from the same place
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(data[0].dwCookie, 3u);
    EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(c.get()));
    data[0].pUnk->Release();

    // The clone's reading has not moved the original, which still has c to skip; the second Skip
    // finds nothing.
    EXPECT_EQ(connections->Skip(1), S_OK);
    EXPECT_EQ(connections->Skip(1), S_FALSE);
    EXPECT_EQ(connections->Next(1, data, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(connections->Reset(), S_OK);
    // The fetched count may be left out only when one entry is asked for, since otherwise the
    // caller could not tell how many arrived.
    EXPECT_EQ(connections->Next(2, data, nullptr), E_INVALIDARG);
    ASSERT_EQ(connections->Next(1, data, nullptr), S_OK);
    data[0].pUnk->Release();
    EXPECT_EQ(connections->Next(1, nullptr, &fetched), E_POINTER);
}

TEST_F(Connections, SinksThatDisconnectDuringDeliveryDoNotBreakIt)
{
    ConnectionPoint* point = container->events();
    auto a = sink("a"), b = sink("b"), c = sink("c");
    const DWORD cookieA = advise(a.get());
    const DWORD cookieB = advise(b.get());
    advise(c.get());
    // a sits in slot 1 and runs first, so it removes itself and b before b's turn. b is still
    // called in this delivery because the snapshot was taken earlier; only the next delivery
    // leaves both out.
    a->onInvoke = [&] {
        point->Unadvise(cookieA);
        point->Unadvise(cookieB);
    };
    Sink* aRaw = a.get();
    a = nullptr;  // the point holds the only reference: Unadvise inside Invoke must not free it mid-call
    b = nullptr;
    deliver(*point);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    log.clear();
    deliver(*point);
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
    (void)aRaw;
}

TEST_F(Connections, ConcurrentAdviseUnadviseAndSnapshots)
{
    ConnectionPoint* point = container->events();
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        // Empty slots must never show up in a snapshot as null entries, even while the writers are
        // filling and clearing them.
        while (!stop.load())
            for (const auto& s : point->sinksSnapshot())
                EXPECT_NE(s.get(), nullptr);
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back([&] {
            // No event is delivered in this test, so the sink needs no log.
            auto s = Sink::create("w", nullptr);
            for (int i = 0; i < 300; ++i) {
                DWORD cookie = 0;
                ASSERT_EQ(point->Advise(s.get(), &cookie), S_OK);
                // The cookie depends on which slot was free at that moment, so each writer must
                // remove exactly the one it was given.
                ASSERT_EQ(point->Unadvise(cookie), S_OK);
            }
        });
    }
    for (auto& w : writers)
        w.join();
    // Set only after the writers have finished, so the reader is not told to stop while they are
    // still working.
    stop = true;
    reader.join();
    EXPECT_FALSE(point->hasSinks());
}

TEST_F(Connections, ContainerFindsEnumeratesAndOutlivesNothing)
{
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_TestEvents, point.put()), S_OK);
    EXPECT_EQ(point.get(), static_cast<IConnectionPoint*>(container->events()));
    // Starts non-null to show that a failed lookup clears it. It holds no reference of its own, so
    // overwriting it loses none.
    IConnectionPoint* none = point.get();
    EXPECT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &none), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(none, nullptr);

    IID iid{};
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(iid == DIID_TestEvents);

    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.put()), S_OK);
    IConnectionPoint* listed[2] = {};
    ULONG fetched = 0;
    // Two are asked for and one exists, hence S_FALSE with one entry, which carries a reference to
    // release.
    EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(listed[0], point.get());
    listed[0]->Release();

    // The point hands out its container with a reference, and holds none itself.
    const ULONG containerRefs = container->refs();
    ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(point->GetConnectionPointContainer(back.put()), S_OK);
    EXPECT_EQ(back.get(), static_cast<IConnectionPointContainer*>(container.get()));
    EXPECT_EQ(container->refs(), containerRefs + 1);
    // Must be dropped here, or it would keep the container alive past the assignment below that is
    // meant to destroy it.
    back = nullptr;

    // A host that keeps the point after the container has gone finds it empty and detached.
    auto s = sink("s");
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(s.get(), &cookie), S_OK);
    // Includes the connection's reference, so the count has to fall by one when the container
    // goes.
    const ULONG sinkRefs = s->refs();
    // Releases the last reference to the container while point still holds the connection point.
    // Its destruction has to disconnect the sinks and clear the way back, or the point would
    // return a dangling container.
    container = nullptr;
    EXPECT_EQ(s->refs(), sinkRefs - 1);
    IConnectionPointContainer* gone = nullptr;
    EXPECT_EQ(point->GetConnectionPointContainer(&gone), E_UNEXPECTED);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

}  // namespace
