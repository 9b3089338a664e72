// The type library: what every object's type information says, checked
// against the member tables and the public header, a script-style client
// that drives the control by name through type information alone, and the
// IDL text of `nuvtimeline typelib`.
#include "automation/MarkersFace.h"
#include "automation/ScaleFace.h"
#include "automation/ScrollBarOptionsFace.h"
#include "automation/ItemColorsFace.h"
#include "RegistryFixture.h"
#include "support/CoCreate.h"

#include "automation/TimeLines.h"
#include "model/ItemColors.h"
#include "automation/LineFace.h"
#include "model/Markers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "automation/SelectionFace.h"
#include "platform/com/TypeDescription.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace nuv::test {
namespace {

// Checks the type library from three sides. Type information fetched from live objects is compared
// with the dispatch tables and with parameter names parsed from the public header; the library
// loaded from the module is checked for its enumerations, events and classes; and the tool's IDL
// output is searched for the declarations the same tables call for. ScriptObject adds a late-bound
// client that resolves names and makes its calls through ITypeInfo only. The dispatch tables are
// the common reference, so a member changed there must also change in the header.
template <class Iface>
ComPtr<Iface> as(IUnknown* object)
{
    ComPtr<Iface> result;
    EXPECT_EQ(object->QueryInterface(Iface::iid(), result.putVoid()), S_OK);
    return result;
}

// With the default MEMBERID_NIL the documentation is that of the type itself, otherwise that of
// one member. The caller owns the returned string, and adopt takes it over.
std::string docName(ITypeInfo* info, MEMBERID id = MEMBERID_NIL)
{
    BSTR name = nullptr;
    info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
    return Bstr::adopt(name).utf8();
}

// Works like docName but requests the second string, the help text. Passing null for the other
// outputs means no further strings have to be freed.
std::string docHelp(ITypeInfo* info, MEMBERID id = MEMBERID_NIL)
{
    BSTR help = nullptr;
    info->GetDocumentation(id, nullptr, &help, nullptr, nullptr);
    return Bstr::adopt(help).utf8();
}

// Element 0 is the member's own name and the parameter names follow in order. At most 16 names
// fit, which means a member with up to 15 parameters. Each string received is adopted in turn.
std::vector<std::string> names(ITypeInfo* info, MEMBERID id)
{
    BSTR raw[16] = {};
    UINT count = 0;
    EXPECT_EQ(info->GetNames(id, raw, 16, &count), S_OK);
    std::vector<std::string> result;
    for (UINT i = 0; i < count; ++i)
        result.push_back(Bstr::adopt(raw[i]).utf8());
    return result;
}

// The parameter names of every member in the public header, by interface and C++ member name.
const std::map<std::string, std::map<std::string, std::vector<std::string>>>& headerNames()
{
    // The header is parsed once, on first use, and the map is kept for the rest of the run. A
    // header that cannot be opened gives an empty map, and the lookup with at() then throws.
    static const auto names = [] {
        std::ifstream in(std::string(NUV_SOURCE_DIR) + "/include/nuv/TimeLinesInterfaces.h");
        std::map<std::string, std::map<std::string, std::vector<std::string>>> result;
        std::string line, iface;
        while (std::getline(in, line)) {
            // The parser works line by line and relies on the header's layout: the struct line
            // must contain the base and the opening brace. The name starts at offset 7, after
            // "struct ", so "struct IAScale : IDispatch {" gives IAScale.
            if (line.rfind("struct IA", 0) == 0 && line.find(" : IDispatch {") != std::string::npos) {
                iface = line.substr(7, line.find(' ', 7) - 7);
                continue;
            }
            const size_t start = line.find("virtual HRESULT ");
            // Members are credited to the interface seen last, and virtual functions before the
            // first such interface are skipped.
            if (iface.empty() || start == std::string::npos)
                continue;
            // Both parentheses are looked up on the same line, so a declaration must not be
            // wrapped.
            const size_t open = line.find('(', start), close = line.find(')', open);
            // The text "virtual HRESULT " is 16 characters long, so the member name runs from
            // there to the parenthesis. A line with "virtual HRESULT get_Item(long Index,
            // IATimeLine** pVal)" is stored as get_Item with Index and pVal.
            const std::string member = line.substr(start + 16, open - start - 16);
            std::vector<std::string> params;
            std::stringstream list(line.substr(open + 1, close - open - 1));
            // The name is whatever follows the last space or asterisk of each piece, so
            // "IATimeLine** pVal" gives pVal. Blank pieces are dropped, which leaves a member
            // without parameters an empty list.
            for (std::string param; std::getline(list, param, ',');)
                if (param.find_first_not_of(' ') != std::string::npos)
                    params.push_back(param.substr(param.find_last_of(" *") + 1));
            result[iface][member] = params;
        }
        return result;
    }();
    return names;
}

// Maps an invoke kind to the prefix of the C++ member, so a property get of Caption is looked up
// as get_Caption. Methods have no prefix.
std::string cppName(WORD kind, const char* name)
{
    const char* prefix = kind == DISPATCH_PROPERTYGET   ? "get_"
                         : kind == DISPATCH_PROPERTYPUT ? "put_"
                         : kind == DISPATCH_PROPERTYPUTREF ? "putref_"
                                                          : "";
    return prefix + std::string(name);
}

// What the type information of one interface must say about its table.
template <class Iface>
void expectMatchesTable(const char* interfaceName, std::span<const com::DispatchMember<Iface>> table,
                        ComPtr<IDispatch> object, bool hidden)
{
    SCOPED_TRACE(interfaceName);
    UINT count = 0;
    ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
    ASSERT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()), S_OK);
    ComPtr<ITypeInfo> none;
    // Each object offers exactly one type description, at index 0, so index 1 is out of range.
    EXPECT_EQ(object->GetTypeInfo(1, LOCALE_USER_DEFAULT, none.put()), DISP_E_BADINDEX);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, Iface::iid());
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    // The flags are compared as a whole, so an additional flag fails the test just as a missing
    // one does.
    const WORD flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE | (hidden ? TYPEFLAG_FHIDDEN : 0);
    EXPECT_EQ(attr->wTypeFlags, flags);
    // This has to stop the test on a mismatch, because the loop below uses one index for both the
    // table and the type information.
    ASSERT_EQ(attr->cFuncs, table.size());
    info->ReleaseTypeAttr(attr);
    EXPECT_EQ(docName(info.get()), interfaceName);
    EXPECT_EQ(docHelp(info.get()), std::string(interfaceName) + " Interface");

    const auto& header = headerNames().at(interfaceName);
    ASSERT_FALSE(header.empty());
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& entry = table[i];
        SCOPED_TRACE(entry.name);
        FUNCDESC* func = nullptr;
        // The functions must come in table order, and a property's get and put are separate
        // entries with their own descriptions.
        ASSERT_EQ(info->GetFuncDesc(static_cast<UINT>(i), &func), S_OK);
        EXPECT_EQ(func->memid, entry.id);
        EXPECT_EQ(static_cast<WORD>(func->invkind), entry.kind);
        // Save and Load have help texts of their own. The others are built from kind and name,
        // such as "method Add" or "property Caption".
        const bool special = std::string(entry.name) == "Save" || std::string(entry.name) == "Load";
        const std::string help = special ? (entry.name[0] == 'S' ? "Save to XML file." : "Load from XML file.")
                                         : (entry.kind == DISPATCH_METHOD ? "method " : "property ") +
                                               std::string(entry.name);
        EXPECT_EQ(docHelp(info.get(), entry.id), help);

        // The table's parameter names are the header's.
        const std::vector<std::string> tableNames =
            com::parameterNames(entry.paramNames, entry.kind, entry.params.size());
        const auto declared = header.find(cppName(entry.kind, entry.name));
        // Ends the test if the header lacks the member, since the next line dereferences the
        // iterator.
        ASSERT_NE(declared, header.end());
        EXPECT_EQ(tableNames, declared->second);

        // A result only where the table has a trailing out-parameter that is one.
        const bool returns = entry.hasRetval && entry.kind != DISPATCH_PROPERTYPUT &&
                             entry.kind != DISPATCH_PROPERTYPUTREF && !entry.params.empty() &&
                             (entry.params.back().vt & VT_BYREF);
        // In the type information a trailing result moves from the parameter list to the return
        // type. For the Item getter the table has Index and pVal, so the description has one
        // parameter and a return type other than void.
        EXPECT_EQ(func->elemdescFunc.tdesc.vt != VT_VOID, returns);
        EXPECT_EQ(static_cast<size_t>(func->cParams), entry.params.size() - (returns ? 1 : 0));
        // GetNames is given an id without an invoke kind, so it cannot tell a put from a get with
        // the same id, and puts are left out. The name of the result parameter is still expected
        // in the list, although cParams does not count it.
        if (entry.kind != DISPATCH_PROPERTYPUT && entry.kind != DISPATCH_PROPERTYPUTREF) {
            std::vector<std::string> expected = {entry.name};
            expected.insert(expected.end(), tableNames.begin(), tableNames.end());
            EXPECT_EQ(names(info.get(), entry.id), expected);
        }
        info->ReleaseFuncDesc(func);
    }
}

