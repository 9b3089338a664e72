/*
 * Compares two record sets by content, so sets read from different buffers can be equal. List
 * sizes are checked first, then the entries pair by pair in document order, and the control record
 * last. The parsed numbers and typeCode are not compared: the walk derives them from texts that
 * are.
 */
#include "persistence/DocumentRecords.h"

#include <cstring>

namespace nuv::persistence {
namespace {

bool sameText(const char* a, const char* b)
{
    // An absent element (null) differs from an empty one (""), because absence keeps or resets a
    // value when applied.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

template <size_t N>
bool sameTexts(const std::array<const char*, N>& a, const std::array<const char*, N>& b)
{
    for (size_t i = 0; i < N; ++i)
        if (!sameText(a[i], b[i]))
            return false;
    return true;
}

// Equal positions suffice, since the lists the spans index are compared entry by entry as well.
bool sameSpan(Span a, Span b)
{
    return a.begin == b.begin && a.count == b.count;
}

}  // namespace

bool sameRecords(const DocumentRecords& a, const DocumentRecords& b)
{
    // Equal sizes let the loops below index b with a's bounds.
    if (a.points.size() != b.points.size() || a.params.size() != b.params.size() ||
        a.selections.size() != b.selections.size() || a.lines.size() != b.lines.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    for (size_t i = 0; i < a.params.size(); ++i) {
        const ParamRecord& p = a.params[i];
        const ParamRecord& q = b.params[i];
        if (!sameText(p.type, q.type) || !sameText(p.dim, q.dim) || !sameText(p.bounds, q.bounds) ||
            !sameText(p.text, q.text))
            return false;
    }
    for (size_t i = 0; i < a.selections.size(); ++i) {
        const SelectionRecord& s = a.selections[i];
        const SelectionRecord& t = b.selections[i];
        if (!sameTexts(s.value, t.value) || !sameSpan(s.points, t.points) || !sameSpan(s.params, t.params))
            return false;
    }
    for (size_t i = 0; i < a.lines.size(); ++i) {
        const LineRecord& l = a.lines[i];
        const LineRecord& m = b.lines[i];
        if (!sameTexts(l.value, m.value) || !sameSpan(l.selections, m.selections) || !sameSpan(l.params, m.params))
            return false;
    }
    return sameTexts(a.control.value, b.control.value) && sameSpan(a.control.lines, b.control.lines);
}

}  // namespace nuv::persistence
