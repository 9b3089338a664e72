// Lookup of dispatch table entries by (id, call flags) and by name, built
// once per table so that Invoke and GetIDsOfNames do not scan it.
#pragma once

#include <nuv/ComInterfaces.h>

#include <cstddef>
#include <span>
#include <vector>

namespace nuv::com {

class DispatchIndex {
public:
    struct Key {
        DISPID id;
        const char* name;  // static, as the table's
        WORD kind;         // one DISPATCH_* flag
    };

    // keys[i] describes table entry i.
    explicit DispatchIndex(std::span<const Key> keys);

    // Position of the entry answering a call with these flags, or -1:
    //   get     DISPATCH_PROPERTYGET, METHOD|PROPERTYGET, and METHOD when the id has no method
    //   method  DISPATCH_METHOD, also with the PROPERTYGET bit (script hosts send both)
    //   put     DISPATCH_PROPERTYPUT, and PROPERTYPUTREF when the id has no putref
    //   putref  DISPATCH_PROPERTYPUTREF, and PROPERTYPUT when the id has no put
    std::ptrdiff_t find(DISPID id, WORD flags) const;
    // The id of a member name (ASCII case-insensitive), or DISPID_UNKNOWN.
    DISPID idOfName(const OLECHAR* name) const;

private:
    // The choice above among the entries of one id: positions by kind
    // (method, get, put, putref), -1 where the id has no such entry.
    static std::ptrdiff_t choose(WORD flags, const std::ptrdiff_t (&byKind)[4]);
    // Slot of a kind in byKind, -1 for an unknown kind.
    static int kindSlot(WORD kind);

    struct Entry {
        Key key;
        std::ptrdiff_t position;
    };
    std::vector<Entry> m_byId;    // sorted by id
    std::vector<Entry> m_byName;  // sorted by case-folded name
};

}  // namespace nuv::com