TEST(TypeLibrary, EveryObjectDescribesItsInterfaceAsItsTableDoes)
{
    // The control is kept alive here because lines are not created by class like the other
    // objects: one is obtained from the control's Add.
    auto control = coCreate<IATimeLines>(CLSID_CATimeLines);
    expectMatchesTable<IATimeLines>("IATimeLines", automation::TimeLines::dispatchTable(), as<IDispatch>(control.get()), false);
    ComPtr<IATimeLine> line;
    ASSERT_EQ(control->Add(line.put()), S_OK);
    // The last argument says whether the interface carries the hidden flag. It is true for
    // IATimeLine, IAScale and IAItemColors, the same three whose IDL attributes are checked for
    // "hidden" at the end of the file.
    expectMatchesTable<IATimeLine>("IATimeLine", automation::LineFace::dispatchTable(), as<IDispatch>(line.get()), true);
    expectMatchesTable<IASelection>("IASelection", automation::SelectionFace::dispatchTable(),
                                    as<IDispatch>(coCreate<IASelection>(CLSID_CASelection).get()), false);
    expectMatchesTable<IAMarkers>("IAMarkers", automation::MarkersFace::dispatchTable(),
                                  as<IDispatch>(coCreate<IAMarkers>(CLSID_CAMarkers).get()), false);
    expectMatchesTable<IAScale>("IAScale", automation::ScaleFace::dispatchTable(),
                                as<IDispatch>(coCreate<IAScale>(CLSID_CAScale).get()), true);
    expectMatchesTable<IAScrollBarOptions>("IAScrollBarOptions", automation::ScrollBarOptionsFace::dispatchTable(),
                                           as<IDispatch>(coCreate<IAScrollBarOptions>(CLSID_CAScrollBarOptions).get()),
                                           false);
    expectMatchesTable<IAItemColors>("IAItemColors", automation::ItemColorsFace::dispatchTable(),
                                     as<IDispatch>(coCreate<IAItemColors>(CLSID_CAItemColors).get()), true);
}

