// What a type library says, as plain data: the component layer builds its
// ITypeLib and ITypeInfo objects from one LibraryDescription, which the
// server assembles from the dispatch member tables (describeMembers).
#pragma once

#include <nuv/TypeLibInterfaces.h>

#include "platform/com/Dispatch.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace nuv::com {

struct MemberDescription {
    DISPID id = 0;
    std::string name;
    WORD kind = DISPATCH_METHOD;  // one DISPATCH_* flag
    std::vector<DispatchParam> params;  // in C++ order
    std::vector<std::string> paramNames;  // one per parameter
    std::string help;
    bool mayReturn = true;  // false for events: their out-parameters are by-reference answers

    // The position of the [retval] parameter (the trailing out-parameter of
    // a get or a method), or -1.
    int retvalIndex() const;
};

struct InterfaceDescription {
    IID iid{};
    std::string name;
    std::string help;
    WORD flags = 0;      // TYPEFLAG_*
    bool dual = true;    // false: a pure dispatch interface (events)
    std::vector<MemberDescription> members;
};

struct EnumDescription {
    std::string name;
    const std::type_info* type = nullptr;  // the C++ enumeration
    std::vector<std::pair<std::string, LONG>> constants;
};

struct ClassDescription {
    CLSID clsid{};
    std::string name;
    std::string help;
    IID defaultInterface{};
    const IID* sourceInterface = nullptr;  // the outgoing events, if any
    WORD flags = TYPEFLAG_FCANCREATE;
};

struct LibraryDescription {
    GUID libid{};
    std::string name;
    std::string help;
    WORD majorVersion = 1;
    WORD minorVersion = 0;
    LCID lcid = 0;
    std::vector<EnumDescription> enums;
    std::vector<InterfaceDescription> interfaces;
    std::vector<ClassDescription> classes;
};

// "pVal" / "newVal" where a member's names are not given, split at ", ".
std::vector<std::string> parameterNames(const char* names, WORD kind, size_t count);
// "property Name" or "method Name" where the member has no help string.
std::string defaultHelp(WORD kind, const char* name);

template <class Iface>
std::vector<MemberDescription> describeMembers(std::span<const DispatchMember<Iface>> table)
{
    std::vector<MemberDescription> members;
    members.reserve(table.size());
    for (const auto& entry : table) {
        MemberDescription member;
        member.id = entry.id;
        member.name = entry.name;
        member.kind = entry.kind;
        member.params.assign(entry.params.begin(), entry.params.end());
        member.paramNames = parameterNames(entry.paramNames, entry.kind, entry.params.size());
        member.help = entry.helpString ? entry.helpString : defaultHelp(entry.kind, entry.name);
        member.mayReturn = entry.hasRetval;
        members.push_back(std::move(member));
    }
    return members;
}

// The library of this module.  The server installs the function that
// describes it when the module loads; until then there is none.
using LibraryDescriber = LibraryDescription (*)();
void setLibraryDescriber(LibraryDescriber describe);
// The description (built once), or null when none is installed.
const LibraryDescription* libraryDescription();

// The type information of one interface of the library (what
// IDispatch::GetTypeInfo answers); TYPE_E_ELEMENTNOTFOUND for another.
HRESULT typeInfoOfInterface(REFIID iid, ITypeInfo** typeInfo);

}  // namespace nuv::com
