/*
 * Fills in what a member table leaves out (parameter names, help text, which parameter is the
 * result) and holds the one description of this module's type library. setLibraryDescriber
 * installs a function; the first libraryDescription call after that runs it and keeps the result,
 * and hasTypeInfo searches that same object. A describer installed later does not change it.
 */
#include "platform/com/TypeDescription.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>

namespace nuv::com {

int MemberDescription::retvalIndex() const
{
    // Only the last parameter can be the result: a get with VT_I4 and VT_BSTR | VT_BYREF gives 1,
    // a put gives -1.
    if (!mayReturn || params.empty() || (kind != DISPATCH_PROPERTYGET && kind != DISPATCH_METHOD))
        return -1;
    return (params.back().vt & VT_BYREF) ? static_cast<int>(params.size() - 1) : -1;
}

std::vector<std::string> parameterNames(const char* names, WORD kind, size_t count)
{
    std::vector<std::string> result;
    if (names) {
        std::string_view rest(names);
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string_view name = rest.substr(0, comma);
            while (!name.empty() && name.front() == ' ')
                name.remove_prefix(1);
            result.emplace_back(name);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    } else if (count == 1) {
        result.emplace_back(kind == DISPATCH_PROPERTYPUT || kind == DISPATCH_PROPERTYPUTREF ? "newVal" : "pVal");
    }
    // Missing names are numbered by position: "row, col" for three parameters gives row, col,
    // arg3.
    while (result.size() < count)
        result.push_back("arg" + std::to_string(result.size() + 1));
    return result;
}

std::string defaultHelp(WORD kind, const char* name)
{
    return std::string(kind == DISPATCH_METHOD ? "method " : "property ") + name;
}

namespace {

std::atomic<LibraryDescriber> g_describer{nullptr};

}  // namespace

void setLibraryDescriber(LibraryDescriber describe) { g_describer.store(describe); }

const LibraryDescription* libraryDescription()
{
    const LibraryDescriber describe = g_describer.load();
    // Tested before the static below, so an early call returns null without fixing the
    // description.
    if (!describe)
        return nullptr;
    // Built once and kept for the life of the process (it is plain data).
    static const LibraryDescription* const description = new LibraryDescription(describe());
    return description;
}

}  // namespace nuv::com

namespace nuv::com {

bool hasTypeInfo(REFIID iid)
{
    const LibraryDescription* description = libraryDescription();
    if (!description)
        return false;
    return std::any_of(description->interfaces.begin(), description->interfaces.end(),
                       [&](const InterfaceDescription& i) { return i.iid == iid; });
}

}  // namespace nuv::com
