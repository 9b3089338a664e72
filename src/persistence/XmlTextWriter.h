// Writes the documents as text, element by element, in the stored form: no
// declaration, no white space between elements, an element without content
// as "<Name/>".  Text and attribute values are escaped exactly as pugixml's
// raw output escapes them, so a document written here and the same document
// printed by pugixml (format_raw | format_no_declaration) are byte for byte
// equal.  Values are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    void closeEmpty()
    {
        m_out += "/>";
        endOfElement();
    }
    void text(std::string_view value);
    void end(std::string_view name);

    // Whole elements with a text value.
    void textElement(std::string_view name, std::string_view value);
    void intElement(std::string_view name, int64_t value);

    std::string& out() { return m_out; }

    // Hands the text to `sink` each time it has grown by `chunkBytes` since
    // the last call, at the end of an element (so a chunk never ends inside
    // a UTF-8 sequence).  The sink may take the text (and clear it) or only
    // look at it; it throws to end the writing.  What is left after the last
    // element is the caller's.
    using Sink = std::function<void(std::string& text)>;
    void setSink(Sink sink, std::size_t chunkBytes)
    {
        m_sink = std::move(sink);
        m_chunkBytes = chunkBytes;
        m_nextSink = m_out.size() + chunkBytes;
    }

private:
    void escaped(std::string_view value, bool inAttribute);
    void endOfElement()
    {
        if (m_sink && m_out.size() >= m_nextSink) {
            m_sink(m_out);
            m_nextSink = m_out.size() + m_chunkBytes;
        }
    }

    std::string& m_out;
    Sink m_sink;
    std::size_t m_chunkBytes = 0;
    std::size_t m_nextSink = 0;
};

}  // namespace nuv::persistence
