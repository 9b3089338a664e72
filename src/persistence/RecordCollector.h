// The walk over a document that fills its records, written once for both
// ways of reading a text: the pugixml tree and the one-pass scanner.
//
// A Source gives
//   Element                                       an element handle
//   bool nextChild(const Element& parent, Element& child, std::string_view expected)
//                                                 the next child element (child starts
//                                                 default-constructed); `expected` is the name
//                                                 it most likely has, which a source may use
//   std::string_view name(const Element&)
//   const char* attribute(const Element&, const char* name)   null when absent
//   const char* text(Element&)                    the element's first text ("" when none)
//   void skip(Element&)                           passes over an element unread
// and every child handed out is consumed by text(), skip() or a walk over
// its own children before the next one is asked for.
#pragma once

#include "persistence/DocumentRecords.h"
#include "persistence/StreamScanner.h"
#include "persistence/XmlNumbers.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace nuv::persistence {

// The name that follows field `expected - 1` in writing order ({} after the last).
template <size_t N>
std::string_view expectedName(const std::array<std::string_view, N>& names, int expected)
{
    return expected < static_cast<int>(N) ? names[static_cast<size_t>(expected)] : std::string_view();
}

// The field a child element names, trying the expected one first (a
// source may hand back that very view); -1 for another name.
template <size_t N>
int fieldIndex(const std::array<std::string_view, N>& names, std::string_view name, int expected)
{
    if (expected < static_cast<int>(N)) {
        const std::string_view likely = names[static_cast<size_t>(expected)];
        if (name.data() == likely.data() || sameName(name, likely))
            return expected;
    }
    for (size_t i = 0; i < N; ++i)
        if (sameName(names[i], name))
            return static_cast<int>(i);
    return -1;
}

template <class Source>
class RecordCollector {
public:
    using Element = typename Source::Element;

    RecordCollector(Source& source, DocumentRecords& out) : m_source(source), m_out(out) {}

    // Appends the record of a Selection element to out.selections.
    void selection(const Element& element)
    {
        SelectionRecord& record = m_out.selections.emplace_back();  // nothing else is appended to selections meanwhile
        fields(element, kSelectionFieldNames, record.value, [&](int field, const Element& child) {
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
    void line(const Element& element)
    {
        LineRecord record;
        fields(element, kLineFieldNames, record.value, [&](int field, const Element& child) {
            if (field == kSelections)
                record.selections = selections(child);
            else if (field == kLineParams)
                record.params = params(child);
            else
                return false;
            return true;
        });
        m_out.lines.push_back(record);
    }

    // Fills out.control from a Lines element.
    void control(const Element& element)
    {
        ControlRecord record;
        fields(element, kControlFieldNames, record.value, [&](int field, const Element& child) {
            if (field != kItems)
                return false;
            record.lines = items(child);
            return true;
        });
        m_out.control = record;
    }

    // The document element of a document of that kind.
    void document(DocumentKind kind, const Element& root)
    {
        switch (kind) {
        case DocumentKind::kSelection:
            selection(root);
            return;
        case DocumentKind::kLine:
            line(root);
            return;
        case DocumentKind::kControl:
            control(root);
            return;
        }
    }

private:
    // The text of the first child element of each field name into values.
    // `container(field, child)` consumes a field that holds elements and
    // answers true (its value becomes ""); for the others it answers false
    // and the child's text is read.  Other children are skipped.
    template <size_t N, class Container>
    void fields(const Element& element, const std::array<std::string_view, N>& names,
                std::array<const char*, N>& values, Container container)
    {
        int expected = 0;
        Element child{};
        while (m_source.nextChild(element, child, expectedName(names, expected))) {
            const int field = fieldIndex(names, m_source.name(child), expected);
            if (field < 0 || values[static_cast<size_t>(field)]) {
                m_source.skip(child);
                continue;
            }
            expected = field + 1;
            values[static_cast<size_t>(field)] = container(field, child) ? "" : m_source.text(child);
        }
    }

    template <class Vector>
    static uint32_t sizeOf(const Vector& list)
    {
        return static_cast<uint32_t>(list.size());
    }

    // One point per child element, whatever its name, from its first ValueX
    // and first ValueY (a missing one or one without a number counts 0).
    Span envelopeValues(const Element& element)
    {
        Span span{sizeOf(m_out.points), 0};
        Element point{};
        while (m_source.nextChild(element, point, "EnvelopeValue")) {
            const char* x = nullptr;
            const char* y = nullptr;
            Element value{};
            while (m_source.nextChild(point, value, x ? "ValueY" : "ValueX")) {
                const std::string_view name = m_source.name(value);
                if (!x && sameName(name, "ValueX"))
                    x = m_source.text(value);
                else if (!y && sameName(name, "ValueY"))
                    y = m_source.text(value);
                else
                    m_source.skip(value);
            }
            m_out.points.push_back({static_cast<float>(x ? scanInt32(x).value_or(0) : 0),
                                    static_cast<float>(y ? scanInt32(y).value_or(0) : 0)});
        }
        span.count = sizeOf(m_out.points) - span.begin;
        return span;
    }

    // One record per child element, whatever its name.
    Span params(const Element& element)
    {
        Span span{sizeOf(m_out.params), 0};
        Element param{};
        while (m_source.nextChild(element, param, "Param")) {
            ParamRecord record;
            record.type = m_source.attribute(param, "Type");
            record.dim = m_source.attribute(param, "Dim");
            record.bounds = m_source.attribute(param, "Bounds");
            record.text = m_source.text(param);
            m_out.params.push_back(record);
        }
        span.count = sizeOf(m_out.params) - span.begin;
        return span;
    }

    // The records `collect` appends to `list` for the children named `name`; others are skipped.
    template <class Vector, class Collect>
    Span childrenNamed(const Element& element, std::string_view name, const Vector& list, Collect collect)
    {
        Span span{sizeOf(list), 0};
        Element child{};
        while (m_source.nextChild(element, child, name)) {
            if (sameName(m_source.name(child), name))
                collect(child);
            else
                m_source.skip(child);
        }
        span.count = sizeOf(list) - span.begin;
        return span;
    }

    Span selections(const Element& element)
    {
        return childrenNamed(element, "Selection", m_out.selections, [this](const Element& e) { selection(e); });
    }

    Span items(const Element& element)
    {
        return childrenNamed(element, "Effect", m_out.lines, [this](const Element& e) { line(e); });
    }

    Source& m_source;
    DocumentRecords& m_out;
};

}  // namespace nuv::persistence
