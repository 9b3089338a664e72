// A view of a one-dimensional SAFEARRAY's elements as T: the data is locked
// for the view's life (the array cannot be destroyed or resized meanwhile)
// and unlocked by the destructor.  The view is empty, with the reason in
// status(), when the array is null, has another number of dimensions, holds
// elements of another size than T, or says it holds another type.
//
//   SAFEARRAY* block = nullptr;
//   control->ReadAudio(4096, &block, &read);
//   nuv::SafeArrayView<SHORT> samples(block);
//   for (SHORT s : samples) ...
//   // the view unlocks first, then the caller destroys the array
//
// Indices run from 0 whatever the array's lower bound (lowerBound() says it).
// The view does not own the array.
#pragma once

#include <nuv/ComInterfaces.h>

#include <cassert>
#include <cstddef>
#include <utility>

namespace nuv {

// The element type of a SAFEARRAY of T, or VT_EMPTY for a type without one.
template <class T>
inline constexpr VARTYPE kSafeArrayVt = VT_EMPTY;
template <>
inline constexpr VARTYPE kSafeArrayVt<SHORT> = VT_I2;
template <>
inline constexpr VARTYPE kSafeArrayVt<BYTE> = VT_UI1;
template <>
inline constexpr VARTYPE kSafeArrayVt<LONG> = VT_I4;
template <>
inline constexpr VARTYPE kSafeArrayVt<float> = VT_R4;
template <>
inline constexpr VARTYPE kSafeArrayVt<double> = VT_R8;

template <class T>
class SafeArrayView {
public:
    explicit SafeArrayView(SAFEARRAY* array)
    {
        if (!array) {
            m_status = E_POINTER;
            return;
        }
        if (SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != sizeof(T)) {
            m_status = DISP_E_TYPEMISMATCH;
            return;
        }
        VARTYPE vt = VT_EMPTY;
        if (SUCCEEDED(SafeArrayGetVartype(array, &vt)) && vt != VT_EMPTY && kSafeArrayVt<T> != VT_EMPTY &&
            vt != kSafeArrayVt<T>) {
            m_status = DISP_E_TYPEMISMATCH;
            return;
        }
        void* data = nullptr;
        m_status = SafeArrayAccessData(array, &data);
        if (FAILED(m_status))
            return;
        m_array = array;
        m_data = static_cast<T*>(data);
        m_size = array->rgsabound[0].cElements;
        m_lowerBound = array->rgsabound[0].lLbound;
    }
    ~SafeArrayView() { release(); }
    SafeArrayView(const SafeArrayView&) = delete;
    SafeArrayView& operator=(const SafeArrayView&) = delete;
    SafeArrayView(SafeArrayView&& other) noexcept
        : m_array(std::exchange(other.m_array, nullptr)),
          m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_lowerBound(other.m_lowerBound),
          m_status(other.m_status)
    {
    }
    SafeArrayView& operator=(SafeArrayView&& other) noexcept
    {
        if (this != &other) {
            release();
            m_array = std::exchange(other.m_array, nullptr);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_lowerBound = other.m_lowerBound;
            m_status = other.m_status;
        }
        return *this;
    }

    // S_OK when the view holds the data; else why not.
    HRESULT status() const { return m_status; }
    explicit operator bool() const { return m_array != nullptr; }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    LONG lowerBound() const { return m_lowerBound; }
    T* data() const { return m_data; }
    T& operator[](size_t index) const
    {
        assert(index < m_size);
        return m_data[index];
    }
    T* begin() const { return m_data; }
    T* end() const { return m_data + m_size; }

private:
    void release()
    {
        if (m_array)
            SafeArrayUnaccessData(m_array);
        m_array = nullptr;
        m_data = nullptr;
        m_size = 0;
    }

    SAFEARRAY* m_array = nullptr;  // locked while set
    T* m_data = nullptr;
    size_t m_size = 0;
    LONG m_lowerBound = 0;
    HRESULT m_status = E_POINTER;
};

}  // namespace nuv
