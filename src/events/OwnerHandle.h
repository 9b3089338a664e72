// The weak handle a worker holds to the object it reports to, instead of a
// raw pointer.  Work a worker hands to the UI thread captures the handle and,
// when it runs there, takes a reference through lock(): null once the
// owner's teardown has begun, so nothing is done for (or referenced on) an
// object whose count already reached zero.  A worker never calls lock()
// itself: only the UI thread, which is also where the owner is torn down.
#pragma once

#include <nuv/ComPtr.h>

#include <memory>
#include <mutex>

namespace nuv::events {

class OwnerHandle {
public:
    explicit OwnerHandle(IUnknown* owner) : m_owner(owner) {}
    OwnerHandle(const OwnerHandle&) = delete;
    OwnerHandle& operator=(const OwnerHandle&) = delete;

    static std::shared_ptr<OwnerHandle> make(IUnknown* owner) { return std::make_shared<OwnerHandle>(owner); }

    // A reference to the owner while it lives, else null.
    ComPtr<IUnknown> lock()
    {
        std::lock_guard guard(m_mutex);
        return ComPtr<IUnknown>(m_owner);
    }
    // First thing in the owner's teardown; a lock() in progress finishes first.
    void clear()
    {
        std::lock_guard guard(m_mutex);
        m_owner = nullptr;
    }

private:
    std::mutex m_mutex;
    IUnknown* m_owner;
};

}  // namespace nuv::events
