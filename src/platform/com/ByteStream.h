// IStream over bytes in memory, shared by the memory stream and the file
// stream.  The bytes live in a shared buffer so that a storage can hand out
// several streams over one element; each stream object has its own seek
// pointer.  Streams never grow past kMaxStreamBytes (STG_E_MEDIUMFULL).
#pragma once

#include <nuv/PersistInterfaces.h>

#include "platform/com/ComObject.h"

#include <memory>
#include <mutex>
#include <vector>

namespace nuv::com {

inline constexpr ULONGLONG kMaxStreamBytes = 1ull << 30;

struct StreamBytes {
    std::mutex mutex;
    std::vector<BYTE> data;
};

// Derived provides  HRESULT commitBytes();  (what Commit does) and may
// refuse writes with  bool writable() const.
template <class Derived>
class ByteStreamImpl : public ComObject<Derived, IStream> {
public:
    explicit ByteStreamImpl(std::shared_ptr<StreamBytes> bytes) : m_bytes(std::move(bytes)) {}

    void* queryExtraInterface(REFIID riid)
    {
        return riid == IID_ISequentialStream ? static_cast<ISequentialStream*>(this) : nullptr;
    }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
    HRESULT Commit(DWORD grfCommitFlags) override { return static_cast<Derived*>(this)->commitBytes(); }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT Clone(IStream** ppstm) override;

    bool writable() const { return true; }

protected:
    const std::shared_ptr<StreamBytes>& bytes() const { return m_bytes; }
    ULONGLONG position() const;
    void setPosition(ULONGLONG position);

private:
    std::shared_ptr<StreamBytes> m_bytes;
    ULONGLONG m_position = 0;  // guarded by m_bytes->mutex
};

// The stream of CreateStreamOnHGlobal and of a memory storage's elements.
class MemoryStream final : public ByteStreamImpl<MemoryStream> {
public:
    explicit MemoryStream(std::shared_ptr<StreamBytes> bytes = std::make_shared<StreamBytes>())
        : ByteStreamImpl(std::move(bytes))
    {
    }
    HRESULT commitBytes() { return S_OK; }
    // A stream over the same bytes with its own seek pointer, starting where this one is.
    HRESULT Clone(IStream** ppstm) override;
    // A copy of the whole content.
    std::vector<BYTE> contents() const;
};

}  // namespace nuv::com

#include "platform/com/ByteStream.inl"
