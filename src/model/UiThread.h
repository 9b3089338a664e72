// The one thread rule and the member boundary.
//
// The control and every model object belong to one UI thread: the thread that
// created the control.  A model object belongs to the thread that created it
// until a control adopts it; from then on to the control's thread.  Every
// interface member runs its body through uiMember(), which
//   - refuses a call from any other thread with RPC_E_WRONG_THREAD (and, in a
//     debug build, fails an assertion first: such a call is a host's
//     programming error), and
//   - lets no exception out: std::bad_alloc (and a container asked to grow
//     past what can exist) becomes E_OUTOFMEMORY, anything else E_FAIL.
// The mixdown reader's members are the planned exception: they run through
// anyThreadMember() (exceptions only) and read an immutable snapshot.
#pragma once

#include "platform/com/ExceptionTranslation.h"

#include <nuv/ComTypes.h>

#include <atomic>
#include <thread>

namespace nuv::model {

// The thread an object belongs to.  Read from any thread; rebound only on the
// owning thread (when a control adopts the object).
class UiThread {
public:
    UiThread() : m_id(std::this_thread::get_id()) {}
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    bool isCurrent() const { return m_id.load() == std::this_thread::get_id(); }
    std::thread::id id() const { return m_id.load(); }
    void bindTo(std::thread::id id) { m_id.store(id); }

private:
    std::atomic<std::thread::id> m_id;
};

// Debug builds assert on a wrong-thread call; tests of the refusal turn the
// assertion off for their scope.
void setWrongThreadAssertion(bool enabled);
// Reports a call from a wrong thread (asserts when enabled, in debug builds).
void reportWrongThread();

template <class Body>
HRESULT anyThreadMember(Body&& body) noexcept
{
    return com::guardedCall(static_cast<Body&&>(body));
}

template <class Body>
HRESULT uiMember(const UiThread& thread, Body&& body) noexcept
{
    if (!thread.isCurrent()) {
        reportWrongThread();
        return RPC_E_WRONG_THREAD;
    }
    return anyThreadMember(static_cast<Body&&>(body));
}

// The base of the control and the model classes: their thread, and the entry
// guard every interface member body runs in.
class UiThreadBound {
public:
    const UiThread& uiThread() const { return m_uiThread; }
    // Called on the current UI thread by the owner that adopts the object.
    void bindToThread(std::thread::id id) { m_uiThread.bindTo(id); }

protected:
    UiThreadBound() = default;
    ~UiThreadBound() = default;

    template <class Body>
    HRESULT onUiThread(Body&& body) const noexcept
    {
        return uiMember(m_uiThread, static_cast<Body&&>(body));
    }
    template <class Body>
    static HRESULT anyThreadMember(Body&& body) noexcept
    {
        return model::anyThreadMember(static_cast<Body&&>(body));
    }

    UiThread m_uiThread;
};

}  // namespace nuv::model
