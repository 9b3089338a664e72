// The registry as a tree of keys, and its text form (see
// include/nuv/ComponentRegistry.h for the format).  Key and value names
// compare without regard to ASCII case and keep the case they were created
// with; children and values keep their insertion order.
#pragma once

#include <nuv/ComTypes.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuv::com {

class RegistryKey {
public:
    explicit RegistryKey(std::u16string name = {}) : m_name(std::move(name)) {}

    const std::u16string& name() const { return m_name; }

    // A direct child, or null.
    RegistryKey* child(std::u16string_view name);
    const RegistryKey* child(std::u16string_view name) const;
    // The key at a '\'-separated path below this one, or null.
    const RegistryKey* find(std::u16string_view path) const;
    // The child, created (at the end) when missing.
    RegistryKey& ensureChild(std::u16string_view name);
    // Removes a child and everything below it; false when there was none.
    bool removeChild(std::u16string_view name);
    const std::vector<std::unique_ptr<RegistryKey>>& children() const { return m_children; }

    // Values: an empty name is the default value.
    void setValue(std::u16string_view name, std::u16string_view data);
    const std::u16string* value(std::u16string_view name) const;
    const std::vector<std::pair<std::u16string, std::u16string>>& values() const { return m_values; }

    bool empty() const { return m_children.empty() && m_values.empty(); }

private:
    std::u16string m_name;
    std::vector<std::pair<std::u16string, std::u16string>> m_values;
    std::vector<std::unique_ptr<RegistryKey>> m_children;
};

bool sameRegistryName(std::u16string_view a, std::u16string_view b);

// The text form of a root key's subtree.
std::string formatRegistry(const RegistryKey& root);
// Reads a text form into root (emptied first).  An empty text is an empty
// registry.  On any error (no header, a malformed section or value line, a
// bad escape, a line outside a section, invalid UTF-8) returns false and
// leaves root empty.
bool parseRegistry(std::string_view text, RegistryKey& root);

}  // namespace nuv::com
