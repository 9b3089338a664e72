// The component layer's stream and storage makers and the class-id helpers.
#include "platform/com/FileStream.h"
#include "platform/com/MemoryStorage.h"

#include <nuv/BstrUtf8.h>

#include <cstdlib>
#include <cstring>

namespace nuv::com {

// The new stream is built on the handle that bytes() returns and starts at this stream's present
// position, which is then set separately for each.
HRESULT MemoryStream::Clone(IStream** ppstm)
{
    if (!ppstm)
        return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    auto clone = MemoryStream::create(bytes());
    if (!clone)
        return E_OUTOFMEMORY;
    clone->setPosition(position());
    *ppstm = clone.detach();
    return S_OK;
}

std::vector<BYTE> MemoryStream::contents() const
{
    // The guard is released only after the return value has been copied, so the caller gets one
    // consistent state of the data.
    std::lock_guard lock(bytes()->mutex);
    return bytes()->data;
}

}  // namespace nuv::com

// malloc(0) may return null, which a caller would take for lack of memory, so a request for
// nothing still gets one byte.
void* CoTaskMemAlloc(size_t cb) { return std::malloc(cb ? cb : 1); }
void CoTaskMemFree(void* pv) { std::free(pv); }

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL, IStream** ppstm)
{
    if (!ppstm)
        return E_INVALIDARG;
    *ppstm = nullptr;
    if (hGlobal)
        return E_INVALIDARG;  // no global memory handles here: the stream owns its memory
    auto stream = nuv::com::MemoryStream::create();
    if (!stream)
        return E_OUTOFMEMORY;
    *ppstm = stream.detach();
    return S_OK;
}

HRESULT SHCreateStreamOnFileEx(LPCWSTR pszFile, DWORD grfMode, DWORD, BOOL fCreate, IStream* pstmTemplate,
                               IStream** ppstm)
{
    if (!ppstm)
        return E_INVALIDARG;
    *ppstm = nullptr;
    // A template stream is refused, not ignored; the unnamed attributes argument has no effect.
    if (!pszFile || !*pszFile || pstmTemplate)
        return E_INVALIDARG;
    const std::filesystem::path path(nuv::Utf8FromUtf16(pszFile));
    return nuv::com::FileStream::open(path, grfMode, fCreate != FALSE, ppstm);
}

HRESULT StgCreateDocfile(const OLECHAR* pwcsName, DWORD, DWORD, IStorage** ppstgOpen)
{
    if (!ppstgOpen)
        return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    // Storage is made in memory only, so a name, which would ask for a file, is refused. The mode
    // argument is not looked at.
    if (pwcsName)
        return STG_E_INVALIDFUNCTION;
    auto storage = nuv::com::MemoryStorage::create();
    if (!storage)
        return E_OUTOFMEMORY;
    *ppstgOpen = storage.detach();
    return S_OK;
}

// The platform's byte order: Data1..Data3 little-endian, then Data4 as is.
HRESULT WriteClassStm(IStream* pStm, REFCLSID rclsid)
{
    if (!pStm)
        return E_INVALIDARG;
    BYTE bytes[16];
    // Shifting makes the order independent of the host: Data1 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(rclsid.Data1 >> (8 * i));
    bytes[4] = static_cast<BYTE>(rclsid.Data2);
    bytes[5] = static_cast<BYTE>(rclsid.Data2 >> 8);
    bytes[6] = static_cast<BYTE>(rclsid.Data3);
    bytes[7] = static_cast<BYTE>(rclsid.Data3 >> 8);
    std::memcpy(bytes + 8, rclsid.Data4, 8);
    ULONG written = 0;
    const HRESULT hr = pStm->Write(bytes, sizeof bytes, &written);
    // A write can succeed yet take fewer than 16 bytes, so the count is checked too.
    return FAILED(hr) ? hr : written == sizeof bytes ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadClassStm(IStream* pStm, CLSID* pclsid)
{
    if (!pStm || !pclsid)
        return E_INVALIDARG;
    BYTE bytes[16];
    ULONG got = 0;
    const HRESULT hr = pStm->Read(bytes, sizeof bytes, &got);
    if (FAILED(hr))
        return hr;
    // *pclsid is written only after all 16 bytes have arrived, so a failed read leaves it
    // untouched.
    if (got != sizeof bytes)
        return STG_E_READFAULT;
    // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    pclsid->Data1 = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                    static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    pclsid->Data2 = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
    pclsid->Data3 = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    std::memcpy(pclsid->Data4, bytes + 8, 8);
    return S_OK;
}
