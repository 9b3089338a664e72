// Writes the documents as text, element by element, in the stored form: no
// declaration, no white space between elements, an element without content
// as "<Name/>".  Text and attribute values are escaped exactly as pugixml's
// raw output escapes them, so a document written here and the same document
// printed by pugixml (format_raw | format_no_declaration) are byte for byte
// equal.  Values are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nuv::persistence {

class XmlTextWriter {
public:
    explicit XmlTextWriter(std::string& out) : m_out(out) {}

    // "<name": attributes may follow until the start tag is closed.
    void openStart(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void attribute(std::string_view name, int64_t value);
    // Ends the start tag of an element with content: ">".
    void closeStart() { m_out += '>'; }
    // Ends the start tag of an element without content: "/>".
    void closeEmpty() { m_out += "/>"; }
    void text(std::string_view value);
    void end(std::string_view name);

    // Whole elements with a text value.
    void textElement(std::string_view name, std::string_view value);
    void intElement(std::string_view name, int64_t value);

    std::string& out() { return m_out; }

private:
    void escaped(std::string_view value, bool inAttribute);

    std::string& m_out;
};

}  // namespace nuv::persistence
