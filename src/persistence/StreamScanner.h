// A one-pass reader of the XML the writer produces, working in place on a
// UTF-8 buffer: no tree is built, values are decoded where they stand and
// NUL-terminated.
//
// It takes a strict subset of XML: start tags written as <Name>, <Name/> or
// <Name a="v" b="v"> (one space before each attribute, double quotes, no
// raw tab, CR or LF in a value), end tags written as </Name>, the five
// named entities and character references to valid characters, ASCII names,
// and white space only around the document element.  Everything it takes,
// the general parser takes too and reads the same; anything else
// (comments, processing instructions, CDATA, DOCTYPE, other spellings,
// errors) makes it throw Declined, and the caller reads the text with the
// general parser instead.  A declined buffer may have been changed.
//
// The reader walks the tree with the caller: after nextChild() has opened a
// child, the caller consumes it with text(), skip(), or by calling
// nextChild() until it returns false for that child's own children.
//
// The members run once or more per element of a document of megabytes, so
// the common steps are inline here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace nuv::persistence {

// Whether two names are equal, compared eight bytes at a time.
inline bool sameBytes(const char* a, const char* b, size_t size)
{
    for (; size >= 8; size -= 8, a += 8, b += 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; size > 0; --size)
        if (*a++ != *b++)
            return false;
    return true;
}

inline bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

class StreamScanner {
public:
    struct Declined {};

    // text[size] must be '\0'.
    StreamScanner(char* text, size_t size);

    // Opens the document element (white space may come first); its name.
    std::string_view openDocument();
    // After the document element: only white space may remain.
    void closeDocument();

    // The next child element of the innermost open element, opened; false
    // once that element's end tag has been read.  An element opened and not
    // yet consumed is entered first, so its children come next.  When the
    // child is named `expected`, name() is that very view.
    bool nextChild(std::string_view expected = {});
    // The name and attributes of the element opened last.
    std::string_view name() const { return m_name; }
    // The value of its first attribute of that name; null when there is none.
    const char* attribute(std::string_view name) const;
    // Consumes the element opened last, which may hold only text: the text
    // ("" when none).
    const char* text();
    // Consumes the element opened last with all its content.
    void skip();

    // The number of open elements, the one opened last included while it is not consumed.
    size_t depth() const { return m_open.size() + (m_pending ? 1 : 0); }

private:
    enum CharClass : uint8_t {
        kNameStart = 1,  // A-Z a-z _ :
        kName = 2,       // name characters: the above, 0-9 - .
        kSpace = 4,      // space, tab, CR, LF
        kTextStop = 8,   // ends a run of text: < & NUL
        kValueStop = 16  // ends a run of an attribute value: " < & NUL tab CR LF
    };
    static const std::array<uint8_t, 256> kClasses;
    static bool is(char c, CharClass charClass) { return (kClasses[static_cast<unsigned char>(c)] & charClass) != 0; }

    struct Attribute {
        std::string_view name;
        const char* value;
    };

    [[noreturn]] static void decline();
    void skipWhiteSpace();
    std::string_view readName();
    void openTag(std::string_view expected);
    void readAttributes();
    char* decodeValue(char* write, CharClass stops, char terminator);
    char* decodeReference(char* write);
    void readEndTag(std::string_view name);
    void skipText();

    char* m_p;
    char* m_end;
    std::vector<std::string_view> m_open;  // entered elements, innermost last
    std::vector<Attribute> m_attributes;   // of the element opened last
    std::string_view m_name;               // of the element opened last
    bool m_pending = false;                // opened, not consumed
    bool m_selfClosing = false;            // the element opened last is <Name/>
};

// At '<' of an end tag, which must close `name`.  The bytes compared lie
// before the terminating NUL, which is checked first.
inline void StreamScanner::readEndTag(std::string_view name)
{
    if (static_cast<size_t>(m_end - m_p) < name.size() + 3 || m_p[1] != '/' ||
        !sameBytes(m_p + 2, name.data(), name.size()) || m_p[2 + name.size()] != '>')
        decline();
    m_p += 3 + name.size();
}

// Text between elements is not read: up to the next '<'.
inline void StreamScanner::skipText()
{
    while (!is(*m_p, kTextStop) || *m_p == '&')
        ++m_p;
    if (*m_p != '<')
        decline();  // a NUL inside, or the end of the text
}

// At '<' of a start tag: reads it through its '>'.
inline void StreamScanner::openTag(std::string_view expected)
{
    ++m_p;
    const size_t size = expected.size();
    if (size && static_cast<size_t>(m_end - m_p) > size && sameBytes(m_p, expected.data(), size) &&
        !is(m_p[size], kName)) {
        m_name = expected;
        m_p += size;
    } else {
        m_name = readName();
    }
    m_attributes.clear();
    if (*m_p == '>') {
        ++m_p;
        m_selfClosing = false;
    } else {
        readAttributes();
    }
    m_pending = true;
}

inline bool StreamScanner::nextChild(std::string_view expected)
{
    if (m_pending) {
        m_pending = false;
        if (m_selfClosing)
            return false;
        m_open.push_back(m_name);
    }
    if (m_open.empty())
        decline();
    skipText();
    if (m_p[1] == '/') {
        readEndTag(m_open.back());
        m_open.pop_back();
        return false;
    }
    openTag(expected);
    return true;
}

inline const char* StreamScanner::text()
{
    if (!m_pending)
        decline();
    m_pending = false;
    if (m_selfClosing)
        return "";
    char* value = m_p;
    char* end = decodeValue(value, kTextStop, '<');
    readEndTag(m_name);  // a child element or anything else after the text is declined
    *end = '\0';
    return value;
}

// Decodes the value at m_p in place, from write on, up to the terminator
// ('"' for an attribute, '<' for text), which m_p is left after for an
// attribute and at for text.  Returns the end of the decoded value.
inline char* StreamScanner::decodeValue(char* write, CharClass stops, char terminator)
{
    for (;;) {
        const char* run = m_p;
        while (!is(*m_p, stops))
            ++m_p;
        if (write != run) {
            const auto length = static_cast<size_t>(m_p - run);
            std::memmove(write, run, length);
            write += length;
        } else {
            write = m_p;
        }
        const char c = *m_p;
        if (c == '&') {
            write = decodeReference(write);
            continue;
        }
        if (c != terminator)
            decline();  // NUL, or a tab, CR, LF or '<' in an attribute
        if (terminator == '"')
            ++m_p;
        return write;
    }
}

}  // namespace nuv::persistence
