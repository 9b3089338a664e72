// UTF-8 <-> UTF-16, the one conversion of the library: BSTRs at the edges
// (paths, drawing, host strings) and whole documents.  An unpaired
// surrogate becomes U+FFFD; ill-formed UTF-8 is decoded with the "maximal
// subpart" rule (each ill-formed prefix one U+FFFD).  Written for speed: a
// control document runs to megabytes, and converting it char by char cost
// more than parsing it.
#pragma once

#include <nuv/ComInterfaces.h>

#include <memory>
#include <string>
#include <string_view>

namespace nuv::com {

// The characters of a BSTR (none for null), embedded NULs included.
inline std::u16string_view bstrText(BSTR text)
{
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

// Writes the code point c as UTF-8 at p (up to four bytes); returns the end.
char* putUtf8(char* p, char32_t c);

void appendUtf8(std::string& out, std::u16string_view text);
std::string utf8FromUtf16(std::u16string_view text);
inline std::string utf8FromBstr(BSTR text)
{
    return text ? utf8FromUtf16(std::u16string_view(text, SysStringLen(text))) : std::string();
}

// The UTF-8 of a UTF-16 text in a buffer of its own, NUL-terminated, for parsing in place;
// one pass for ASCII text, a second over the rest from the first other
// character, to size the buffer exactly.
struct Utf8Text {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};
Utf8Text utf8TextFromUtf16(std::u16string_view text);

std::u16string utf16FromUtf8(std::string_view text);
// A new BSTR (null when it cannot be allocated or its text would be longer
// than bstrLengthLimit()).
BSTR bstrFromUtf8(std::string_view text);

// The UTF-16 units that the UTF-8 text decodes to; an ill-formed text counts
// as many as it has bytes (no decoding gives more).
uint64_t utf16UnitsAtMost(std::string_view text);

// The most characters a BSTR holds: its 32-bit prefix counts bytes.  Tests
// lower it (setBstrLengthLimit) so that texts past it need not take GiB;
// 0 restores it.
uint64_t bstrLengthLimit();
void setBstrLengthLimit(uint64_t characters);

}  // namespace nuv::com