// Looks up the binary that contains LoadTypeLib and loads the library from that same path, so no
// registration is needed.
ComPtr<ITypeLib> moduleLibrary()
{
    Dl_info info{};
    EXPECT_NE(::dladdr(reinterpret_cast<void*>(&LoadTypeLib), &info), 0);
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadTypeLib(Bstr(info.dli_fname).get(), library.put()), S_OK);
    return library;
}

// Compares the name of each type in turn and returns the first match. If there is none, it records
// a test failure and returns an empty pointer.
ComPtr<ITypeInfo> typeNamed(ITypeLib* library, const std::string& name)
{
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        library->GetTypeInfo(i, info.put());
        if (docName(info.get()) == name)
            return info;
    }
    ADD_FAILURE() << "no type " << name;
    return {};
}

TEST(TypeLibrary, LibraryHoldsEnumerationsEventsAndClasses)
{
    ComPtr<ITypeLib> library = moduleLibrary();
    ASSERT_TRUE(library);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_NuvAudioTimeLines);
    EXPECT_EQ(attr->lcid, 1033u);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    library->ReleaseTLibAttr(attr);
    BSTR name = nullptr, help = nullptr;
    // Index -1 stands for the library itself and not for one of its types.
    library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    EXPECT_EQ(Bstr::adopt(name).utf8(), "NuvAudioTimeLines");
    EXPECT_EQ(Bstr::adopt(help).utf8(), "NuvAudioTimeLines 1.0 Type Library");
    // The total is 25, so a type added to or removed from the library has to be reflected here.
    EXPECT_EQ(library->GetTypeInfoCount(), 9u + 9u + 7u);  // with the editing extensions' interface

    ComPtr<ITypeInfo> border = typeNamed(library.get(), "BorderStyle");
    TYPEATTR* borderAttr = nullptr;
    ASSERT_EQ(border->GetTypeAttr(&borderAttr), S_OK);
    EXPECT_EQ(borderAttr->typekind, TKIND_ENUM);
    ASSERT_EQ(borderAttr->cVars, 4);
    border->ReleaseTypeAttr(borderAttr);
    VARDESC* raised = nullptr;
    // Constants are addressed by position. Index 3 is the last of the four, and its name and value
    // are then checked separately, because position and value need not agree in general.
    ASSERT_EQ(border->GetVarDesc(3, &raised), S_OK);
    EXPECT_EQ(docName(border.get(), raised->memid), "bsRaised");
    EXPECT_EQ(raised->lpvarValue->lVal, bsRaised);

    ComPtr<ITypeInfo> events;
    ASSERT_EQ(library->GetTypeInfoOfGuid(DIID__IATimeLinesEvents, events.put()), S_OK);
    TYPEATTR* eventAttr = nullptr;
    ASSERT_EQ(events->GetTypeAttr(&eventAttr), S_OK);
    // Events arrive through IDispatch::Invoke only, so unlike the other interfaces this one must
    // not be marked dual.
    EXPECT_EQ(eventAttr->wTypeFlags & TYPEFLAG_FDUAL, 0);
    ASSERT_EQ(eventAttr->cFuncs, 28);
    events->ReleaseTypeAttr(eventAttr);
    for (UINT i = 0; i < 28; ++i) {
        FUNCDESC* func = nullptr;
        ASSERT_EQ(events->GetFuncDesc(i, &func), S_OK);
        // Ids run in step with positions, so the event with id n sits at index n - 1. The KeyDown
        // and MoveSelDrag lookups below depend on this.
        EXPECT_EQ(func->memid, static_cast<MEMBERID>(i + 1));  // 1 ... 28, each once
        EXPECT_EQ(func->elemdescFunc.tdesc.vt, VT_VOID);
    }
    EXPECT_EQ(names(events.get(), DISPID_ItemChangeing),
              (std::vector<std::string>{"ItemChangeing", "ChangeType", "ItemIndex", "SelectionIndex", "SPos", "EPos",
                                        "FIN", "FOUT"}));
    FUNCDESC* keyDown = nullptr;
    ASSERT_EQ(events->GetFuncDesc(DISPID_KeyDown - 1, &keyDown), S_OK);
    EXPECT_EQ(keyDown->lprgelemdescParam[0].tdesc.vt, VT_UI1);
    FUNCDESC* moveSelDrag = nullptr;
    ASSERT_EQ(events->GetFuncDesc(DISPID_MoveSelDrag - 1, &moveSelDrag), S_OK);
    ASSERT_EQ(moveSelDrag->cParams, 2);
    // A parameter the handler may change is described as a pointer whose target type is long, so
    // the type has to be followed one level down.
    EXPECT_EQ(moveSelDrag->lprgelemdescParam[1].tdesc.vt, VT_PTR);
    EXPECT_EQ(moveSelDrag->lprgelemdescParam[1].tdesc.lptdesc->vt, VT_I4);

    ComPtr<ITypeInfo> control;
    ASSERT_EQ(library->GetTypeInfoOfGuid(CLSID_CATimeLines, control.put()), S_OK);
    TYPEATTR* classAttr = nullptr;
    ASSERT_EQ(control->GetTypeAttr(&classAttr), S_OK);
    EXPECT_EQ(classAttr->typekind, TKIND_COCLASS);
    EXPECT_EQ(classAttr->wTypeFlags, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL);
    EXPECT_EQ(classAttr->cImplTypes, 2);
    control->ReleaseTypeAttr(classAttr);
    EXPECT_EQ(docHelp(control.get()), "NuvAudioTimeLines Class");
    INT implFlags = 0;
    HREFTYPE source = 0;
    // Index 1 is the second of the two implemented interfaces: the default source, through which
    // the control raises its events.
    ASSERT_EQ(control->GetImplTypeFlags(1, &implFlags), S_OK);
    EXPECT_EQ(implFlags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    // A reference handle has meaning only within the type information that issued it, so it is
    // resolved through the same control object.
    ASSERT_EQ(control->GetRefTypeOfImplType(1, &source), S_OK);
    ComPtr<ITypeInfo> sourceInfo;
    ASSERT_EQ(control->GetRefTypeInfo(source, sourceInfo.put()), S_OK);
    EXPECT_EQ(docName(sourceInfo.get()), "_IATimeLinesEvents");
    EXPECT_EQ(docHelp(typeNamed(library.get(), "CAItemColors").get()), "ItemColors Class");

    ComPtr<ITypeLib> other;
    // A path that cannot be loaded must give an error code and not a library.
    EXPECT_EQ(LoadTypeLib(u"/no/such/library.tlb", other.put()), TYPE_E_CANTLOADLIBRARY);
}

