// A property bag in memory: named VARIANTs in the order first written.
// Read converts to the type the caller asks for.  Names compare without
// regard to ASCII case.  Tests and tools use it; hosts bring their own.
#pragma once

#include <nuv/PersistInterfaces.h>

#include "platform/com/ComObject.h"

#include <mutex>
#include <string>
#include <vector>

namespace nuv::com {

class MemoryPropertyBag final : public ComObject<MemoryPropertyBag, IPropertyBag> {
public:
    ~MemoryPropertyBag() override;

    HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

    // The names in the order they were first written.
    std::vector<std::u16string> names() const;
    // Removes a name; false when it was not there.
    bool remove(std::u16string_view name);

private:
    struct Entry {
        std::u16string name;
        VARIANT value;
    };
    Entry* find(LPCOLESTR name);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace nuv::com
