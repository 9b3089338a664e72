#include "persistence/XmlParse.h"

#include <cstring>

namespace nuv::persistence {

pugi::xml_node parseDocument(pugi::xml_document& doc, std::string_view utf8, const char* rootName)
{
    if (!doc.load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8))
        return {};
    pugi::xml_node root;
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (root)
            return {};  // a second top-level element: not one document
        root = child;
    }
    if (!root || std::strcmp(root.name(), rootName) != 0)
        return {};
    return root;
}

}  // namespace nuv::persistence
