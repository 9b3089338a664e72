// The one-pass scanner against pugixml: for each kind of document, a text
// the scanner takes must be one pugixml takes too, with the same records.
#include "persistence/DocumentReader.h"
#include "persistence/XmlParse.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nuv::persistence;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (DocumentKind kind : {DocumentKind::kSelection, DocumentKind::kLine, DocumentKind::kControl}) {
        std::vector<char> scanned(data, data + size);
        scanned.push_back('\0');
        DocumentRecords fromScanner;
        if (!scanRecords(scanned.data(), size, kind, fromScanner))
            continue;

        std::vector<char> parsed(data, data + size);
        parsed.push_back('\0');
        pugi::xml_document doc;
        const pugi::xml_node root = parseDocumentInPlace(doc, parsed.data(), size, rootName(kind).data());
        DocumentRecords fromTree;
        if (!collectRecords(root, kind, fromTree)) {
            std::fprintf(stderr, "the scanner took a text pugixml refuses\n");
            std::abort();
        }
        if (!sameRecords(fromScanner, fromTree)) {
            std::fprintf(stderr, "the scanner and pugixml read different records\n");
            std::abort();
        }
    }
    return 0;
}
