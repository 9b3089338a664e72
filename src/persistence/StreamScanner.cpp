/*
 * Scans a narrow form of XML in place, moving one pointer through the buffer and giving out views
 * and strings that point into it. A table of character classes drives the scanning loops, and the
 * final NUL stops them, so they need no separate bounds check. Whatever does not fit throws
 * Declined from the spot where it is met. A caller opens the document, walks or skips the
 * children, and closes the document last, which confirms that nothing is left open or unread.
 */
#include "persistence/StreamScanner.h"

#include "persistence/Utf.h"

namespace nuv::persistence {
namespace {

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hex)
        return -1;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Bytes from 0x80 up get no class: they pass through text and values unchanged but cannot be part
// of a name.
const std::array<uint8_t, 256> StreamScanner::kClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] |= kNameStart | kName;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] |= kNameStart | kName;
    for (int c : {'_', ':'})
        classes[c] |= kNameStart | kName;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] |= kName;
    for (int c : {'-', '.'})
        classes[c] |= kName;
    for (int c : {' ', '\t', '\r', '\n'})
        classes[c] |= kSpace;
    // NUL must be in both stop sets, or a run without a terminator would go past the end of the
    // buffer.
    for (int c : {'<', '&', '\0'})
        classes[c] |= kTextStop | kValueStop;
    for (int c : {'"', '\t', '\r', '\n'})
        classes[c] |= kValueStop;
    return classes;
}();

StreamScanner::StreamScanner(char* text, size_t size) : m_p(text), m_end(text + size)
{
    m_open.reserve(16);
    m_attributes.reserve(8);
}

void StreamScanner::decline()
{
    throw Declined{};
}

void StreamScanner::skipWhiteSpace()
{
    while (is(*m_p, kSpace))
        ++m_p;
}

std::string_view StreamScanner::readName()
{
    const char* start = m_p;
    if (!is(*m_p, kNameStart))
        decline();
    ++m_p;
    while (is(*m_p, kName))
        ++m_p;
    return {start, static_cast<size_t>(m_p - start)};
}

// After the name of a start tag: ` name="value"` pairs, then '>' or "/>".
void StreamScanner::readAttributes()
{
    for (;;) {
        const char c = *m_p;
        if (c == '>') {
            ++m_p;
            m_selfClosing = false;
            return;
        }
        if (c == '/' && m_p[1] == '>') {
            m_p += 2;
            m_selfClosing = true;
            return;
        }
        if (c != ' ')
            decline();
        ++m_p;
        const std::string_view name = readName();
        if (m_p[0] != '=' || m_p[1] != '"')
            decline();
        m_p += 2;
        char* value = m_p;
        // The decoded end is never beyond the closing quote, which m_p has already passed, so the
        // NUL written there overwrites nothing unread.
        char* end = decodeValue(value, kValueStop, '"');
        *end = '\0';
        m_attributes.push_back({name, value});
        if (*m_p != ' ' && *m_p != '>' && *m_p != '/')
            decline();
    }
}

// The reference at m_p (at '&') decoded to write; m_p is left after it.
// Writing never overtakes reading: every reference is longer than its
// UTF-8.  Anything but a named entity of XML or a character reference to a
// character other than NUL or a surrogate is declined.
char* StreamScanner::decodeReference(char* write)
{
    static constexpr struct {
        std::string_view text;
        char value;
    } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    if (m_p[1] != '#') {
        for (const auto& named : kNamed) {
            // The text is NUL-terminated, so the comparison stops at its end.
            if (std::strncmp(m_p, named.text.data(), named.text.size()) == 0) {
                *write++ = named.value;
                m_p += named.text.size();
                return write;
            }
        }
        decline();
    }
    // Only a lowercase x marks hexadecimal; after "&#X" no digit is found and the reference is
    // declined.
    const bool hex = m_p[2] == 'x';
    const char* digits = m_p + (hex ? 3 : 2);
    uint32_t code = 0;
    const char* q = digits;
    for (int digit; (digit = digitValue(*q, hex)) >= 0; ++q) {
        // Testing the limit after each digit also rules out overflow, since 0x10FFFF times 16 plus
        // 15 fits in 32 bits. "&#65;" runs through 6 and 65 and yields 'A'.
        code = code * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
        if (code > 0x10FFFF)
            decline();
    }
    if (q == digits || *q != ';' || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        decline();
    // Amounts to m_p = q + 1, written as an offset because q points to const and m_p does not.
    m_p += q + 1 - m_p;
    return putUtf8(write, code);
}

std::string_view StreamScanner::openDocument()
{
    skipWhiteSpace();
    if (*m_p != '<')
        decline();
    openTag({});
    return m_name;
}

void StreamScanner::closeDocument()
{
    if (m_pending || !m_open.empty())
        decline();
    skipWhiteSpace();
    // A NUL within the buffer stops the white space early and is declined here.
    if (m_p != m_end)
        decline();
}

const char* StreamScanner::attribute(std::string_view name) const
{
    // With duplicates the first one wins. The result holds only until the next start tag is
    // opened, which clears the list.
    for (const Attribute& attribute : m_attributes)
        if (sameName(attribute.name, name))
            return attribute.value;
    return nullptr;
}

void StreamScanner::skip()
{
    if (!m_pending)
        decline();
    // For <a><b/></a>, the first call enters a and opens b, the second consumes b, and the third
    // reads </a>, bringing the depth back to outer with nothing pending.
    const size_t outer = m_open.size();
    while (m_open.size() > outer || m_pending)
        nextChild();
}

}  // namespace nuv::persistence
