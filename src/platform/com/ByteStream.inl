// Template definitions of ByteStream.h.
#pragma once

#include <algorithm>
#include <cstring>

namespace nuv::com {

template <class Derived>
HRESULT ByteStreamImpl<Derived>::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead)
        *pcbRead = 0;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_bytes->mutex);
    const ULONGLONG size = m_bytes->data.size();
    const ULONGLONG available = m_position < size ? size - m_position : 0;
    const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(cb, available));
    if (count)
        std::memcpy(pv, m_bytes->data.data() + m_position, count);
    m_position += count;
    if (pcbRead)
        *pcbRead = count;
    return S_OK;
}

template <class Derived>
HRESULT ByteStreamImpl<Derived>::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (pcbWritten)
        *pcbWritten = 0;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    if (!static_cast<const Derived*>(this)->writable())
        return STG_E_ACCESSDENIED;
    std::lock_guard lock(m_bytes->mutex);
    const ULONGLONG end = m_position + cb;
    if (end > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    try {
        if (end > m_bytes->data.size())
            m_bytes->data.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    if (cb)
        std::memcpy(m_bytes->data.data() + m_position, pv, cb);
    m_position = end;
    if (pcbWritten)
        *pcbWritten = cb;
    return S_OK;
}

template <class Derived>
HRESULT ByteStreamImpl<Derived>::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    std::lock_guard lock(m_bytes->mutex);
    long double base = 0;
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<long double>(m_position);
        break;
    case STREAM_SEEK_END:
        base = static_cast<long double>(m_bytes->data.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    const long double target = base + static_cast<long double>(dlibMove.QuadPart);
    if (target < 0 || target > static_cast<long double>(kMaxStreamBytes))
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONGLONG>(target);
    if (plibNewPosition)
        plibNewPosition->QuadPart = m_position;
    return S_OK;
}

template <class Derived>
HRESULT ByteStreamImpl<Derived>::SetSize(ULARGE_INTEGER libNewSize)
{
    if (!static_cast<const Derived*>(this)->writable())
        return STG_E_ACCESSDENIED;
    if (libNewSize.QuadPart > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    std::lock_guard lock(m_bytes->mutex);
    try {
        m_bytes->data.resize(static_cast<size_t>(libNewSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}

template <class Derived>
HRESULT ByteStreamImpl<Derived>::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                        ULARGE_INTEGER* pcbWritten)
{
    if (pcbRead)
        pcbRead->QuadPart = 0;
    if (pcbWritten)
        pcbWritten->QuadPart = 0;
    if (!pstm)
        return STG_E_INVALIDPOINTER;
    BYTE chunk[4096];
    ULONGLONG left = cb.QuadPart;
    while (left > 0) {
        ULONG got = 0;
        const HRESULT hr = Read(chunk, static_cast<ULONG>(std::min<ULONGLONG>(left, sizeof chunk)), &got);
        if (FAILED(hr))
            return hr;
        if (got == 0)
            break;
        if (pcbRead)
            pcbRead->QuadPart += got;
        ULONG put = 0;
        const HRESULT written = pstm->Write(chunk, got, &put);
        if (pcbWritten)
            pcbWritten->QuadPart += put;
        if (FAILED(written))
            return written;
        left -= got;
    }
    return S_OK;
}

template <class Derived>
HRESULT ByteStreamImpl<Derived>::Stat(STATSTG* pstatstg, DWORD)
{
    if (!pstatstg)
        return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    std::lock_guard lock(m_bytes->mutex);
    pstatstg->cbSize.QuadPart = m_bytes->data.size();
    pstatstg->grfMode = static_cast<const Derived*>(this)->writable() ? STGM_READWRITE : STGM_READ;
    return S_OK;
}

template <class Derived>
HRESULT ByteStreamImpl<Derived>::Clone(IStream** ppstm)
{
    if (!ppstm)
        return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    return E_NOTIMPL;
}

template <class Derived>
ULONGLONG ByteStreamImpl<Derived>::position() const
{
    std::lock_guard lock(m_bytes->mutex);
    return m_position;
}

template <class Derived>
void ByteStreamImpl<Derived>::setPosition(ULONGLONG position)
{
    std::lock_guard lock(m_bytes->mutex);
    m_position = position;
}

}  // namespace nuv::com
