// UTF-8 at the edges: paths, drawing and host code that speaks std::string.
#pragma once

#include <nuv/ComInterfaces.h>

#include <string>
#include <string_view>

namespace nuv {

// A new BSTR holding the UTF-16 form of text; the caller frees it.
NUV_API BSTR BstrFromUtf8(std::string_view text);
// The UTF-8 form of a BSTR (an empty string for null).
NUV_API std::string Utf8FromBstr(const OLECHAR* text);
NUV_API std::string Utf8FromUtf16(std::u16string_view text);
NUV_API std::u16string Utf16FromUtf8(std::string_view text);

// Owns one BSTR: frees it at the end of its scope.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view utf8) : m_str(BstrFromUtf8(utf8)) {}
    static Bstr adopt(BSTR s)
    {
        Bstr b;
        b.m_str = s;
        return b;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& o) noexcept : m_str(o.m_str) { o.m_str = nullptr; }
    Bstr& operator=(Bstr&& o) noexcept
    {
        if (this != &o) {
            SysFreeString(m_str);
            m_str = o.m_str;
            o.m_str = nullptr;
        }
        return *this;
    }
    ~Bstr() { SysFreeString(m_str); }

    BSTR get() const { return m_str; }
    BSTR* put()
    {
        SysFreeString(m_str);
        m_str = nullptr;
        return &m_str;
    }
    BSTR detach()
    {
        BSTR s = m_str;
        m_str = nullptr;
        return s;
    }
    UINT length() const { return SysStringLen(m_str); }
    std::string utf8() const { return Utf8FromBstr(m_str); }

private:
    BSTR m_str = nullptr;
};

}  // namespace nuv
