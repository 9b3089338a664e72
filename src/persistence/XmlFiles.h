// Documents on disk and the project layout beside them.
//
// Paths arrive as UTF-16 and are used as UTF-8 file names.  A saved file is
// the document text after an XML declaration, in UTF-8.  Saving writes a
// temporary file beside the target (one fixed name per target, so a save
// killed half-way leaves no pile of them), flushes it to disk and renames it
// over the target, so a failed save leaves the previous file intact.  A
// symbolic link is saved through to the file it names; a target that is not
// a regular file, or a file that may not be written, is refused.
#pragma once

#include "persistence/XmlTextWriter.h"

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nuv::persistence {

// No project document is larger; a bigger file is refused before it is read.
// Millions of clips make a few GiB, more than a BSTR holds: such documents
// are saved and loaded through files only.
inline constexpr uint64_t kMaxDocumentFileBytes = uint64_t{1} << 35;

bool pathExists(std::u16string_view path);

// Writes a document through the writer it is given.
using DocumentWriter = std::function<void(XmlTextWriter& writer)>;

// S_OK, or a failure that says why the file was not written (the previous
// file stays as it was): STG_E_MEDIUMFULL for a full disk or quota,
// E_ACCESSDENIED for a file or folder that may not be written (read-only,
// not a regular file), STG_E_PATHNOTFOUND for a missing folder or a link
// that leads nowhere, E_INVALIDARG for an empty path, STG_E_WRITEFAULT for
// any other failure of the system.  `write` produces the document while it
// is saved: the text goes to the file in chunks of kSaveChunkBytes as it is
// written, so a document is never whole in memory.  What `write` throws
// (std::bad_alloc) leaves the target as it was and is passed on.
HRESULT saveDocumentFile(std::u16string_view path, const DocumentWriter& write);
// A document already written.
HRESULT saveDocumentFile(std::u16string_view path, std::string_view documentText);

inline constexpr std::size_t kSaveChunkBytes = std::size_t{1} << 20;

// The temporary file a save of `target` writes first.
std::string temporaryFileFor(const std::string& target);

// Whether the path names a regular file (through symbolic links) that a
// document may be read from: not larger than kMaxDocumentFileBytes.
bool isDocumentFile(std::u16string_view path);

// Loads and parses a file (any encoding pugixml detects).  Returns its
// document element, or a null node when the file is not a document file,
// cannot be read or is not one XML document.
pugi::xml_node loadDocumentFile(pugi::xml_document& doc, std::u16string_view path);

// Where a project's parts are, derived from the path given to Load: scanning
// back from the end, a "." met before any "/" ends the working directory
// (the path names the document); a "/" met first makes the whole path the
// working directory and the document that path with ".xml"; a path with
// neither has no working directory.
struct ProjectPaths {
    std::u16string workingDir;
    std::u16string document;
};
ProjectPaths projectPaths(std::u16string_view path);

// Creates the directory when it does not exist (one level); failures are ignored.
void ensureDirectory(std::u16string_view path);

}  // namespace nuv::persistence
