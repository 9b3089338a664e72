// Parsing the documents with pugixml: texts and files.
//
// Line endings inside text are kept as written (no CR LF folding), and a
// white-space-only text that is an element's only content is kept, so that
// every string written reads back unchanged.  pugixml parses without
// recursion and never expands entities, so depth and size cost only memory
// proportional to the text.  Documents are parsed as fragments so that text
// outside the document element is seen (and refused) rather than dropped.
// The text of an element that comes before its first child is kept in the
// element itself (parse_embed_pcdata): half the nodes of a document of
// values, and child_value() still finds the first text as before.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace nuv::persistence {

inline constexpr unsigned kParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single | pugi::parse_fragment |
    pugi::parse_embed_pcdata;

// The document element of a parsed document: its only top-level element,
// or a null node when there is none, more than one, or text beside it.
pugi::xml_node documentRoot(const pugi::xml_document& doc);

// Parses utf8 into doc.  Returns the document element when the text is
// well-formed XML with exactly one element at the top, named rootName; else
// a null node.
pugi::xml_node parseDocument(pugi::xml_document& doc, std::string_view utf8, const char* rootName);

// The same, parsing the caller's buffer in place: the document refers to
// it, so it must outlive doc.  Saves copying megabytes of text.
pugi::xml_node parseDocumentInPlace(pugi::xml_document& doc, char* utf8, size_t size, const char* rootName);

// Whether the node is an element named `name`.
inline bool hasName(pugi::xml_node node, std::string_view name) { return node && node.name() == name; }

}  // namespace nuv::persistence
