// nuvtimeline typelib: prints the module's type library as IDL, read
// through ITypeLib and ITypeInfo only, as any host would read it.
#include "CommandTable.h"

#include <nuv/NuvAudioTimeLines.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace nuv::tools {
namespace {

// The text form is 38 characters with its braces, plus the null, so 40 are enough.
std::string guidText(REFGUID guid)
{
    OLECHAR wide[40];
    StringFromGUID2(guid, wide, 40);
    std::string text = Utf8FromUtf16(wide);
    return text.substr(1, text.size() - 2);  // IDL writes uuid() without braces
}

// With the default id the name is that of the type itself; with a member's id it is that member's.
// The null arguments are the parts of the documentation not asked for.
std::string nameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL)
{
    // Stays null if the call fails. On success the caller owns the string, which is why it is
    // adopted.
    BSTR name = nullptr;
    info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
    return Bstr::adopt(name).utf8();
}

std::string helpOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL)
{
    BSTR help = nullptr;
    info->GetDocumentation(id, nullptr, &help, nullptr, nullptr);
    return Bstr::adopt(help).utf8();
}

// Builds the IDL spelling of a type, calling itself for pointers and arrays: a VT_PTR to VT_I4
// becomes "long*", a VT_SAFEARRAY of VT_BSTR becomes "SAFEARRAY(BSTR)".
std::string typeName(ITypeInfo* info, const TYPEDESC& type)
{
    switch (type.vt) {
    case VT_I1:
        return "char";
    case VT_UI1:
        return "unsigned char";
    case VT_I2:
        return "short";
    case VT_UI2:
        return "unsigned short";
    case VT_I4:
        return "long";
    case VT_UI4:
        return "OLE_COLOR";  // the surface's only unsigned 32-bit values are colours
    case VT_I8:
        return "LONGLONG";
    case VT_R4:
        return "float";
    case VT_R8:
        return "double";
    case VT_CY:
        return "CURRENCY";
    case VT_BOOL:
        return "VARIANT_BOOL";
    case VT_BSTR:
        return "BSTR";
    case VT_VARIANT:
        return "VARIANT";
    case VT_DISPATCH:
        return "IDispatch*";
    case VT_UNKNOWN:
        return "IUnknown*";
    case VT_VOID:
        return "void";
    case VT_HRESULT:
        return "HRESULT";
    case VT_PTR:
        return typeName(info, *type.lptdesc) + "*";
    case VT_SAFEARRAY:
        return "SAFEARRAY(" + typeName(info, *type.lptdesc) + ")";
    // A reference handle has meaning just for the type info it came from, so info must be the one
    // that holds the described member. That is why it is passed down through the recursion.
    case VT_USERDEFINED: {
        ComPtr<ITypeInfo> referenced;
        if (FAILED(info->GetRefTypeInfo(type.hreftype, referenced.put())))
            return "?";
        // Stays TKIND_ENUM if the attributes cannot be read, so the name is then written with the
        // enum keyword.
        TYPEKIND kind = TKIND_ENUM;
        if (TYPEATTR* attr = nullptr; SUCCEEDED(referenced->GetTypeAttr(&attr))) {
            kind = attr->typekind;
            referenced->ReleaseTypeAttr(attr);
        }
        return (kind == TKIND_ENUM ? "enum " : "") + nameOf(referenced.get());
    }
    // Keeps an unlisted type visible as its number: VT_DATE, which is 7, prints as "VARTYPE(7)".
    default:
        return "VARTYPE(" + std::to_string(type.vt) + ")";
    }
}

// Each entry starts with its own comma and line break, because the callers put the result straight
// after uuid(...). With no flags set the text is empty and the list still reads correctly.
std::string attributes(const TYPEATTR& attr)
{
    std::string text;
    if (attr.wTypeFlags & TYPEFLAG_FDUAL)
        text += ",\n    dual";
    if (attr.wTypeFlags & TYPEFLAG_FHIDDEN)
        text += ",\n    hidden";
    if (attr.wTypeFlags & TYPEFLAG_FOLEAUTOMATION)
        text += ",\n    oleautomation";
    if (attr.wTypeFlags & TYPEFLAG_FCONTROL)
        text += ",\n    control";
    return text;
}

// Ids from 0 to 65535 are printed in decimal and the rest in hexadecimal, so the negative standard
// ids show as their 32-bit pattern: -552 becomes id(0xFFFFFDD8).
std::string idText(MEMBERID id)
{
    char text[24];
    if (id >= 0 && id < 0x10000)
        std::snprintf(text, sizeof text, "id(%d)", id);
    else
        std::snprintf(text, sizeof text, "id(0x%08X)", static_cast<unsigned>(id));
    return text;
}