// A client that knows nothing but names: every call is resolved and made
// through the object's type information.
class ScriptObject {
public:
    // The type information is fetched once and serves all later calls, so the object is never
    // asked to resolve a name itself.
    explicit ScriptObject(ComPtr<IDispatch> object) : m_object(std::move(object))
    {
        EXPECT_EQ(m_object->GetTypeInfo(0, LOCALE_USER_DEFAULT, m_info.put()), S_OK);
    }
    // Returns one entry per function description, so a property with both a get and a put is
    // listed twice.
    std::vector<std::string> memberNames() const
    {
        std::vector<std::string> result;
        TYPEATTR* attr = nullptr;
        m_info->GetTypeAttr(&attr);
        for (UINT i = 0; i < attr->cFuncs; ++i) {
            FUNCDESC* func = nullptr;
            m_info->GetFuncDesc(i, &func);
            result.push_back(docName(m_info.get(), func->memid));
        }
        m_info->ReleaseTypeAttr(attr);
        return result;
    }
    // Resolves the name, then invokes the member through the type information. Arguments are given
    // in declaration order and belong to this call, which clears them afterwards. The result
    // belongs to the caller, who must clear it if it holds a string or an object.
    VARIANT call(const char16_t* name, WORD flags, std::vector<VARIANT> args = {})
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        MEMBERID id = MEMBERID_NIL;
        EXPECT_EQ(m_info->GetIDsOfNames(names, 1, &id), S_OK) << Utf8FromUtf16(name);
        // DISPPARAMS holds arguments last to first. SetViewRange with 100 and 2000 is therefore
        // passed as 2000, 100.
        std::reverse(args.begin(), args.end());
        // Automation requires the new value of a property put to be a named argument with the id
        // DISPID_PROPERTYPUT. After the reversal the value is in the first slot, where named
        // arguments are expected. Other calls pass no named arguments.
        DISPID putId = DISPID_PROPERTYPUT;
        const bool put = flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS params{args.data(), put ? &putId : nullptr, static_cast<UINT>(args.size()), put ? 1u : 0u};
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(m_info->Invoke(m_object.get(), id, flags, &params, &result, nullptr, nullptr), S_OK)
            << Utf8FromUtf16(name);
        for (VARIANT& arg : args)
            VariantClear(&arg);
        return result;
    }
    // Hands the value over to call, which clears it, so the caller must not free it.
    void set(const char16_t* name, VARIANT value) { call(name, DISPATCH_PROPERTYPUT, {value}); }
    // The arguments are the indexes of an indexed property, such as the position for Item, and are
    // left out for a plain one.
    VARIANT get(const char16_t* name, std::vector<VARIANT> args = {})
    {
        return call(name, DISPATCH_PROPERTYGET, std::move(args));
    }
    ITypeInfo* info() const { return m_info.get(); }

