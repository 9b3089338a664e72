#include "persistence/DocumentReader.h"

#include "persistence/RecordCollector.h"
#include "persistence/StreamScanner.h"
#include "persistence/XmlParse.h"

#include <cassert>
#include <cstring>

namespace nuv::persistence {
namespace {

class TreeSource {
public:
    using Element = pugi::xml_node;

    bool nextChild(const pugi::xml_node& parent, pugi::xml_node& child, std::string_view) const
    {
        child = child ? child.next_sibling() : parent.first_child();
        while (child && child.type() != pugi::node_element)
            child = child.next_sibling();
        return static_cast<bool>(child);
    }
    std::string_view name(const pugi::xml_node& element) const { return element.name(); }
    const char* attribute(const pugi::xml_node& element, const char* name) const
    {
        const pugi::xml_attribute attribute = element.attribute(name);
        return attribute ? attribute.value() : nullptr;
    }
    const char* text(pugi::xml_node& element) const { return element.child_value(); }
    void skip(pugi::xml_node&) const {}
};

// Elements are the scanner's position; a handle only checks the walk.
class ScannerSource {
public:
    struct Element {
        size_t depth = 0;
    };

    explicit ScannerSource(StreamScanner& scanner) : m_scanner(scanner) {}

    bool nextChild(const Element& parent, Element& child, std::string_view expected)
    {
        if (!m_scanner.nextChild(expected))
            return false;
        child.depth = parent.depth + 1;
        assert(m_scanner.depth() == child.depth);
        return true;
    }
    std::string_view name(const Element&) const { return m_scanner.name(); }
    const char* attribute(const Element&, const char* name) const { return m_scanner.attribute(name); }
    const char* text(Element&) { return m_scanner.text(); }
    void skip(Element&) { m_scanner.skip(); }

private:
    StreamScanner& m_scanner;
};

}  // namespace

bool scanRecords(char* text, size_t size, DocumentKind kind, DocumentRecords& out)
{
    out.clear();
    try {
        StreamScanner scanner(text, size);
        if (scanner.openDocument() != rootName(kind))
            return false;  // the general parser tells a wrong root from a malformed text
        ScannerSource source(scanner);
        RecordCollector<ScannerSource> collector(source, out);
        collector.document(kind, ScannerSource::Element{1});
        scanner.closeDocument();
        return true;
    } catch (const StreamScanner::Declined&) {
        out.clear();
        return false;
    }
}

bool collectRecords(pugi::xml_node root, DocumentKind kind, DocumentRecords& out)
{
    out.clear();
    if (!hasName(root, rootName(kind)))
        return false;
    TreeSource source;
    RecordCollector<TreeSource> collector(source, out);
    collector.document(kind, root);
    return true;
}

bool DocumentReader::read(std::u16string_view text, DocumentKind kind)
{
    return readBuffer(kind, [&] { m_utf8 = utf8TextFromUtf16(text); });
}

bool DocumentReader::read(std::string_view utf8, DocumentKind kind)
{
    return readBuffer(kind, [&] {
        m_utf8.data.reset(new char[utf8.size() + 1]);
        std::memcpy(m_utf8.data.get(), utf8.data(), utf8.size());
        m_utf8.data[utf8.size()] = '\0';
        m_utf8.size = utf8.size();
    });
}

// The scanner works in place and may leave a declined text changed, so the
// general parser gets the text afresh.
bool DocumentReader::readBuffer(DocumentKind kind, const auto& refill)
{
    m_dom.reset();
    refill();
    m_scanned = scanRecords(m_utf8.data.get(), m_utf8.size, kind, m_records);
    if (m_scanned)
        return true;
    refill();
    const pugi::xml_node root = parseDocumentInPlace(m_dom, m_utf8.data.get(), m_utf8.size, rootName(kind).data());
    return collectRecords(root, kind, m_records);
}

}  // namespace nuv::persistence
