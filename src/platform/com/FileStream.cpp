/*
 * Implements a file-backed stream that works on bytes in memory. open checks the mode, loads the
 * file or starts empty, and hands out the object; commitBytes writes the whole content back by
 * replacing the file. The destructor commits a writable stream once more.
 */
#include "platform/com/FileStream.h"

#include "platform/com/AtomicFile.h"

#include <string_view>
#include <unistd.h>

namespace nuv::com {

FileStream::FileStream(std::filesystem::path path, bool writable, std::shared_ptr<StreamBytes> bytes)
    : ByteStreamImpl(std::move(bytes)), m_path(std::move(path)), m_writable(writable)
{
}

FileStream::~FileStream()
{
    // A destructor cannot return the result, so a caller that needs to know about a failed save
    // must commit before the last Release.
    if (m_writable)
        (void)commitBytes();
}

HRESULT FileStream::commitBytes()
{
    if (!m_writable)
        return S_OK;
    // Held through the replacement because the string_view points straight into the shared bytes.
    std::lock_guard lock(bytes()->mutex);
    const auto& data = bytes()->data;
    return replaceFileAtomically(m_path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

HRESULT FileStream::open(const std::filesystem::path& path, DWORD grfMode, bool create, IStream** stream)
{
    if (!stream)
        return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    // The low two bits hold the access mode: 0 reads, 1 writes, 2 does both, and 3 is refused.
    const DWORD access = grfMode & 0x3;
    if (access > STGM_READWRITE)
        return STG_E_INVALIDFUNCTION;
    const bool writable = access != STGM_READ;
    create = create || (grfMode & STGM_CREATE) != 0;
    if (create && !writable)
        return STG_E_INVALIDFUNCTION;

    auto bytes = std::make_shared<StreamBytes>();
    if (!create) {
        const HRESULT hr = readWholeFile(path, bytes->data, kMaxStreamBytes);
        if (FAILED(hr))
            return hr;
    } else {
        // Refuse now rather than at the first commit; the old file stays until then.
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        // The error_code overloads report a failed lookup as false instead of throwing.
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            return STG_E_ACCESSDENIED;
        if (!std::filesystem::is_directory(folder, error))
            return STG_E_FILENOTFOUND;
        if (::access(folder.c_str(), W_OK) != 0)
            return STG_E_ACCESSDENIED;
    }
    auto object = FileStream::create(path, writable, std::move(bytes));
    if (!object)
        return E_OUTOFMEMORY;
    *stream = object.detach();
    return S_OK;
}

}  // namespace nuv::com
