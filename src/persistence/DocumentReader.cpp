#include "persistence/DocumentReader.h"

#include "persistence/XmlNumbers.h"
#include "persistence/XmlParse.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace nuv::persistence {
namespace {

// Whether a node's name is `expected`, read without measuring it first.
bool sameName(const char* name, std::string_view expected)
{
    for (size_t i = 0; i < expected.size(); ++i)
        if (name[i] != expected[i])
            return false;  // a shorter name stops here at its NUL
    return name[expected.size()] == '\0';
}

// Moves `node` on to the first element among it and its following siblings;
// false when there is none.  Each pugixml accessor is a call into the
// library, so the walk asks each node for its type only.
bool toElement(pugi::xml_node& node)
{
    for (;;) {
        switch (node.type()) {
        case pugi::node_element:
            return true;
        case pugi::node_null:
            return false;
        default:
            node = node.next_sibling();
        }
    }
}

const char* attributeText(pugi::xml_node element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? attribute.value() : nullptr;
}

// The field a child element names, trying the one that follows the last
// field first (documents list them in writing order); -1 for another name.
template <size_t N>
int fieldIndex(const std::array<std::string_view, N>& names, const char* name, int expected)
{
    if (expected < static_cast<int>(N) && sameName(name, names[static_cast<size_t>(expected)]))
        return expected;
    for (size_t i = 0; i < N; ++i)
        if (sameName(name, names[i]))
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
        fields(element, kSelectionFieldNames, record.value, record.numbers, [&](int field, pugi::xml_node child) {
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
        fields(element, kLineFieldNames, record.value, record.numbers, [&](int field, pugi::xml_node child) {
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
        fields(element, kControlFieldNames, record.value, record.numbers, [&](int field, pugi::xml_node child) {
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
                std::array<const char*, N>& values, FieldNumbers<N>& numbers, Container container)
    {
        int expected = 0;
        for (pugi::xml_node child = element.first_child(); toElement(child); child = child.next_sibling()) {
            const int field = fieldIndex(names, child.name(), expected);
            const auto index = static_cast<size_t>(field);
            if (field < 0 || values[index])
                continue;
            expected = field + 1;
            if (container(field, child)) {
                values[index] = "";
                continue;
            }
            const char* text = child.child_value();
            values[index] = text;
            if (const auto number = scanInt32(text)) {
                numbers.value[index] = *number;
                numbers.present |= uint64_t{1} << index;
            }
        }
    }

    // One point per child element, whatever its name, from its first ValueX
    // and first ValueY (a missing one or one without a number counts 0).
    Span envelopeValues(pugi::xml_node element)
    {
        Span span{sizeOf(m_out.points), 0};
        for (pugi::xml_node point = element.first_child(); toElement(point); point = point.next_sibling()) {
            const char* x = nullptr;
            const char* y = nullptr;
            for (pugi::xml_node value = point.first_child(); !(x && y) && toElement(value);
                 value = value.next_sibling()) {
                const char* name = value.name();
                if (!x && sameName(name, "ValueX"))
                    x = value.child_value();
                else if (!y && sameName(name, "ValueY"))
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
        for (pugi::xml_node param = element.first_child(); toElement(param); param = param.next_sibling()) {
            ParamRecord record;
            record.type = attributeText(param, "Type");
            record.typeCode = record.type ? scanInt32(record.type).value_or(0) : 0;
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
        for (pugi::xml_node child = element.first_child(); toElement(child); child = child.next_sibling())
            if (sameName(child.name(), name))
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
