#include "platform/com/RegistryTree.h"

#include "platform/com/Utf8Validation.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>

namespace nuv::com {
namespace {

constexpr std::string_view kHeader = "NUVREGISTRY 1";

// Subtracting 32 turns 'k' (107) into 'K' (75). Letters outside a to z are left alone, so accented
// letters differ by case.
char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Quoted text: \\, \" and \n are the only escapes.
std::string quote(std::u16string_view text)
{
    std::string out = "\"";
    // Works on UTF-8 bytes: those of a multi-byte character are 0x80 or above and cannot be
    // mistaken for a quote, backslash or newline. Newlines must be escaped because parseRegistry
    // splits the text at them before it looks at quotes.
    for (char c : Utf8FromUtf16(text)) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += '"';
    return out;
}

// Reads a quoted string at the start of text; the rest follows in text.
bool unquote(std::string_view& text, std::string& out)
{
    if (text.empty() || text.front() != '"')
        return false;
    // From "a\"b"= this puts a"b in out and leaves = in text. On failure text is unchanged, but
    // out may hold part of the string.
    out.clear();
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, so the string is malformed.
            if (++i >= text.size())
                return false;
            const char e = text[i];
            if (e == 'n')
                out += '\n';
            else if (e == '\\' || e == '"')
                out += e;
            else
                return false;
            continue;
        }
        out += c;
    }
    return false;
}

void formatKey(const RegistryKey& key, const std::string& path, std::string& out)
{
    // The root comes in with an empty path and gets no line of its own. A key without values still
    // gets its bracket line, which is what preserves it.
    if (!path.empty()) {
        out += '[' + path + "]\n";
        for (const auto& [name, data] : key.values())
            out += (name.empty() ? std::string("@") : quote(name)) + '=' + quote(data) + '\n';
    }
    // Parents come before their children. Below the root a path is the bare name; deeper ones are
    // joined, as in A\B.
    for (const auto& child : key.children())
        formatKey(*child, path.empty() ? Utf8FromUtf16(child->name()) : path + '\\' + Utf8FromUtf16(child->name()),
                  out);
}

bool validKeyName(std::u16string_view name)
{
    // A backslash would split the path, and brackets or line breaks would upset the bracket line.
    return !name.empty() && name.find_first_of(u"\\[]\n\r") == std::u16string_view::npos;
}

}  // namespace

bool sameRegistryName(std::u16string_view a, std::u16string_view b)
{
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return fold(x) == fold(y);
           });
}

RegistryKey* RegistryKey::child(std::u16string_view name)
{
    for (auto& c : m_children)
        if (sameRegistryName(c->m_name, name))
            return c.get();
    return nullptr;
}

const RegistryKey* RegistryKey::child(std::u16string_view name) const
{
    // The other overload only searches, so casting const away modifies nothing.
    return const_cast<RegistryKey*>(this)->child(name);
}

const RegistryKey* RegistryKey::find(std::u16string_view path) const
{
    // Takes one part of the path at a time; a part that is missing makes key null and ends the
    // loop. Empty parts are skipped, so a doubled or trailing backslash does no harm, and an empty
    // path gives this key itself.
    const RegistryKey* key = this;
    while (key && !path.empty()) {
        const size_t slash = path.find(u'\\');
        const std::u16string_view part = path.substr(0, slash);
        if (!part.empty())
            key = key->child(part);
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
    }
    return key;
}

RegistryKey& RegistryKey::ensureChild(std::u16string_view name)
{
    if (RegistryKey* existing = child(name))
        return *existing;
    // Children are held through unique_ptr, so references returned earlier stay good when the
    // vector grows. parseRegistry depends on this for current.
    m_children.push_back(std::make_unique<RegistryKey>(std::u16string(name)));
    return *m_children.back();
}

bool RegistryKey::removeChild(std::u16string_view name)
{
    const auto before = m_children.size();
    std::erase_if(m_children, [&](const std::unique_ptr<RegistryKey>& c) { return sameRegistryName(c->m_name, name); });
    return m_children.size() != before;
}

void RegistryKey::setValue(std::u16string_view name, std::u16string_view data)
{
    // An existing value keeps its place and spelling and takes the new data, so the last write
    // wins.
    for (auto& [n, d] : m_values) {
        if (sameRegistryName(n, name)) {
            d = data;
            return;
        }
    }
    m_values.emplace_back(name, data);
}

const std::u16string* RegistryKey::value(std::u16string_view name) const
{
    // The pointer leads into m_values and is good only until the values change.
    for (const auto& [n, d] : m_values)
        if (sameRegistryName(n, name))
            return &d;
    return nullptr;
}

std::string formatRegistry(const RegistryKey& root)
{
    std::string out(kHeader);
    out += '\n';
    formatKey(root, {}, out);
    return out;
}

bool parseRegistry(std::string_view text, RegistryKey& root)
{
    root = RegistryKey(root.name());
    // Empty text counts as an empty registry and needs no header.
    if (text.empty())
        return true;
    // Empties the tree again, so a caller does not see the part built before the bad line.
    auto fail = [&] {
        root = RegistryKey(root.name());
        return false;
    };
    if (!isWellFormedUtf8(text))
        return fail();
    bool first = true;
    RegistryKey* current = nullptr;
    while (!text.empty()) {
        // A last line without a newline gives npos, and substr then takes all that is left.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            if (line != kHeader)
                return fail();
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // "[A]" is the shortest key line; "[]" is refused.
            if (line.back() != ']' || line.size() < 3)
                return fail();
            std::u16string_view path;
            // path is a view into wide, which therefore has to stay alive for the whole loop.
            const std::u16string wide = Utf16FromUtf8(line.substr(1, line.size() - 2));
            path = wide;
            // Each bracket line starts again at the root and creates whatever parents are missing,
            // so [A\B] works without an [A] line before it.
            current = &root;
            while (!path.empty()) {
                const size_t slash = path.find(u'\\');
                const std::u16string_view part = path.substr(0, slash);
                if (!validKeyName(part))
                    return fail();
                current = &current->ensureChild(part);
                path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
                // After "[A\]" the path is empty and the loop would end as if all were well, so a
                // trailing backslash is caught here. A leading or doubled one yields an empty
                // part, which validKeyName refuses.
                if (slash != std::u16string_view::npos && path.empty())
                    return fail();
            }
            continue;
        }
        // A value line before the first key line has no key to belong to.
        if (!current)
            return fail();
        std::string name, data;
        // @ stands for the value with the empty name. A quoted empty name is refused, which leaves
        // that value one spelling.
        if (line.front() == '@')
            line.remove_prefix(1);
        else if (!unquote(line, name) || name.empty())
            return fail();
        if (line.empty() || line.front() != '=')
            return fail();
        line.remove_prefix(1);
        // Nothing may follow the closing quote of the data.
        if (!unquote(line, data) || !line.empty())
            return fail();
        current->setValue(Utf16FromUtf8(name), Utf16FromUtf8(data));
    }
    return true;
}

}  // namespace nuv::com