private:
    ComPtr<IDispatch> m_object;
    ComPtr<ITypeInfo> m_info;
};

VARIANT longValue(LONG v)
{
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_I4;
    result.lVal = v;
    return result;
}

// Allocates a new string for the variant. When passed as an argument it is freed by the
// VariantClear in ScriptObject::call.
VARIANT text(const char* utf8)
{
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_BSTR;
    result.bstrVal = BstrFromUtf8(utf8);
    return result;
}

// The value of an enumeration constant, found by its name in the library.
LONG constantNamed(ITypeLib* library, const char16_t* name)
{
    ComPtr<ITypeInfo> found[4];
    MEMBERID ids[4] = {};
    USHORT count = 4;
    // Only checks that the library's own name search succeeds. The value returned comes from the
    // scan below.
    EXPECT_EQ(library->FindName(const_cast<LPOLESTR>(name), 0, found[0].put(), ids, &count), S_OK);
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        library->GetTypeInfo(i, info.put());
        TYPEATTR* attr = nullptr;
        info->GetTypeAttr(&attr);
        // The kind is tested in the loop condition, so types that are not enumerations are passed
        // over without reading any variables.
        for (UINT v = 0; attr->typekind == TKIND_ENUM && v < attr->cVars; ++v) {
            VARDESC* var = nullptr;
            info->GetVarDesc(v, &var);
            if (Utf16FromUtf8(docName(info.get(), var->memid)) == name) {
                const LONG value = var->lpvarValue->lVal;
                info->ReleaseTypeAttr(attr);
                return value;
            }
        }
        info->ReleaseTypeAttr(attr);
    }
    ADD_FAILURE() << "no constant " << Utf8FromUtf16(name);
    return -1;
}

