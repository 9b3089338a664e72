// Reference counting and QueryInterface for the objects of this library.
//
//   class Selection final
//       : public nuv::com::ComObject<Selection, nuv::com::DispatchImpl<Selection, IASelection>> { ... };
//
// ComObject<Derived, Primary, Others...> derives from every listed interface,
// answers QueryInterface for IUnknown, IDispatch (when Primary is a dispatch
// interface), Primary and Others, and deletes the object at the last Release.
// Objects are created with create(), which returns the first reference.
// From the last Release on, AddRef/Release are harmless and QueryInterface
// answers E_NOINTERFACE, so a destructor that calls out cannot be re-entered
// and the object cannot be handed out again.
// A class that declares `static constexpr IID kImplementationId` also answers
// that id with its concrete pointer (see implementationOf below); a class that
// also names `using Implementation = Base;` answers it with its Base part,
// for a face over a class that declares the id.
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>

#include <atomic>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace nuv::com {

// Live objects of the module (DllCanUnloadNow reads it).
std::atomic<long>& liveObjectCount();

template <class Derived, class Primary, class... Others>
class ComObject : public Primary, public Others... {
public:
    ComObject() { liveObjectCount().fetch_add(1, std::memory_order_relaxed); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    template <class... Args>
    static ComPtr<Derived> create(Args&&... args)
    {
        auto* object = new (std::nothrow) Derived(std::forward<Args>(args)...);
        return ComPtr<Derived>::adopt(object);  // starts with one reference
    }

    // A new default-constructed object answered as riid: the body of a class
    // object's CreateInstance.
    static HRESULT createInstance(REFIID riid, void** ppv)
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        ComPtr<Derived> object = create();
        if (!object)
            return E_OUTOFMEMORY;
        return object->QueryInterface(riid, ppv);
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (isBeingDestroyed())
            return E_NOINTERFACE;
        if (riid == IID_IUnknown || riid == Primary::iid())
            *ppv = static_cast<Primary*>(this);
        else if constexpr (std::is_base_of_v<IDispatch, Primary>) {
            if (riid == IID_IDispatch)
                *ppv = static_cast<IDispatch*>(static_cast<Primary*>(this));
        }
        if (!*ppv)
            (void)((!*ppv && riid == Others::iid() && (*ppv = static_cast<Others*>(this))) || ...);
        if (!*ppv) {
            if constexpr (requires { Derived::kImplementationId; }) {
                if (riid == Derived::kImplementationId) {
                    if constexpr (requires { typename Derived::Implementation; })
                        *ppv = static_cast<typename Derived::Implementation*>(static_cast<Derived*>(this));
                    else
                        *ppv = static_cast<Derived*>(this);
                }
            }
        }
        if (!*ppv)
            *ppv = static_cast<Derived*>(this)->queryExtraInterface(riid);
        if (!*ppv)
            return E_NOINTERFACE;
        static_cast<IUnknown*>(static_cast<Primary*>(this))->AddRef();
        return S_OK;
    }
    // The count a caller sees; 0 while the object is being destroyed.
    ULONG AddRef() override { return visibleCount(m_refs.fetch_add(1, std::memory_order_relaxed) + 1); }
    ULONG Release() override
    {
        const long left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            // A destructor may call out (a last event); whatever the callee
            // does with references meanwhile (a keep-alive copy, a
            // QueryInterface) moves the count around this mark, never back
            // to zero, so the object is deleted exactly once.
            m_refs.store(kDestroying, std::memory_order_relaxed);
            delete static_cast<Derived*>(this);
        }
        return visibleCount(left);
    }

    // Derived classes may answer further interfaces (tear-offs, aggregated parts).
    void* queryExtraInterface(REFIID) { return nullptr; }

protected:
    virtual ~ComObject() { liveObjectCount().fetch_sub(1, std::memory_order_relaxed); }

    // True from the last Release on: the object answers no interface and its
    // count no longer reaches zero.
    bool isBeingDestroyed() const { return m_refs.load(std::memory_order_relaxed) < 0; }

private:
    // Far below any count that AddRef/Release pairs during destruction reach.
    static constexpr long kDestroying = std::numeric_limits<long>::min() / 2;

    static ULONG visibleCount(long refs) { return refs > 0 ? static_cast<ULONG>(refs) : 0; }

    std::atomic<long> m_refs{1};
};

// The concrete object behind an interface pointer when it is one of this
// library's T (T declares `static constexpr IID kImplementationId`), else null.
// No reference is added: the caller's reference keeps the object alive.
template <class T>
T* implementationOf(IUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    void* object = nullptr;
    if (FAILED(unknown->QueryInterface(T::kImplementationId, &object)) || !object)
        return nullptr;
    T* result = static_cast<T*>(object);
    result->Release();
    return result;
}

}  // namespace nuv::com
