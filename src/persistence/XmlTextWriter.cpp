/*
 * Appends markup to one string that the caller owns and all calls share. Open elements are not
 * tracked, so the caller must order the calls: open a start tag, add its attributes, then close it
 * as empty, or close it, write content and end it by the same name. The end of an element is where
 * the sink may take and clear the string, so no call here relies on earlier text still being in
 * it.
 */
#include "persistence/XmlTextWriter.h"

#include "persistence/XmlNumbers.h"

namespace nuv::persistence {

void XmlTextWriter::openStart(std::string_view name)
{
    m_out += '<';
    m_out += name;
}

void XmlTextWriter::attribute(std::string_view name, std::string_view value)
{
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    escaped(value, true);
    m_out += '"';
}

void XmlTextWriter::attribute(std::string_view name, int64_t value)
{
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    appendInt(m_out, value);
    m_out += '"';
}

void XmlTextWriter::text(std::string_view value)
{
    escaped(value, false);
}

void XmlTextWriter::end(std::string_view name)
{
    m_out += "</";
    m_out += name;
    m_out += '>';
    endOfElement();
}

void XmlTextWriter::textElement(std::string_view name, std::string_view value)
{
    // A NUL ends the text, as it would end a text node.
    value = value.substr(0, value.find('\0'));
    openStart(name);
    // A value that began with NUL is empty by now and also takes the short form.
    if (value.empty()) {
        closeEmpty();
        return;
    }
    closeStart();
    escaped(value, false);
    end(name);
}

void XmlTextWriter::intElement(std::string_view name, int64_t value)
{
    openStart(name);
    closeStart();
    appendInt(m_out, value);
    end(name);
}

// Text: & < > and the control characters other than tab, CR and LF are
// escaped.  Attributes: & < " and every control character.  A NUL ends the
// value.
void XmlTextWriter::escaped(std::string_view value, bool inAttribute)
{
    // Start of the stretch not yet copied. Plain characters are appended in one piece when an
    // escape or the end is reached: "a&b" goes out as "a", the entity, then "b".
    size_t run = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and pass
        // the test for control characters.
        const auto c = static_cast<unsigned char>(value[i]);
        const char* replacement = nullptr;
        char numeric[6];
        if (c == '&')
            replacement = "&amp;";
        else if (c == '<')
            replacement = "&lt;";
        else if (c == '>' && !inAttribute)
            replacement = "&gt;";
        else if (c == '"' && inAttribute)
            replacement = "&quot;";
        else if (c < 32 && (inAttribute || (c != '\t' && c != '\r' && c != '\n'))) {
            if (c == 0) {
                m_out.append(value.data() + run, i - run);
                return;
            }
            // c is 1 to 31 here, so two digits are enough: a tab in an attribute becomes "&#09;".
            numeric[0] = '&';
            numeric[1] = '#';
            numeric[2] = static_cast<char>('0' + c / 10);
            numeric[3] = static_cast<char>('0' + c % 10);
            numeric[4] = ';';
            numeric[5] = '\0';
            replacement = numeric;
        }
        if (!replacement)
            continue;
        m_out.append(value.data() + run, i - run);
        m_out += replacement;
        run = i + 1;
    }
    m_out.append(value.data() + run, value.size() - run);
}

}  // namespace nuv::persistence
