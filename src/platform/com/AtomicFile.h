// Whole-file reads and atomic replacement, for the file stream and the
// registry file.
#pragma once

#include <nuv/PersistInterfaces.h>

#include <filesystem>
#include <string_view>
#include <vector>

namespace nuv::com {

// The file's bytes.  STG_E_FILENOTFOUND when it does not exist,
// STG_E_ACCESSDENIED when it cannot be read, STG_E_MEDIUMFULL past maxBytes.
HRESULT readWholeFile(const std::filesystem::path& path, std::vector<BYTE>& bytes, ULONGLONG maxBytes);

// Writes bytes to a new file beside path, flushes it and renames it over
// path, so a reader sees the old or the new content, never a part.  The
// new file keeps the old one's permission bits (0644 for a new one).  A
// path that is a symbolic link has its final target replaced (the link
// stays and keeps naming the new content); a link that leads nowhere is
// refused with STG_E_FILENOTFOUND, a target that is not a regular file with
// STG_E_ACCESSDENIED.  On failure path is untouched: STG_E_ACCESSDENIED,
// STG_E_MEDIUMFULL or STG_E_WRITEFAULT.
HRESULT replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace nuv::com
