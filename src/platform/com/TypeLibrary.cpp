/*
 * Answers type library queries from a LibraryDescription. A TypeLibrary keeps only a reference to
 * the description, which must therefore outlive it, and numbers the types across its three lists.
 * A TypeInfo holds a ComPtr to its library and pointers into the same description; its constructor
 * builds the FUNCDESC or VARDESC records up front, with typeOf turning types of the library into
 * index references. The Get methods then hand out those records or look entries up, while Invoke
 * and CreateInstance pass the work on to the object's own IDispatch and to CoCreateInstance.
 */
#include "platform/com/TypeLibrary.h"

#include "platform/com/DispatchArgs.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>

namespace nuv::com {
namespace {

// The reference a dispatch interface gives for its base, IDispatch, which
// this library does not describe.
constexpr HREFTYPE kDispatchBase = 0xFFFFFFFF;

// Whatever is not one of the three property flags counts as a method call, DISPATCH_METHOD
// included.
INVOKEKIND invokeKindOf(WORD kind)
{
    switch (kind) {
    case DISPATCH_PROPERTYGET:
        return INVOKE_PROPERTYGET;
    case DISPATCH_PROPERTYPUT:
        return INVOKE_PROPERTYPUT;
    case DISPATCH_PROPERTYPUTREF:
        return INVOKE_PROPERTYPUTREF;
    default:
        return INVOKE_FUNC;
    }
}

// A null name from the caller matches nothing, so an array of names may hold null entries.
bool sameNoCase(const OLECHAR* a, const std::string& b) { return a && detail::compareNameNoCase(a, b.c_str()) == 0; }

HRESULT giveString(const std::string& text, BSTR* out)
{
    // The strings of GetDocumentation are optional: a null out counts as success and allocates
    // nothing. Otherwise the caller owns the BSTR.
    if (!out)
        return S_OK;
    *out = BstrFromUtf8(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// ---- TypeLibrary ----

TypeLibrary::TypeLibrary(const LibraryDescription& description) : m_description(description) {}

UINT TypeLibrary::count() const
{
    return static_cast<UINT>(m_description.enums.size() + m_description.interfaces.size() +
                             m_description.classes.size());
}

// The numbering runs on across the lists: with 2 enumerations and 3 interfaces, the second
// interface is 2 + 1 = 3 and the first class is 2 + 3 + 0 = 5. Enumerations carry no GUID in the
// description, so indexOfEnum finds them by C++ type instead.
int TypeLibrary::indexOf(REFGUID guid) const
{
    const auto& d = m_description;
    for (size_t i = 0; i < d.interfaces.size(); ++i)
        if (d.interfaces[i].iid == guid)
            return static_cast<int>(d.enums.size() + i);
    for (size_t i = 0; i < d.classes.size(); ++i)
        if (d.classes[i].clsid == guid)
            return static_cast<int>(d.enums.size() + d.interfaces.size() + i);
    return -1;
}

int TypeLibrary::indexOfEnum(const std::type_info& type) const
{
    // Enumerations come first in the numbering, so the position in this list is already the type
    // index. An entry without a C++ type is passed over.
    for (size_t i = 0; i < m_description.enums.size(); ++i)
        if (m_description.enums[i].type && *m_description.enums[i].type == type)
            return static_cast<int>(i);
    return -1;
}

HRESULT TypeLibrary::GetTypeInfo(UINT index, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_INVALIDARG;
    *ppTInfo = nullptr;
    // The TypeInfo constructor indexes the description's lists without a check of its own and
    // relies on this one.
    if (index >= count())
        return TYPE_E_ELEMENTNOTFOUND;
    // The new object gets a ComPtr to this library, which keeps the library alive after the caller
    // has released it. Each call makes a new TypeInfo, so two requests for one index give
    // different pointers.
    auto info = TypeInfo::create(ComPtr<TypeLibrary>(this), index);
    if (!info)
        return E_OUTOFMEMORY;
    *ppTInfo = info.detach();
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoType(UINT index, TYPEKIND* pTKind)
{
    if (!pTKind)
        return E_INVALIDARG;
    if (index >= count())
        return TYPE_E_ELEMENTNOTFOUND;
    // With 2 enumerations and 3 interfaces, 0 and 1 are enumerations, 2 to 4 interfaces, and 5
    // onwards classes. The order must match indexOf and the TypeInfo constructor.
    const size_t enums = m_description.enums.size(), interfaces = m_description.interfaces.size();
    *pTKind = index < enums ? TKIND_ENUM : index < enums + interfaces ? TKIND_DISPATCH : TKIND_COCLASS;
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo)
{
    if (!ppTinfo)
        return E_INVALIDARG;
    *ppTinfo = nullptr;
    const int index = indexOf(guid);
    return index < 0 ? TYPE_E_ELEMENTNOTFOUND : GetTypeInfo(static_cast<UINT>(index), ppTinfo);
}

HRESULT TypeLibrary::GetLibAttr(TLIBATTR** ppTLibAttr)
{
    if (!ppTLibAttr)
        return E_INVALIDARG;
    // Freed by ReleaseTLibAttr with delete, so the two must change together. The braces zero the
    // fields that are not set below.
    auto* attr = new (std::nothrow) TLIBATTR{};
    if (!attr)
        return E_OUTOFMEMORY;
    attr->guid = m_description.libid;
    attr->lcid = m_description.lcid;
    attr->syskind = SYS_WIN32;  // as the library is declared; pointer-sized values are LONG_PTR
    attr->wMajorVerNum = m_description.majorVersion;
    attr->wMinorVerNum = m_description.minorVersion;
    *ppTLibAttr = attr;
    return S_OK;
}

void TypeLibrary::ReleaseTLibAttr(TLIBATTR* pTLibAttr) { delete pTLibAttr; }

HRESULT TypeLibrary::GetTypeComp(ITypeComp** ppTComp)
{
    // Cleared although the call fails, so that a caller does not go on with a stale pointer.
    if (ppTComp)
        *ppTComp = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeLibrary::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                      BSTR* pBstrHelpFile)
{
    // Index -1 means the library itself. Other negative values are refused below, before the cast
    // to UINT.
    if (index == -1) {
        if (pdwHelpContext)
            *pdwHelpContext = 0;
        if (pBstrHelpFile)
            *pBstrHelpFile = nullptr;
        HRESULT hr = giveString(m_description.name, pBstrName);
        return SUCCEEDED(hr) ? giveString(m_description.help, pBstrDocString) : hr;
    }
    ComPtr<ITypeInfo> info;
    if (index < 0)
        return TYPE_E_ELEMENTNOTFOUND;
    if (const HRESULT hr = GetTypeInfo(static_cast<UINT>(index), info.put()); FAILED(hr))
        return hr;
    // MEMBERID_NIL asks for the type itself, not for one of its members.
    return info->GetDocumentation(MEMBERID_NIL, pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
}

HRESULT TypeLibrary::IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName)
{
    if (!szNameBuf || !pfName)
        return E_INVALIDARG;
    *pfName = FALSE;
    // On entry this is the room in the output arrays, on return the number of matches. It must
    // stay 1, because info and id each hold a single result; one match is enough for a yes.
    USHORT found = 1;
    ComPtr<ITypeInfo> info;
    MEMBERID id = 0;
    if (SUCCEEDED(FindName(szNameBuf, 0, info.put(), &id, &found)) && found > 0)
        *pfName = TRUE;
    return S_OK;
}

// Goes through the types in index order and compares the type's name first, then an interface's
// members. Names of enumeration constants are not searched. pcFound gives the capacity of both
// arrays on entry and the number of filled entries on return; further matches are dropped without
// an error.
HRESULT TypeLibrary::FindName(LPOLESTR szNameBuf, ULONG, ITypeInfo** ppTInfo, MEMBERID* rgMemId, USHORT* pcFound)
{
    if (!szNameBuf || !ppTInfo || !rgMemId || !pcFound)
        return E_INVALIDARG;
    const USHORT wanted = *pcFound;
    USHORT found = 0;
    auto take = [&](UINT index, MEMBERID id) {
        if (found >= wanted)
            return;
        // found moves on only after a success, so a type whose information cannot be made leaves
        // no gap in the arrays.
        if (SUCCEEDED(GetTypeInfo(index, &ppTInfo[found])))
            rgMemId[found++] = id;
    };
    const auto& d = m_description;
    for (UINT i = 0; i < count(); ++i) {
        const std::string* typeName = i < d.enums.size() ? &d.enums[i].name
                                      : i < d.enums.size() + d.interfaces.size()
                                          ? &d.interfaces[i - d.enums.size()].name
                                          : &d.classes[i - d.enums.size() - d.interfaces.size()].name;
        if (sameNoCase(szNameBuf, *typeName)) {
            take(i, MEMBERID_NIL);
            // A type that matches by its own name is not searched for members as well, so it takes
            // one entry at most.
            continue;
        }
        if (i >= d.enums.size() && i < d.enums.size() + d.interfaces.size()) {
            for (const auto& member : d.interfaces[i - d.enums.size()].members) {
                if (sameNoCase(szNameBuf, member.name)) {
                    take(i, member.id);
                    // One match per interface: a property's get and put are separate entries with
                    // the same name and would otherwise list the interface twice.
                    break;
                }
            }
        }
    }
    *pcFound = found;
    return S_OK;
}

// ---- TypeInfo ----

TypeInfo::TypeInfo(ComPtr<TypeLibrary> library, UINT index) : m_library(std::move(library)), m_index(index)
{
    // The index must be below count(), since the last branch takes whatever remains as a class.
    // Exactly one of m_enum, m_interface and m_class is set, and other methods test these pointers
    // to tell the kind.
    const auto& d = m_library->description();
    if (index < d.enums.size()) {
        m_kind = Kind::enumeration;
        m_enum = &d.enums[index];
        buildConstants();
    } else if (index < d.enums.size() + d.interfaces.size()) {
        m_kind = Kind::interface;
        m_interface = &d.interfaces[index - d.enums.size()];
        buildFunctions();
    } else {
        m_kind = Kind::coclass;
        m_class = &d.classes[index - d.enums.size() - d.interfaces.size()];
    }
}

// Builds the type from the inside out. A TYPEDESC that another one points at goes into nested,
// which is a deque because emplace_back leaves its earlier elements in place; a vector could move
// them and leave lptdesc dangling. The caller must keep nested as long as the result is used.
TYPEDESC TypeInfo::typeOf(const DispatchParam& param, std::deque<TYPEDESC>& nested) const
{
    TYPEDESC leaf{};
    const VARTYPE base = param.vt & ~VT_BYREF;
    // An enumeration or interface is named only if this library lists it. Otherwise the parameter
    // falls through to its plain VARTYPE, such as VT_DISPATCH.
    if (param.isEnum && param.enumType && m_library->indexOfEnum(*param.enumType) >= 0) {
        leaf.vt = VT_USERDEFINED;
        leaf.hreftype = static_cast<HREFTYPE>(m_library->indexOfEnum(*param.enumType));
    } else if ((base == VT_DISPATCH || base == VT_UNKNOWN) && param.iid && m_library->indexOf(*param.iid) >= 0) {
        // An interface parameter is a pointer to the named type: VT_PTR to a VT_USERDEFINED whose
        // hreftype is the type's index.
        TYPEDESC& named = nested.emplace_back();
        named.vt = VT_USERDEFINED;
        named.hreftype = static_cast<HREFTYPE>(m_library->indexOf(*param.iid));
        leaf.vt = VT_PTR;
        leaf.lptdesc = &named;
    } else if (base & VT_ARRAY) {
        TYPEDESC& element = nested.emplace_back();
        element.vt = base & ~VT_ARRAY;
        leaf.vt = VT_SAFEARRAY;
        leaf.lptdesc = &element;
    } else {
        leaf.vt = base;
    }
    if (!(param.vt & VT_BYREF))
        return leaf;
    // By-reference adds one pointer level around a stored copy of the leaf. VT_BSTR | VT_BYREF
    // becomes VT_PTR to VT_BSTR; an out-parameter for a listed interface becomes VT_PTR to VT_PTR
    // to VT_USERDEFINED.
    TYPEDESC& pointee = nested.emplace_back(leaf);
    TYPEDESC pointer{};
    pointer.vt = VT_PTR;
    pointer.lptdesc = &pointee;
    return pointer;
}

void TypeInfo::buildFunctions()
{
    for (const MemberDescription& member : m_interface->members) {
        // Allocated one by one, so the address of desc that GetFuncDesc hands out stays the same
        // while m_functions grows.
        auto function = std::make_unique<Function>();
        const int retval = member.retvalIndex();
        FUNCDESC& desc = function->desc;
        desc.memid = member.id;
        desc.funckind = FUNC_DISPATCH;
        desc.invkind = invokeKindOf(member.kind);
        desc.callconv = CC_STDCALL;
        for (size_t i = 0; i < member.params.size(); ++i) {
            ELEMDESC element{};
            element.tdesc = typeOf(member.params[i], function->nested);
            // retvalIndex picks only a VT_BYREF parameter, so typeOf has returned a VT_PTR here
            // and lptdesc is set. A get with VT_I4 and VT_BSTR | VT_BYREF ends up with one
            // parameter and the result type VT_BSTR.
            if (static_cast<int>(i) == retval) {
                // The result: the pointed-to type of the out-parameter.
                desc.elemdescFunc.tdesc = *element.tdesc.lptdesc;
                desc.elemdescFunc.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
                continue;
            }
            const bool byRef = (member.params[i].vt & VT_BYREF) != 0;
            element.paramdesc.wParamFlags = byRef ? (PARAMFLAG_FIN | PARAMFLAG_FOUT) : PARAMFLAG_FIN;
            function->params.push_back(element);
        }
        if (retval < 0)
            desc.elemdescFunc.tdesc.vt = VT_VOID;
        desc.cParams = static_cast<SHORT>(function->params.size());
        // Taken after the loop because push_back may move the elements; nothing may be added to
        // params from here on.
        desc.lprgelemdescParam = function->params.empty() ? nullptr : function->params.data();
        m_functions.push_back(std::move(function));
    }
}

void TypeInfo::buildConstants()
{
    for (const auto& [name, value] : m_enum->constants) {
        auto constant = std::make_unique<Constant>();
        constant->value.vt = VT_I4;
        constant->value.lVal = value;
        // The id is the base plus the position, so the third constant gets 0x40000002. GetNames
        // and GetDocumentation subtract the same base to find the constant again, so all three
        // must agree.
        constant->desc.memid = static_cast<MEMBERID>(0x40000000 + m_constants.size());
        // Points into the same heap object, so moving the unique_ptr into m_constants does not
        // disturb it.
        constant->desc.lpvarValue = &constant->value;
        constant->desc.elemdescVar.tdesc.vt = VT_I4;
        constant->desc.varkind = VAR_CONST;
        m_constants.push_back(std::move(constant));
    }
}

const MemberDescription* TypeInfo::memberById(MEMBERID id) const
{
    if (!m_interface)
        return nullptr;
    // Where entries share an id, as a property's get and put do, the first in table order stands
    // for them all.
    for (const MemberDescription& member : m_interface->members)
        if (member.id == id)
            return &member;
    return nullptr;
}

HRESULT TypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr)
{
    if (!ppTypeAttr)
        return E_INVALIDARG;
    // Belongs to the caller until ReleaseTypeAttr deletes it. Fields that a kind does not set stay
    // zero, such as the GUID of an enumeration.
    auto* attr = new (std::nothrow) TYPEATTR{};
    if (!attr)
        return E_OUTOFMEMORY;
    const auto& library = m_library->description();
    attr->lcid = library.lcid;
    attr->memidConstructor = MEMBERID_NIL;
    attr->memidDestructor = MEMBERID_NIL;
    attr->cbAlignment = alignof(void*);
    switch (m_kind) {
    case Kind::enumeration:
        attr->typekind = TKIND_ENUM;
        attr->cVars = static_cast<WORD>(m_constants.size());
        attr->cbSizeInstance = 4;
        break;
    case Kind::interface:
        attr->guid = m_interface->iid;
        attr->typekind = TKIND_DISPATCH;
        attr->cFuncs = static_cast<WORD>(m_functions.size());
        // The one base is IDispatch, which GetRefTypeOfImplType answers for index 0.
        attr->cImplTypes = 1;
        // Three IUnknown methods and four of IDispatch make 7 slots, 56 bytes with 8-byte
        // pointers. The interface's own members are not counted.
        attr->cbSizeVft = static_cast<WORD>(7 * sizeof(void*));  // IUnknown and IDispatch
        attr->cbSizeInstance = sizeof(void*);
        attr->wTypeFlags = m_interface->flags;
        break;
    case Kind::coclass:
        attr->guid = m_class->clsid;
        attr->typekind = TKIND_COCLASS;
        // The default interface, then the event interface if there is one. GetRefTypeOfImplType
        // and GetImplTypeFlags use the same order.
        attr->cImplTypes = m_class->sourceInterface ? 2 : 1;
        attr->cbSizeInstance = sizeof(void*);
        attr->wTypeFlags = m_class->flags;
        attr->wMajorVerNum = library.majorVersion;
        attr->wMinorVerNum = library.minorVersion;
        break;
    }
    *ppTypeAttr = attr;
    return S_OK;
}

void TypeInfo::ReleaseTypeAttr(TYPEATTR* pTypeAttr) { delete pTypeAttr; }

HRESULT TypeInfo::GetTypeComp(ITypeComp** ppTComp)
{
    if (ppTComp)
        *ppTComp = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeInfo::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc)
{
    if (!ppFuncDesc)
        return E_INVALIDARG;
    *ppFuncDesc = nullptr;
    // The list is empty for enumerations and classes, so every index fails there. The record
    // handed out stays owned by this object and must not be used after it is released.
    if (index >= m_functions.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *ppFuncDesc = &m_functions[index]->desc;
    return S_OK;
}

HRESULT TypeInfo::GetVarDesc(UINT index, VARDESC** ppVarDesc)
{
    if (!ppVarDesc)
        return E_INVALIDARG;
    *ppVarDesc = nullptr;
    if (index >= m_constants.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *ppVarDesc = &m_constants[index]->desc;
    return S_OK;
}

HRESULT TypeInfo::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames)
{
    if (!rgBstrNames || !pcNames)
        return E_INVALIDARG;
    *pcNames = 0;
    std::vector<std::string> names;
    if (const MemberDescription* member = memberById(memid)) {
        names.push_back(member->name);
        // The member's own name must come first; its parameter names follow in the order of the
        // description.
        names.insert(names.end(), member->paramNames.begin(), member->paramNames.end());
    } else if (m_enum && memid >= 0x40000000 && static_cast<size_t>(memid - 0x40000000) < m_enum->constants.size()) {
        names.push_back(m_enum->constants[static_cast<size_t>(memid - 0x40000000)].first);
    } else {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // A short array is not an error: with three names and cMaxNames 2, the first two are returned
    // and pcNames is 2.
    const UINT count = std::min<UINT>(cMaxNames, static_cast<UINT>(names.size()));
    for (UINT i = 0; i < count; ++i) {
        if (const HRESULT hr = giveString(names[i], &rgBstrNames[i]); FAILED(hr)) {
            // All or nothing: the strings made so far are freed, and pcNames is still 0.
            for (UINT k = 0; k < i; ++k)
                SysFreeString(rgBstrNames[k]);
            return hr;
        }
    }
    *pcNames = count;
    return S_OK;
}

HRESULT TypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType)
{
    if (!pRefType)
        return E_INVALIDARG;
    if (m_kind == Kind::interface && index == 0) {
        *pRefType = kDispatchBase;
        return S_OK;
    }
    if (m_kind == Kind::coclass) {
        // Index 1 of a class without events gives a null iid, and an interface the library does
        // not list gives -1. Both end in TYPE_E_ELEMENTNOTFOUND.
        const IID* iid = index == 0 ? &m_class->defaultInterface : index == 1 ? m_class->sourceInterface : nullptr;
        const int target = iid ? m_library->indexOf(*iid) : -1;
        if (target >= 0) {
            *pRefType = static_cast<HREFTYPE>(target);
            return S_OK;
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetImplTypeFlags(UINT index, INT* pImplTypeFlags)
{
    if (!pImplTypeFlags)
        return E_INVALIDARG;
    *pImplTypeFlags = 0;
    if (m_kind == Kind::interface && index == 0)
        return S_OK;
    if (m_kind == Kind::coclass && (index == 0 || (index == 1 && m_class->sourceInterface))) {
        *pImplTypeFlags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
        return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId)
{
    if (!rgszNames || !pMemId || cNames == 0)
        return E_INVALIDARG;
    // Set beforehand, so that a name which is not found keeps MEMBERID_NIL while the others are
    // still resolved.
    for (UINT i = 0; i < cNames; ++i)
        pMemId[i] = MEMBERID_NIL;
    const MemberDescription* member = nullptr;
    if (m_interface)
        for (const MemberDescription& candidate : m_interface->members)
            if (sameNoCase(rgszNames[0], candidate.name)) {
                member = &candidate;
                break;
            }
    if (!member)
        return DISP_E_UNKNOWNNAME;
    pMemId[0] = member->id;
    HRESULT hr = S_OK;
    // The names after the first are parameters, and their id is the position in paramNames: for
    // "row, col", col gets 1. An unknown name sets the error but does not stop the loop.
    for (UINT i = 1; i < cNames; ++i) {
        const auto& names = member->paramNames;
        auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return sameNoCase(rgszNames[i], n); });
        if (it == names.end())
            hr = DISP_E_UNKNOWNNAME;
        else
            pMemId[i] = static_cast<MEMBERID>(it - names.begin());
    }
    return hr;
}

HRESULT TypeInfo::Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    if (!pvInstance)
        return E_INVALIDARG;
    // Ids the interface does not describe are refused before the object is called. Enumerations
    // and classes have no members, so they always end here.
    if (!memberById(memid))
        return DISP_E_MEMBERNOTFOUND;
    // pvInstance is an interface pointer of this (dispatch) interface.
    auto* object = static_cast<IDispatch*>(pvInstance);
    return object->Invoke(memid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, pDispParams, pVarResult, pExcepInfo,
                          puArgErr);
}

HRESULT TypeInfo::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                   BSTR* pBstrHelpFile)
{
    // The help context and help file are cleared first, so they are set even when the id is not
    // found.
    if (pdwHelpContext)
        *pdwHelpContext = 0;
    if (pBstrHelpFile)
        *pBstrHelpFile = nullptr;
    std::string name, help;
    if (memid == MEMBERID_NIL) {
        name = m_enum ? m_enum->name : m_interface ? m_interface->name : m_class->name;
        help = m_interface ? m_interface->help : m_class ? m_class->help : std::string();
    } else if (const MemberDescription* member = memberById(memid)) {
        name = member->name;
        help = member->help;
    } else if (m_enum && memid >= 0x40000000 && static_cast<size_t>(memid - 0x40000000) < m_enum->constants.size()) {
        name = m_enum->constants[static_cast<size_t>(memid - 0x40000000)].first;
    } else {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT hr = giveString(name, pBstrName);
    // Enumerations and their constants carry no help text; the caller then gets a null string and
    // success.
    if (SUCCEEDED(hr) && pBstrDocString)
        hr = help.empty() ? (*pBstrDocString = nullptr, S_OK) : giveString(help, pBstrDocString);
    return hr;
}

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_INVALIDARG;
    *ppTInfo = nullptr;
    // This also turns away kDispatchBase: as 0xFFFFFFFF it lies above every index, so the
    // IDispatch base can be named but not opened.
    if (hRefType >= m_library->count())
        return TYPE_E_ELEMENTNOTFOUND;
    return m_library->GetTypeInfo(hRefType, ppTInfo);
}

HRESULT TypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, void** ppv)
{
    if (ppv)
        *ppv = nullptr;
    // Only members of a module type have a static address, and this library has no such type.
    return TYPE_E_BADMODULEKIND;
}

HRESULT TypeInfo::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj)
{
    if (!ppvObj)
        return E_INVALIDARG;
    *ppvObj = nullptr;
    // Only a class has a CLSID to create an object from. The request is then limited to in-process
    // servers.
    if (m_kind != Kind::coclass)
        return TYPE_E_BADMODULEKIND;
    return CoCreateInstance(m_class->clsid, pUnkOuter, CLSCTX_INPROC_SERVER, riid, ppvObj);
}

HRESULT TypeInfo::GetMops(MEMBERID, BSTR* pBstrMops)
{
    if (pBstrMops)
        *pBstrMops = nullptr;
    return S_OK;
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex)
{
    if (ppTLib) {
        *ppTLib = m_library.get();
        // The caller gets a reference of its own, to be released apart from the one m_library
        // holds.
        m_library->AddRef();
    }
    if (pIndex)
        *pIndex = m_index;
    return S_OK;
}

// ---- the library of this module ----

HRESULT typeInfoOfInterface(REFIID iid, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    const LibraryDescription* description = libraryDescription();
    if (!description)
        return TYPE_E_ELEMENTNOTFOUND;
    // Each call makes a library object of its own. The local reference ends on return, and the
    // TypeInfo's ComPtr then keeps the library alive; the description behind it lasts as long as
    // the process.
    auto library = TypeLibrary::create(*description);
    if (!library)
        return E_OUTOFMEMORY;
    return library->GetTypeInfoOfGuid(iid, typeInfo);
}

}  // namespace nuv::com