void printEnum(std::FILE* out, ITypeInfo* info, const TYPEATTR& attr)
{
    const std::string name = nameOf(info);
    std::fprintf(out, "    typedef enum %s {\n", name.c_str());
    for (UINT i = 0; i < attr.cVars; ++i) {
        VARDESC* var = nullptr;
        if (FAILED(info->GetVarDesc(i, &var)))
            continue;
        // The constant is read as a 32-bit integer through lVal. The comma is left out after the
        // last index.
        std::fprintf(out, "        %s = %d%s\n", nameOf(info, var->memid).c_str(), var->lpvarValue->lVal,
                     i + 1 < attr.cVars ? "," : "");
        info->ReleaseVarDesc(var);
    }
    std::fprintf(out, "    } %s;\n\n", name.c_str());
}

// With dual set, the function is written in its vtable form: it returns HRESULT and its result
// becomes a trailing [out, retval] parameter. Otherwise it is written as described, with its own
// return type.
void printFunction(std::FILE* out, ITypeInfo* info, const FUNCDESC& func, bool dual)
{
    // Slot 0 is the function's name, slots 1 to cParams are the parameters, and one more is room
    // for a name of the return value.
    std::vector<BSTR> names(static_cast<size_t>(func.cParams) + 2, nullptr);
    UINT count = 0;
    info->GetNames(func.memid, names.data(), static_cast<UINT>(names.size()), &count);
    // Any slot GetNames did not fill gets a made-up name. For a function with one parameter and a
    // count of 2, the return value is slot 2 and prints as "arg2".
    auto nameAt = [&](UINT i) { return i < count ? Utf8FromBstr(names[i]) : "arg" + std::to_string(i); };

    std::string attrs = idText(func.memid);
    if (func.invkind == INVOKE_PROPERTYGET)
        attrs = "propget, " + attrs;
    else if (func.invkind == INVOKE_PROPERTYPUT)
        attrs = "propput, " + attrs;
    else if (func.invkind == INVOKE_PROPERTYPUTREF)
        attrs = "propputref, " + attrs;
    attrs += ", helpstring(\"" + helpOf(info, func.memid) + "\")";

    std::string params;
    // GetNames names a property after its get, so a put's value has no name of its own there.
    const bool put = func.invkind == INVOKE_PROPERTYPUT || func.invkind == INVOKE_PROPERTYPUTREF;
    for (SHORT i = 0; i < func.cParams; ++i) {
        const ELEMDESC& element = func.lprgelemdescParam[i];
        // Inside this loop out is the parameter's direction flag and hides the output stream of
        // the same name.
        const bool out = element.paramdesc.wParamFlags & PARAMFLAG_FOUT;
        // The value being assigned is the last parameter of a put; an indexed property has its
        // index parameters before it, and those keep their names.
        const bool value = put && i + 1 == func.cParams;
        params += std::string(i ? ", " : "") + (out ? "[in, out] " : "[in] ") + typeName(info, element.tdesc) + " " +
                  (value ? std::string("newVal") : nameAt(static_cast<UINT>(i) + 1));
    }
    // The type library describes a dual interface's function by its logical result, so a property
    // of type long arrives here as VT_I4 and is written as "[out, retval] long*". A void function
    // gets no such parameter.
    const bool returns = func.elemdescFunc.tdesc.vt != VT_VOID;
    if (dual && returns)
        params += std::string(func.cParams ? ", " : "") + "[out, retval] " + typeName(info, func.elemdescFunc.tdesc) +
                  "* " + nameAt(static_cast<UINT>(func.cParams) + 1);
    const std::string result = dual ? "HRESULT" : typeName(info, func.elemdescFunc.tdesc);
    std::fprintf(out, "        [%s] %s %s(%s);\n", attrs.c_str(), result.c_str(), nameAt(0).c_str(), params.c_str());
    // GetNames leaves the strings to the caller. Just the first count slots were filled, and count
    // stays 0 if the call stored nothing.
    for (UINT i = 0; i < count; ++i)
        SysFreeString(names[i]);
}

// A dual interface is written as an interface derived from IDispatch, any other as a
// dispinterface. The latter has its functions, property accessors included, under "methods:", and
// its "properties:" section is left empty.
void printInterface(std::FILE* out, ITypeInfo* info, const TYPEATTR& attr)
{
    const bool dual = (attr.wTypeFlags & TYPEFLAG_FDUAL) != 0;
    std::fprintf(out, "    [\n    %suuid(%s)%s,\n    helpstring(\"%s\")\n    ]\n", dual ? "object,\n    " : "",
                 guidText(attr.guid).c_str(), attributes(attr).c_str(), helpOf(info).c_str());
    if (dual)
        std::fprintf(out, "    interface %s : IDispatch\n    {\n", nameOf(info).c_str());
    else
        std::fprintf(out, "    dispinterface %s\n    {\n        properties:\n        methods:\n", nameOf(info).c_str());
    for (UINT i = 0; i < attr.cFuncs; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func)))
            continue;
        printFunction(out, info, *func, dual);
        // A FUNCDESC must go back to the type info that gave it out, and not before
        // printFunction() has finished reading it.
        info->ReleaseFuncDesc(func);
    }
    std::fprintf(out, "    };\n\n");
}

