/*
 * Loads UTF-8 text into a pugixml document and hands back its single top-level element if that has
 * the expected name. Both parse functions leave the top-level check to documentRoot and differ in
 * whether pugixml copies the text.
 */
#include "persistence/XmlParse.h"

namespace nuv::persistence {

pugi::xml_node documentRoot(const pugi::xml_document& doc)
{
    pugi::xml_node root;
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        const auto type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            return {};  // text outside the document element
        if (type != pugi::node_element)
            continue;
        if (root)
            return {};  // a second top-level element: not one document
        root = child;
    }
    return root;
}

pugi::xml_node parseDocument(pugi::xml_document& doc, std::string_view utf8, const char* rootName)
{
    if (!doc.load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8))
        return {};
    pugi::xml_node root = documentRoot(doc);
    // hasName is false for a null node, so a refused document and a wrong name end alike.
    return hasName(root, rootName) ? root : pugi::xml_node();
}

pugi::xml_node parseDocumentInPlace(pugi::xml_document& doc, char* utf8, size_t size, const char* rootName)
{
    // Parsing in place overwrites the buffer, so it no longer holds the original XML afterwards.
    if (!doc.load_buffer_inplace(utf8, size, kParseOptions, pugi::encoding_utf8))
        return {};
    pugi::xml_node root = documentRoot(doc);
    return hasName(root, rootName) ? root : pugi::xml_node();
}

}  // namespace nuv::persistence
