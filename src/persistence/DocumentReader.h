// Reading a document into records, before anything is applied: the text is
// parsed by pugixml and one walk over the tree fills the records.
#pragma once

#include "persistence/DocumentRecords.h"
#include "platform/com/Utf.h"

#include <pugixml.hpp>

#include <string_view>

namespace nuv::persistence {

// The records of a parsed document element; false (out cleared) when it is
// null or not the kind's root.  They point into the tree.
bool collectRecords(pugi::xml_node root, DocumentKind kind, DocumentRecords& out);

// A document text read into records, with what they point into.
class DocumentReader {
public:
    // False when text is not one well-formed XML document whose root is the kind's.
    bool read(std::u16string_view text, DocumentKind kind);
    bool read(std::string_view utf8, DocumentKind kind);

    const DocumentRecords& records() const { return m_records; }

private:
    bool parse(DocumentKind kind);

    com::Utf8Text m_utf8;
    pugi::xml_document m_dom;
    DocumentRecords m_records;
};

}  // namespace nuv::persistence