void printClass(std::FILE* out, ITypeInfo* info, const TYPEATTR& attr)
{
    std::fprintf(out, "    [\n    uuid(%s)%s,\n    helpstring(\"%s\")\n    ]\n    coclass %s\n    {\n",
                 guidText(attr.guid).c_str(), attributes(attr).c_str(), helpOf(info).c_str(), nameOf(info).c_str());
    // Each implemented type takes two steps: the index gives a reference handle, and the handle
    // gives the type info that knows the name. An entry for which any of these calls fails is left
    // out.
    for (UINT i = 0; i < attr.cImplTypes; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        ComPtr<ITypeInfo> implemented;
        if (FAILED(info->GetRefTypeOfImplType(i, &ref)) || FAILED(info->GetImplTypeFlags(i, &flags)) ||
            FAILED(info->GetRefTypeInfo(ref, implemented.put())))
            continue;
        // A source interface is one the class calls and its client implements, that is, its
        // events; it is written as a dispinterface.
        const bool source = flags & IMPLTYPEFLAG_FSOURCE;
        std::fprintf(out, "        [default%s] %s %s;\n", source ? ", source" : "",
                     source ? "dispinterface" : "interface", nameOf(implemented.get()).c_str());
    }
    std::fprintf(out, "    };\n\n");
}

int runTypeLib(std::FILE* out, std::FILE* err)
{
    // The library lives in the module that holds LoadTypeLib.
    Dl_info module{};
    // dladdr finds the shared object that contains the given address, and dli_fname is its path.
    // It returns 0 on failure, unlike most calls of its kind.
    if (::dladdr(reinterpret_cast<void*>(&LoadTypeLib), &module) == 0 || !module.dli_fname) {
        std::fprintf(err, "nuvtimeline: cannot find the component module\n");
        return 1;
    }
    ComPtr<ITypeLib> library;
    const Bstr path(module.dli_fname);
    if (const HRESULT hr = LoadTypeLib(path.get(), library.put()); FAILED(hr)) {
        std::fprintf(err, "nuvtimeline: LoadTypeLib failed (0x%08X)\n", static_cast<unsigned>(hr));
        return 1;
    }
    TLIBATTR* libAttr = nullptr;
    library->GetLibAttr(&libAttr);
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the documentation of the library itself and not of one of its types.
    library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    std::fprintf(out, "[\n    uuid(%s),\n    version(%u.%u),\n    lcid(%u),\n    helpstring(\"%s\")\n]\nlibrary %s\n{\n",
                 guidText(libAttr->guid).c_str(), libAttr->wMajorVerNum, libAttr->wMinorVerNum,
                 static_cast<unsigned>(libAttr->lcid), Bstr::adopt(help).utf8().c_str(), Bstr::adopt(name).utf8().c_str());
    // The attributes belong to the library and are read by the print above, so they are released
    // after it.
    library->ReleaseTLibAttr(libAttr);
    std::fprintf(out, "    importlib(\"stdole2.tlb\");\n\n");

    // Types are printed in the order the library stores them.
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        TYPEATTR* attr = nullptr;
        // If the type info cannot be had, the second call is not reached, so info is not used
        // while null. Such an entry is skipped and the listing goes on.
        if (FAILED(library->GetTypeInfo(i, info.put())) || FAILED(info->GetTypeAttr(&attr)))
            continue;
        switch (attr->typekind) {
        case TKIND_ENUM:
            printEnum(out, info.get(), *attr);
            break;
        case TKIND_DISPATCH:
        case TKIND_INTERFACE:
            printInterface(out, info.get(), *attr);
            break;
        case TKIND_COCLASS:
            printClass(out, info.get(), *attr);
            break;
        // Other kinds, such as records and aliases, print nothing but still reach the release
        // below.
        default:
            break;
        }
        // The printers get a reference into this structure, so it must outlive the switch.
        info->ReleaseTypeAttr(attr);
    }
    std::fprintf(out, "};\n");
    return 0;
}

}  // namespace

// Arguments after the command's name are ignored.
NUV_TOOL_COMMAND(typelib, "", "print the type library as IDL",
                 [](int, char**) { return runTypeLib(stdout, stderr); });

}  // namespace nuv::tools
