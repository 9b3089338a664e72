// A file written under a temporary name beside its final name and renamed
// into place once it is complete, so the final name only ever holds a whole
// file: a writer that is killed, stopped or runs out of disk leaves the old
// file (or none) there, never a part.
//
// The temporary file is created exclusively (O_CREAT | O_EXCL | O_NOFOLLOW):
// nothing that already exists is written, and no symbolic link is followed,
// dangling or not.  The rename replaces the final *name*: a link there is
// replaced by the file, the file the link named is left alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace nuv::com {

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // a file never committed is removed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;

    // Creates ".<name of target>.XXXXXX" (six random letters or digits) in
    // the target's folder, with `mode` as open() applies it.  A pending file
    // that is open is abandoned first.  0, or the errno of the failure.
    int create(const std::filesystem::path& target, mode_t mode);
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::filesystem::path& temporaryPath() const { return m_temporary; }

    // Closes the file (after fsync when asked) and renames it over the
    // target.  0, or the errno of the failure; a failed commit removes the
    // temporary file and leaves the target as it was.
    int commit(bool syncToDisk);
    // Closes and removes the temporary file.
    void abandon();

    // Whether a file name has the form of a temporary name, and the final
    // name it stands for (empty when it has not).
    static std::string finalNameOf(std::string_view temporaryName);

private:
    int m_fd = -1;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

}  // namespace nuv::com