// The work is in a function of its own so that its smart pointers are destroyed on return, before
// the test asks whether the module can unload. In the same scope they would still hold the module.
void driveTheControlByName();

TEST(TypeLibrary, ScriptClientDrivesTheControlByName)
{
    driveTheControlByName();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);  // every object the client saw was released
}

void driveTheControlByName()
{
    ComPtr<ITypeLib> library = moduleLibrary();
    ASSERT_TRUE(library);
    // The class, too, is found by name and created through its type information.
    ComPtr<ITypeInfo> controlClass = typeNamed(library.get(), "CATimeLines");
    ComPtr<IDispatch> object;
    ASSERT_EQ(controlClass->CreateInstance(nullptr, IID_IDispatch, object.putVoid()), S_OK);
    ScriptObject control(object);
    const auto members = control.memberNames();
    // Looks for a few expected names only, so new members do not break this check.
    for (const char* name : {"Add", "Item", "LineHeight", "SetViewRange", "GetStartView", "ZoomIn"})
        EXPECT_NE(std::find(members.begin(), members.end(), name), members.end()) << name;

    control.set(u"LineHeight", longValue(25));
    EXPECT_EQ(control.get(u"LineHeight").lVal, 25);
    // The constant is resolved by name as a script would do it, and the property is then compared
    // with the value from the C++ header.
    control.set(u"BorderStyle", longValue(constantNamed(library.get(), u"bsRaised")));
    EXPECT_EQ(control.get(u"BorderStyle").lVal, bsRaised);

    VARIANT added = control.call(u"Add", DISPATCH_METHOD);
    ASSERT_EQ(added.vt, VT_DISPATCH);
    {
        // The block ends the wrapper's life before the variant that delivered the object is
        // cleared.
        ScriptObject line(ComPtr<IDispatch>(added.pdispVal));
        line.set(u"Caption", text("Drums"));
    }
    VariantClear(&added);
    // Index 0 is the line just added to a new control. Reading back the caption set through the
    // first pointer shows that Item leads to the same line.
    VARIANT first = control.get(u"Item", {longValue(0)});
    ASSERT_EQ(first.vt, VT_DISPATCH);
    {
        ScriptObject line(ComPtr<IDispatch>(first.pdispVal));
        VARIANT caption = line.get(u"Caption");
        EXPECT_EQ(Utf8FromBstr(caption.bstrVal), "Drums");
        VariantClear(&caption);
    }
    VariantClear(&first);
    // The arguments are in declaration order, start before end. Reading the start back as 100
    // would fail if call had not reversed them.
    control.call(u"SetViewRange", DISPATCH_METHOD, {longValue(100), longValue(2000)});
    EXPECT_EQ(control.call(u"GetStartView", DISPATCH_METHOD).lVal, 100);

    // Parameter names resolve to their positions.
    LPOLESTR named[] = {const_cast<LPOLESTR>(u"SetViewRange"), const_cast<LPOLESTR>(u"EndView"),
                        const_cast<LPOLESTR>(u"StartView")};
    MEMBERID ids[3] = {};
    ASSERT_EQ(control.info()->GetIDsOfNames(named, 3, ids), S_OK);
    // The first name is the member and the rest are its parameters, here asked for in swapped
    // order. Each one gets its position in the declaration: EndView is 1 and StartView is 0.
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"NoSuchMember")};
    EXPECT_EQ(control.info()->GetIDsOfNames(unknown, 1, ids), DISP_E_UNKNOWNNAME);
}

