// Documents on disk and the project layout beside them.
//
// Paths arrive as UTF-16 and are used as UTF-8 file names.  A saved file is
// the document text after an XML declaration, in UTF-8; it is written to a
// temporary file beside the target and renamed over it, so a failed save
// leaves the previous file intact.
#pragma once

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace nuv::persistence {

bool pathExists(std::u16string_view path);

// S_OK, or S_FALSE when the file cannot be written.
HRESULT saveDocumentFile(std::u16string_view path, std::string_view documentText);

// Loads and parses a file (any encoding pugixml detects).  Returns its
// document element, or a null node when the file cannot be read or is not
// one XML document.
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
