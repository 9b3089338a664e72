#include "persistence/DocumentReader.h"

#include "persistence/XmlNumbers.h"
#include "persistence/XmlParse.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace nuv::persistence {
namespace {

bool named(pugi::xml_node element, std::string_view name)
{
    return element.name() == name;
}

// The next element after `child` among the children of `parent` (the first when child is null).
pugi::xml_node nextElement(pugi::xml_node parent, pugi::xml_node child)
{
    child = child ? child.next_sibling() : parent.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

const char* attributeText(pugi::xml_node element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? attribute.value() : nullptr;
}

// The field a child element names, trying the one that follows the last
// field first (documents list them in writing order); -1 for another name.
template <size_t N>
int fieldIndex(const std::array<std::string_view, N>& names, std::string_view name, int expected)
{
    if (expected < static_cast<int>(N) && names[static_cast<size_t>(expected)] == name)
        return expected;
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

template <class Vector>
uint32_t sizeOf(const Vector& list)
{
    return static_cast<uint32_t>(list.size());
}

// The one walk over a document's tree that fills its records.
class RecordWalk {
public:
    explicit RecordWalk(DocumentRecords& out) : m_out(out) {}

    // Appends the record of a Selection element to out.selections.
    void selection(pugi::xml_node element)
    {
        const size_t index = m_out.selections.size();
        m_out.selections.emplace_back();  // nothing else is appended to selections meanwhile
        SelectionRecord& record = m_out.selections[index];
        fields(element, kSelectionFieldNames, record.value, [&](int field, pugi::xml_node child) {
            if (field == kEnvelopeValues)
                record.points = envelopeValues(child);
            else if (field == kSelectionParams)
                record.params = params(child);
            else
                return false;
            return true;
        });
    }

    // Appends the record of an Effect element to out.lines, after those of its selections.
    void line(pugi::xml_node element)
    {
        LineRecord record;
        fields(element, kLineFieldNames, record.value, [&](int field, pugi::xml_node child) {
            if (field == kSelections)
                record.selections = childrenNamed(child, "Selection", m_out.selections,
                                                  [this](pugi::xml_node e) { selection(e); });
            else if (field == kLineParams)
                record.params = params(child);
            else
                return false;
            return true;
        });
        m_out.lines.push_back(record);
    }

    // Fills out.control from a Lines element.
    void control(pugi::xml_node element)
    {
        ControlRecord record;
        fields(element, kControlFieldNames, record.value, [&](int field, pugi::xml_node child) {
            if (field != kItems)
                return false;
            record.lines = childrenNamed(child, "Effect", m_out.lines, [this](pugi::xml_node e) { line(e); });
            return true;
        });
        m_out.control = record;
    }

private:
    // The text of the first child element of each field name into values.
    // `container(field, child)` reads a field that holds elements and
    // answers true (its value becomes ""); for the others it answers false
    // and the child's text is taken.  Other children are passed over.
    template <size_t N, class Container>
    void fields(pugi::xml_node element, const std::array<std::string_view, N>& names,
                std::array<const char*, N>& values, Container container)
    {
        int expected = 0;
        for (pugi::xml_node child = nextElement(element, {}); child; child = nextElement(element, child)) {
            const int field = fieldIndex(names, child.name(), expected);
            if (field < 0 || values[static_cast<size_t>(field)])
                continue;
            expected = field + 1;
            values[static_cast<size_t>(field)] = container(field, child) ? "" : child.child_value();
        }
    }

    // One point per child element, whatever its name, from its first ValueX
    // and first ValueY (a missing one or one without a number counts 0).
    Span envelopeValues(pugi::xml_node element)
    {
        Span span{sizeOf(m_out.points), 0};
        for (pugi::xml_node point = nextElement(element, {}); point; point = nextElement(element, point)) {
            const char* x = nullptr;
            const char* y = nullptr;
            for (pugi::xml_node value = nextElement(point, {}); value && !(x && y); value = nextElement(point, value)) {
                if (!x && named(value, "ValueX"))
                    x = value.child_value();
                else if (!y && named(value, "ValueY"))
                    y = value.child_value();
            }
            m_out.points.push_back({static_cast<float>(x ? scanInt32(x).value_or(0) : 0),
                                    static_cast<float>(y ? scanInt32(y).value_or(0) : 0)});
        }
        span.count = sizeOf(m_out.points) - span.begin;
        return span;
    }

    // One record per child element, whatever its name.
    Span params(pugi::xml_node element)
    {
        Span span{sizeOf(m_out.params), 0};
        for (pugi::xml_node param = nextElement(element, {}); param; param = nextElement(element, param)) {
            ParamRecord record;
            record.type = attributeText(param, "Type");
            record.dim = attributeText(param, "Dim");
            record.bounds = attributeText(param, "Bounds");
            record.text = param.child_value();
            m_out.params.push_back(record);
        }
        span.count = sizeOf(m_out.params) - span.begin;
        return span;
    }

    // The records `collect` appends to `list` for the children named `name`; others are passed over.
    template <class Vector, class Collect>
    Span childrenNamed(pugi::xml_node element, std::string_view name, const Vector& list, Collect collect)
    {
        Span span{sizeOf(list), 0};
        for (pugi::xml_node child = nextElement(element, {}); child; child = nextElement(element, child))
            if (named(child, name))
                collect(child);
        span.count = sizeOf(list) - span.begin;
        return span;
    }

    DocumentRecords& m_out;
};

}  // namespace

bool collectRecords(pugi::xml_node root, DocumentKind kind, DocumentRecords& out)
{
    out.clear();
    if (!hasName(root, rootName(kind)))
        return false;
    RecordWalk walk(out);
    switch (kind) {
    case DocumentKind::kSelection:
        walk.selection(root);
        break;
    case DocumentKind::kLine:
        walk.line(root);
        break;
    case DocumentKind::kControl:
        walk.control(root);
        break;
    }
    return true;
}

bool DocumentReader::read(std::u16string_view text, DocumentKind kind)
{
    m_dom.reset();
    m_utf8 = com::utf8TextFromUtf16(text);
    return parse(kind);
}

bool DocumentReader::read(std::string_view utf8, DocumentKind kind)
{
    m_dom.reset();
    m_utf8.data.reset(new char[utf8.size() + 1]);
    std::memcpy(m_utf8.data.get(), utf8.data(), utf8.size());
    m_utf8.data[utf8.size()] = '\0';
    m_utf8.size = utf8.size();
    return parse(kind);
}

// The tree refers to the buffer it was parsed in, which the reader keeps.
bool DocumentReader::parse(DocumentKind kind)
{
    const pugi::xml_node root = parseDocumentInPlace(m_dom, m_utf8.data.get(), m_utf8.size, rootName(kind).data());
    return collectRecords(root, kind, m_records);
}

}  // namespace nuv::persistence