using RegisteredTypeLibrary = RegistryFixture;

// Follows the library through its registration: not found before, found after, and not found again
// once unregistered. While it is registered, a request for major version 2 still fails, so the
// version must match and not just the GUID.
TEST_F(RegisteredTypeLibrary, LoadRegTypeLibNeedsTheRegistration)
{
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadRegTypeLib(LIBID_NuvAudioTimeLines, 1, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(LoadRegTypeLib(LIBID_NuvAudioTimeLines, 1, 0, 0, library.put()), S_OK);
    EXPECT_EQ(LoadRegTypeLib(LIBID_NuvAudioTimeLines, 2, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(LoadRegTypeLib(LIBID_NuvAudioTimeLines, 1, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
}

// Runs the tool and collects its standard output until the pipe is at its end. A pipe that could
// not be opened counts as -1, so a failed start and a nonzero exit status both fail the check.
std::string idlText()
{
    std::FILE* pipe = ::popen((std::string(NUV_TOOL_PATH) + " typelib").c_str(), "r");
    std::string text;
    char buffer[4096];
    for (size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0);
    return text;
}

template <class Iface>
void expectIdlMembers(const std::string& idl, const char* interfaceName,
                      std::span<const com::DispatchMember<Iface>> table)
{
    const size_t start = idl.find(std::string("interface ") + interfaceName + " : IDispatch");
    ASSERT_NE(start, std::string::npos) << interfaceName;
    // Cuts the text at the first closing "};", so a member of the same name in another interface
    // cannot satisfy the search.
    const std::string body = idl.substr(start, idl.find("};", start) - start);
    for (const auto& entry : table) {
        const char* kind = entry.kind == DISPATCH_PROPERTYGET       ? "propget, "
                           : entry.kind == DISPATCH_PROPERTYPUT     ? "propput, "
                           : entry.kind == DISPATCH_PROPERTYPUTREF ? "propputref, "
                                                                    : "";
        // A help text in the table takes precedence, and entries without one get the default built
        // from kind and name.
        const std::string help = entry.helpString ? entry.helpString : com::defaultHelp(entry.kind, entry.name);
        char id[16];
        // Ids below 0x10000 are written in decimal and larger ones as eight hexadecimal digits, so
        // 12 becomes id(12) and 0x10000 becomes id(0x00010000).
        std::snprintf(id, sizeof id, entry.id < 0x10000 ? "id(%d)" : "id(0x%08X)", entry.id);
        // The expected text stops at the opening parenthesis. Parameter lists are compared only
        // for the members spelled out in the test below.
        const std::string line = std::string("[") + kind + id + ", helpstring(\"" + help + "\")] HRESULT " +
                                 entry.name + "(";
        EXPECT_NE(body.find(line), std::string::npos) << line;
    }
}

TEST(TypeLibrary, ToolPrintsTheLibraryAsIdl)
{
    const std::string idl = idlText();
    EXPECT_NE(idl.find("library NuvAudioTimeLines"), std::string::npos);
    EXPECT_NE(idl.find("helpstring(\"NuvAudioTimeLines 1.0 Type Library\")"), std::string::npos);
    EXPECT_NE(idl.find("version(1.0)"), std::string::npos);
    expectIdlMembers<IATimeLines>(idl, "IATimeLines", automation::TimeLines::dispatchTable());
    expectIdlMembers<IATimeLine>(idl, "IATimeLine", automation::LineFace::dispatchTable());
    expectIdlMembers<IASelection>(idl, "IASelection", automation::SelectionFace::dispatchTable());
    expectIdlMembers<IAMarkers>(idl, "IAMarkers", automation::MarkersFace::dispatchTable());
    expectIdlMembers<IAScale>(idl, "IAScale", automation::ScaleFace::dispatchTable());
    expectIdlMembers<IAScrollBarOptions>(idl, "IAScrollBarOptions", automation::ScrollBarOptionsFace::dispatchTable());
    expectIdlMembers<IAItemColors>(idl, "IAItemColors", automation::ItemColorsFace::dispatchTable());
    // These samples cover what the table loop leaves out: parameter attributes, enumeration and
    // colour types, the events, and the class with its default source.
    for (const char* line :
         {"HRESULT SetViewRange([in] long StartView, [in] long EndView);",
          "HRESULT Item([in] long Index, [out, retval] IATimeLine** pVal);",
          "HRESULT BorderStyle([in] enum BorderStyle newVal);",
          "HRESULT MarkerColor([in] long mIndex, [in] OLE_COLOR newVal);",
          "[id(12), helpstring(\"Save to XML file.\")] HRESULT Save([in] BSTR bstrFileName);",
          "[id(10), helpstring(\"method ItemChangeing\")] void ItemChangeing([in] long ChangeType, [in] long ItemIndex, "
          "[in] long SelectionIndex, [in, out] long* SPos, [in, out] long* EPos, [in, out] long* FIN, [in, out] long* FOUT);",
          "dispinterface _IATimeLinesEvents", "bsRaised = 3", "mdCentre = 2", "coclass CATimeLines",
          "[default, source] dispinterface _IATimeLinesEvents;", "helpstring(\"IAItemColors Interface\")"})
        EXPECT_NE(idl.find(line), std::string::npos) << line;
    for (const char* hidden : {"IAItemColors", "IATimeLine", "IAScale"}) {
        const std::string declaration = std::string("interface ") + hidden + " : IDispatch";
        const size_t at = idl.find(declaration);
        ASSERT_NE(at, std::string::npos);
        // The attribute block stands before the declaration, so the search goes backwards from
        // there to the nearest opening bracket at a line end. This keeps the attributes of other
        // interfaces out of the check.
        const std::string attributes = idl.substr(idl.rfind("[\n", at), at - idl.rfind("[\n", at));
        EXPECT_NE(attributes.find("hidden"), std::string::npos) << hidden;
    }
}

}  // namespace
}  // namespace nuv::test
