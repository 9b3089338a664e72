// Reading a document into records, before anything is applied.
//
// The text of a document is read by the one-pass scanner when it is in the
// form the writer produces, and by pugixml otherwise (white space between
// elements, comments, other spellings, errors); both give the same records
// for every text the scanner takes.
#pragma once

#include "persistence/DocumentRecords.h"
#include "persistence/Utf.h"

#include <pugixml.hpp>

#include <string_view>

namespace nuv::persistence {

// The one-pass scanner over text[0, size), in place; text[size] must be
// '\0'.  False, with out cleared, when it declines the text; the text may
// have been changed then.
bool scanRecords(char* text, size_t size, DocumentKind kind, DocumentRecords& out);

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
    // Whether the last read was taken by the scanner.
    bool scanned() const { return m_scanned; }

private:
    bool readBuffer(DocumentKind kind, const auto& refill);

    Utf8Text m_utf8;
    pugi::xml_document m_dom;
    DocumentRecords m_records;
    bool m_scanned = false;
};

}  // namespace nuv::persistence
