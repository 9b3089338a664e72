// The stream of SHCreateStreamOnFileEx.  The file is read whole when the
// stream opens; a writable stream replaces the file atomically at Commit and
// again at the last Release when it was written since, so a failed or
// interrupted save keeps the old file.
#pragma once

#include "platform/com/ByteStream.h"

#include <filesystem>

namespace nuv::com {

class FileStream final : public ByteStreamImpl<FileStream> {
public:
    // grfMode as SHCreateStreamOnFileEx takes it.
    static HRESULT open(const std::filesystem::path& path, DWORD grfMode, bool create, IStream** stream);

    FileStream(std::filesystem::path path, bool writable, std::shared_ptr<StreamBytes> bytes);
    ~FileStream() override;

    HRESULT commitBytes();
    bool writable() const { return m_writable; }

private:
    std::filesystem::path m_path;
    bool m_writable;
};

}  // namespace nuv::com
