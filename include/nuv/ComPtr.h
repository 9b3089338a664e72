// A counted reference to an interface: AddRef on copy, Release on drop.
#pragma once

#include <nuv/ComInterfaces.h>

#include <utility>

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->AddRef(); }
    ComPtr(const ComPtr& other) : ComPtr(other.m_ptr) {}
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~ComPtr() { reset(); }

    ComPtr& operator=(const ComPtr& other)
    {
        ComPtr(other).swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Adopts a reference the caller already owns.
    static ComPtr adopt(T* p)
    {
        ComPtr result;
        result.m_ptr = p;
        return result;
    }

    void reset()
    {
        if (T* p = std::exchange(m_ptr, nullptr))
            p->Release();
    }
    // Gives the reference away.
    T* detach() { return std::exchange(m_ptr, nullptr); }
    // For out-arguments: releases the current reference first.
    T** put()
    {
        reset();
        return &m_ptr;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    // Copies the reference into an out-argument with a new reference for the caller.
    HRESULT copyTo(T** out) const
    {
        if (!out)
            return E_POINTER;
        *out = m_ptr;
        if (m_ptr)
            m_ptr->AddRef();
        return S_OK;
    }

    template <class U>
    ComPtr<U> as() const
    {
        ComPtr<U> result;
        if (m_ptr)
            m_ptr->QueryInterface(U::iid(), result.putVoid());
        return result;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void swap(ComPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    T* m_ptr = nullptr;
};
