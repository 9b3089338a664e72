// The dispatch tables of the seven interfaces against their member lists:
// every member with its dispatch id, its kinds and the automation types of its
// parameters, nothing more, and each entry reachable through Invoke.
#include "automation/MarkersFace.h"
#include "automation/ScaleFace.h"
#include "automation/ScrollBarOptionsFace.h"
#include "automation/ItemColorsFace.h"
#include "ControlFixture.h"
#include "support/CoCreate.h"

#include "model/ItemColors.h"
#include "model/Markers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "automation/LineFace.h"
#include "automation/SelectionFace.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace nuv;
using nuv::test::coCreate;

namespace {

// These are the bit flags that Invoke takes as its wFlags. A readable and writable property shares
// one id between two entries, so the kind is what tells them apart.
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kPutRef = DISPATCH_PROPERTYPUTREF;
constexpr WORD kMethod = DISPATCH_METHOD;

// A modifier rather than a type of its own: it is or-ed onto one of the types below. A long handed
// back is VT_I4 | VT_BYREF, which a failure message prints as 0x4003.
constexpr VARTYPE kRef = VT_BYREF;
constexpr VARTYPE kLong = VT_I4;
constexpr VARTYPE kShort = VT_I2;
constexpr VARTYPE kBool = VT_BOOL;
constexpr VARTYPE kColor = VT_UI4;  // OLE_COLOR
constexpr VARTYPE kBstr = VT_BSTR;
constexpr VARTYPE kVariant = VT_VARIANT;
constexpr VARTYPE kDouble = VT_R8;
constexpr VARTYPE kDispatch = VT_DISPATCH;
// A byte SAFEARRAY. The members that use it take it by reference, so the lists write kArray |
// kRef.
constexpr VARTYPE kArray = VT_ARRAY | VT_UI1;
// LONG_PTR follows the pointer size of the build, so a 64-bit test run expects VT_I8 and a 32-bit
// run VT_I4.
constexpr VARTYPE kLongPtr = sizeof(LONG_PTR) == 8 ? VT_I8 : VT_I4;

// One entry: id, name, kind and the parameter types in C++ order.
struct Entry {
    DISPID id;
    std::string name;
    WORD kind;
    std::vector<VARTYPE> params;

    // Both the sort and the binary search use this order, and two entries count as the same when
    // all four fields agree. A member with the right id and name but a wrong parameter type is
    // therefore not found. Entries with the same id are ordered by kind, so a get (2) comes before
    // its put (4).
    friend bool operator<(const Entry& a, const Entry& b)
    {
        return std::tie(a.id, a.kind, a.name, a.params) < std::tie(b.id, b.kind, b.name, b.params);
    }
};

// Gives failure messages and traces a readable entry. The getter of StartPos prints as "1 StartPos
// kind 2 ( 0x4003 )".
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    out << e.id << " " << e.name << " kind " << e.kind << " (";
    // std::hex stays set on a stream, so std::dec is restored after each type; otherwise later
    // numbers on the same stream would print in hexadecimal.
    for (VARTYPE vt : e.params)
        out << " 0x" << std::hex << vt << std::dec;
    return out << " )";
}

// The rows of a member list, expanded into entries.
class Expected {
public:
    // A property read and written: get (T*), put (T).
    Expected& prop(DISPID id, const char* name, VARTYPE vt) { return get(id, name, vt).put(id, name, vt); }
    // The value a getter returns is described as its last parameter, by reference. The or promotes
    // to int, and the cast brings it back to VARTYPE because a braced list rejects narrowing.
    Expected& get(DISPID id, const char* name, VARTYPE vt) { return add(id, name, kGet, {static_cast<VARTYPE>(vt | kRef)}); }
    Expected& put(DISPID id, const char* name, VARTYPE vt) { return add(id, name, kPut, {vt}); }
    // A property with a long index: get (long, T*), put (long, T).
    Expected& indexed(DISPID id, const char* name, VARTYPE vt)
    {
        // The index precedes the value in both directions, matching the C++ order that Entry uses
        // and not the reversed order of rgvarg. For a VARIANT property the getter expects {VT_I4,
        // VT_VARIANT | VT_BYREF} and the setter {VT_I4, VT_VARIANT}.
        add(id, name, kGet, {kLong, static_cast<VARTYPE>(vt | kRef)});
        return add(id, name, kPut, {kLong, vt});
    }
    Expected& indexedGet(DISPID id, const char* name, VARTYPE vt)
    {
        return add(id, name, kGet, {kLong, static_cast<VARTYPE>(vt | kRef)});
    }
    Expected& method(DISPID id, const char* name, std::vector<VARTYPE> params = {})
    {
        return add(id, name, kMethod, std::move(params));
    }
    // The other builders end here. It is also called directly for a combination they do not cover,
    // such as a property set by reference. Returning the object itself is what lets the lists
    // below be written as chains.
    Expected& add(DISPID id, const char* name, WORD kind, std::vector<VARTYPE> params)
    {
        m_entries.push_back({id, name, kind, std::move(params)});
        return *this;
    }
    // Sorts a copy, so the rows may be written in any order. The result meets the precondition of
    // the binary searches in expectSameMembers.
    std::vector<Entry> sorted() const
    {
        std::vector<Entry> result = m_entries;
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::vector<Entry> m_entries;
};

// Turns the table of an interface into the same Entry form as the expected list, keeping just the
// type of each parameter. The span is typed by interface, so callers get Iface deduced from the
// table they pass.
template <class Iface>
std::vector<Entry> actual(std::span<const com::DispatchMember<Iface>> table)
{
    std::vector<Entry> result;
    for (const auto& member : table) {
        Entry e{member.id, member.name, member.kind, {}};
        for (const com::DispatchParam& p : member.params)
            e.params.push_back(p.vt);
        result.push_back(e);
    }
    // Sorted with the same operator< as the expected side, because expectSameMembers searches this
    // list as well.
    std::sort(result.begin(), result.end());
    return result;
}

// Both lists must already be sorted. Searching in both directions catches missing members as well
// as extra ones, and a member whose type differs is reported twice: once as the expected entry
// that is missing and once as the actual entry that is not listed.
void expectSameMembers(const std::vector<Entry>& expected, const std::vector<Entry>& actual)
{
    for (const Entry& e : expected)
        EXPECT_TRUE(std::binary_search(actual.begin(), actual.end(), e)) << "missing or different: " << e;
    for (const Entry& a : actual)
        EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), a)) << "not in the member list: " << a;
}

// Calls every entry through the object's own IDispatch with one argument
// more than it takes: the member is found (DISP_E_BADPARAMCOUNT, not
// DISP_E_MEMBERNOTFOUND) but never run.  Its name resolves to its id.
void expectReachable(IDispatch* object, const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << e);
        // One argument too many, so even a member without parameters gets one. The setter of
        // StartPos takes one value and is called with two.
        std::vector<VARIANT> args(e.params.size() + 1);
        for (VARIANT& v : args) {
            VariantInit(&v);
            v.vt = VT_I4;
        }
        // Automation marks the new value of a property put with the named argument
        // DISPID_PROPERTYPUT. A put by reference follows the same rule, while gets and methods
        // pass no named argument.
        DISPID named = DISPID_PROPERTYPUT;
        const bool isPut = e.kind == kPut || e.kind == kPutRef;
        DISPPARAMS params{args.data(), isPut ? &named : nullptr, static_cast<UINT>(args.size()), isPut ? 1u : 0u};
        VARIANT result;
        VariantInit(&result);
        // The kind goes in as the flags, so the get and the put that share an id are each looked
        // up separately. The expected answer is the count error even where a long would not suit
        // the parameter, so the count has to be judged before the types.
        EXPECT_EQ(object->Invoke(e.id, IID_NULL, LOCALE_USER_DEFAULT, e.kind, &params, &result, nullptr, nullptr),
                  DISP_E_BADPARAMCOUNT);
        // Frees whatever a call may have stored if it ran against expectation; on an empty VARIANT
        // this does nothing.
        VariantClear(&result);

        // GetIDsOfNames takes wide strings, so the UTF-8 name is converted first. The names array
        // points into this Bstr, which must live until the call returns.
        Bstr name(e.name.c_str());
        LPOLESTR names[] = {name.get()};
        // Starts at a value that no listed member has, so a lookup that fails without writing an
        // id cannot pass the comparison below.
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, e.id);
    }
}

// A row made with get alone states that the property has no setter, and one made with put alone
// that it has no getter. Ids left out matter too: a table entry under an unlisted id fails as not
// being in the member list.
std::vector<Entry> selectionMembers()
{
    Expected e;
    e.prop(1, "StartPos", kLong).prop(2, "EndPos", kLong).prop(3, "FadeInLen", kLong).prop(4, "FadeOutLen", kLong);
    e.get(10, "Index", kLong);
    e.prop(11, "XMLString", kBstr).method(12, "Save", {kBstr}).method(13, "Load", {kBstr});
    // The position in this array decides the id: element 0 is 18, element 3 (SelectedColorEnd) is
    // 21 and element 8 is 26. Inserting or reordering a name shifts the ids after it, and the loop
    // bound must equal the number of names.
    const char* colours[] = {"Color", "ColorEnd", "SelectedColor", "SelectedColorEnd", "ActivedColor",
                             "ActivedColorEnd", "BoundaryColor", "SelectedBoundaryColor", "ActivedBoundaryColor"};
    for (DISPID i = 0; i < 9; ++i)
        e.prop(18 + i, colours[i], kColor);
    e.prop(27, "FadeEnabled", kBool).prop(28, "ToolTipText", kBstr).prop(29, "ToolTipStyle", kLong);
    e.prop(30, "ToolTipMaxWidth", kLong).prop(31, "Text", kBstr).prop(32, "SynchroFade", kBool);
    e.prop(33, "FileName", kBstr).method(34, "SetVideoArray", {kArray | kRef}).prop(35, "WaveColor", kColor);
    e.method(36, "GetOutFileName", {kBstr | kRef}).method(37, "PutFileName", {kBstr, kLong, kLong});
    e.prop(38, "TextColor", kColor).get(39, "Samples", kLong).get(40, "StartOffset", kLong);
    e.method(41, "GetLineArray", {kLong, kLong, kArray | kRef});
    e.indexed(42, "Param", kVariant).get(43, "ParamCount", kLong).method(44, "AddParam", {kVariant});
    e.method(45, "DeleteParam", {kLong}).method(46, "ClearParams");
    // ParamByShort is expected to return VT_BOOL, not VT_I2, whatever its name suggests. These
    // typed readers have no setter; writing goes through the Param property.
    e.indexedGet(47, "ParamByLong", kLong).indexedGet(48, "ParamByShort", kBool);
    e.indexedGet(49, "ParamByBSTR", kBstr).indexedGet(50, "ParamByArrayPtr", kLongPtr);
    e.method(51, "GetFrequency", {kLong | kRef}).method(52, "GetChannels", {kShort | kRef});
    e.method(53, "ReplaceWorkFileName", {kBstr}).method(54, "ClearTempFile").prop(55, "Visible", kBool);
    e.method(56, "SetPos", {kLong, kLong}).method(57, "SetFormatEx", {kLong, kLong, kLong, kLong});
    // EnvelopeColor and TickColor can be set but not read here, so a getter in the table would be
    // reported as extra.
    e.put(58, "EnvelopeColor", kColor).put(59, "TickColor", kColor).method(60, "Move", {kLong});
    e.prop(61, "Enabled", kBool);
    return e.sorted();
}

std::vector<Entry> lineMembers()
{
    Expected e;
    e.indexedGet(1, "Selection", kDispatch).get(2, "SelectionCount", kLong);
    e.method(3, "AddSelection", {kDispatch | kRef}).method(4, "DeleteSelection", {kLong});
    // The row stands beside related members although its id is 24. That has no effect on the
    // comparison, since the list is sorted before it is used.
    e.method(24, "ClearSelections").prop(5, "Caption", kBstr);
    e.indexed(6, "Param", kVariant).get(7, "ParamCount", kLong).method(8, "AddParam", {kVariant});
    e.method(9, "DeleteParam", {kLong}).method(10, "ClearParams").get(11, "Index", kLong);
    e.prop(12, "Colors", kDispatch).prop(13, "SelectedColors", kDispatch).prop(14, "DisableColors", kDispatch);
    e.prop(15, "Checked", kBool).prop(16, "Enabled", kBool).prop(17, "XMLString", kBstr);
    e.method(18, "Save", {kBstr}).method(19, "Load", {kBstr});
    e.indexedGet(20, "ParamByLong", kLong).indexedGet(21, "ParamByShort", kBool);
    e.indexedGet(22, "ParamByBSTR", kBstr).indexedGet(23, "ParamByArrayPtr", kLongPtr);
    // The id of ActivedSelection lies far outside the run of small ids. It is still positive as a
    // signed DISPID, so the entry sorts after id 30.
    e.prop(25, "Height", kLong).prop(26, "CheckBox", kBool).prop(0x60020024, "ActivedSelection", kLong);
    e.method(27, "InsertSelection", {kLong, kDispatch | kRef}).method(28, "MoveSelection", {kLong, kLong});
    e.method(29, "DuplicateSelection", {kLong, kDispatch | kRef, kDispatch | kRef}).method(30, "MakeVisible");
    return e.sorted();
}

std::vector<Entry> markersMembers()
{
    Expected e;
    e.method(1, "Add", {kLong, kLong | kRef}).method(2, "Remove", {kLong}).get(3, "Count", kLong);
    // Marker can be read as an indexed property, but a change goes through the method SetMarker,
    // which also hands a long back through its last parameter.
    e.indexedGet(4, "Marker", kLong).method(10, "SetMarker", {kLong, kLong, kLong | kRef});
    e.indexed(5, "MarkerColor", kColor).method(6, "RemoveAll").indexed(7, "ToolTipText", kBstr);
    e.prop(8, "ToolTipStyle", kLong);
    return e.sorted();
}

std::vector<Entry> scaleMembers()
{
    Expected e;
    e.prop(1, "BorderColor", kColor).prop(2, "BackColor", kColor).prop(3, "CaptionsColor", kColor);
    e.prop(4, "TickColor", kColor).prop(5, "Visible", kBool).prop(6, "ZoomButtons", kBool);
    e.prop(7, "StartSelect", kLong).prop(8, "EndSelect", kLong).prop(9, "SelectedColor", kColor);
    // The font is set with PROPERTYPUTREF, which prop would not describe: it would expect a plain
    // put. The getter and the setter still share id 10.
    e.get(10, "CaptionFont", kDispatch).add(10, "CaptionFont", kPutRef, {kDispatch});
    e.method(11, "SelectionRange", {kLong, kLong}).method(12, "SetPos", {kLong}).prop(13, "ScaleType", kLong);
    return e.sorted();
}

std::vector<Entry> scrollBarOptionsMembers()
{
    Expected e;
    // Visible is a long in this interface, while the property of the same name in the scale's list
    // is a VT_BOOL.
    e.prop(1, "LargeChange", kLong).prop(2, "SmallChange", kLong).prop(3, "Width", kLong).prop(4, "Visible", kLong);
    return e.sorted();
}

std::vector<Entry> itemColorsMembers()
{
    Expected e;
    // Ids 4 and 6 are not part of this interface, so the numbering has gaps that must stay empty.
    e.prop(1, "BackColor", kColor).prop(2, "CaptionColor", kColor).prop(3, "CaptionBackColor", kColor);
    e.prop(5, "BorderColor", kColor).prop(7, "BoundaryCaptionColor", kColor);
    return e.sorted();
}

std::vector<Entry> timeLinesMembers()
{
    Expected e;
    // The ids run from 1 to 84 without 33 and 46. A new member needs a row here as well as in the
    // table, or the test reports it as extra.
    e.indexedGet(1, "Item", kDispatch).prop(2, "WorkingDir", kBstr).method(3, "Add", {kDispatch | kRef});
    e.get(4, "Count", kLong).method(5, "Delete", {kLong});
    e.get(6, "CaptionFont", kDispatch).add(6, "CaptionFont", kPutRef, {kDispatch});
    e.prop(7, "SelectedIndex", kLong).prop(8, "MinPos", kLong).prop(9, "MaxPos", kLong);
    e.prop(10, "BorderStyle", kLong).prop(11, "BorderColor", kColor).prop(12, "CheckBoxes", kBool);
    e.prop(13, "LineHeight", kLong).method(14, "BeginUpdate").method(15, "EndUpdate");
    e.method(16, "SetViewRange", {kLong, kLong}).prop(17, "HScroll", kDispatch).prop(18, "VScroll", kDispatch);
    e.prop(19, "CursorColor", kColor).prop(20, "SelCursorColor", kColor).prop(21, "CursorStyle", kLong);
    e.prop(22, "Scale", kDispatch).prop(23, "BackColor", kColor).prop(24, "Markers", kDispatch);
    e.prop(25, "MarkerColor", kColor).method(26, "DeleteAll").method(27, "ZoomIn").method(28, "ZoomOut");
    e.method(29, "ZoomFull").method(30, "DrawMoveCursor", {kLong}).method(31, "BeginMoveCursor");
    e.method(32, "EndMoveCursor").prop(34, "CursorType", kLong).prop(35, "RecalcFramerate", kDouble);
    e.method(36, "FrameToTime", {kLong, kLong | kRef}).method(37, "TimeToFrame", {kLong, kLong | kRef});
    e.method(38, "GetStartView", {kLong | kRef}).method(39, "GetEndView", {kLong | kRef});
    e.method(40, "GetMoveCursorPos", {kLong | kRef}).method(41, "AlignPosition", {kLong});
    e.prop(42, "Chamfer", kLong).prop(43, "Superposition", kBool);
    e.method(44, "Save", {kShort, kBstr}).method(45, "Load", {kShort, kBstr}).prop(47, "Gradient", kBool);
    e.method(48, "GetXMLString", {kShort, kBstr | kRef}).method(49, "PutXMLString", {kShort, kBstr});
    e.prop(50, "NumberPosition", kLong).method(51, "Insert", {kLong, kDispatch | kRef});
    // Three objects come back here, one more than from the member of the same name in the line's
    // list.
    e.method(52, "DuplicateSelection", {kLong, kDispatch | kRef, kDispatch | kRef, kDispatch | kRef});
    e.method(53, "MoveLine", {kLong, kLong}).method(54, "MoveSelection", {kLong, kLong, kLong, kLong});
    e.method(55, "MakeVisible", {kLong}).get(56, "StartView", kLong).get(57, "EndView", kLong);
    e.prop(58, "FullZoom", kBool).prop(59, "Envelope", kBool).method(60, "BeginReading", {kShort});
    e.method(61, "EndReading").method(62, "Seek", {kLong}).method(63, "ReadAudio", {kLong, kArray | kRef});
    e.prop(64, "EnvelopeTickColor", kColor).prop(65, "EnvelopeColor", kColor).prop(66, "Caption", kBstr);
    e.prop(67, "EnvelopeType", kShort).prop(68, "LineType", kShort).method(69, "ClearNotUsesTempFile");
    e.method(70, "BeginMoveOut").method(71, "MouseMoveOut", {kLong, kLong});
    e.method(72, "MouseDownOut", {kShort, kShort, kLong}).method(73, "MouseUpOut", {kShort, kShort, kDispatch | kRef});
    e.method(74, "GetLengthHeader", {kLong | kRef}).method(75, "GetHeightScale", {kLong | kRef});
    e.get(76, "Percent", kLong).prop(77, "ResizeLine", kBool).prop(78, "FixedLines", kShort);
    e.prop(79, "ScrollVisible", kBool).prop(80, "HighlightColor", kColor).prop(81, "ShadowColor", kColor);
    e.prop(82, "LevelTick", kBool).method(83, "SetAdditionalParam", {kBstr, kVariant});
    e.method(84, "GetAdditionalParam", {kBstr, kVariant | kRef});
    return e.sorted();
}

}  // namespace

// Reads the static tables, so no object is created. Each block has its own scope, which ends its
// trace before the next interface is compared.
TEST(DispatchTables, EachInterfaceListsExactlyItsMembersWithTheirIdsKindsAndTypes)
{
    {
        SCOPED_TRACE("IASelection");
        expectSameMembers(selectionMembers(), actual(automation::SelectionFace::dispatchTable()));
    }
    {
        SCOPED_TRACE("IATimeLine");
        expectSameMembers(lineMembers(), actual(automation::LineFace::dispatchTable()));
    }
    {
        SCOPED_TRACE("IAMarkers");
        expectSameMembers(markersMembers(), actual(automation::MarkersFace::dispatchTable()));
    }
    {
        SCOPED_TRACE("IAScale");
        expectSameMembers(scaleMembers(), actual(automation::ScaleFace::dispatchTable()));
    }
    {
        SCOPED_TRACE("IAScrollBarOptions");
        expectSameMembers(scrollBarOptionsMembers(), actual(automation::ScrollBarOptionsFace::dispatchTable()));
    }
    {
        SCOPED_TRACE("IAItemColors");
        expectSameMembers(itemColorsMembers(), actual(automation::ItemColorsFace::dispatchTable()));
    }
    {
        SCOPED_TRACE("IATimeLines");
        expectSameMembers(timeLinesMembers(), actual(automation::TimeLines::dispatchTable()));
    }
}

// Each temporary pointer lives until the end of its full expression, which keeps the object alive
// throughout expectReachable. The expected lists serve as input here, so a member missing from a
// table also fails in this test.
TEST(DispatchTables, EveryMemberIsReachableThroughInvokeByItsId)
{
    expectReachable(coCreate<IASelection>(CLSID_CASelection).get(), selectionMembers());
    expectReachable(coCreate<IATimeLine>(CLSID_CATimeLine).get(), lineMembers());
    expectReachable(coCreate<IAMarkers>(CLSID_CAMarkers).get(), markersMembers());
    expectReachable(coCreate<IAScale>(CLSID_CAScale).get(), scaleMembers());
    expectReachable(coCreate<IAScrollBarOptions>(CLSID_CAScrollBarOptions).get(), scrollBarOptionsMembers());
    expectReachable(coCreate<IAItemColors>(CLSID_CAItemColors).get(), itemColorsMembers());
    expectReachable(nuv::test::createControl().get(), timeLinesMembers());
}

// A by-reference argument is in/out for every type: what the member hands
// back replaces the caller's value, whose reference is released, also when
// the getter returns the very object the argument held.
TEST(DispatchByReference, AGetterReturningTheObjectTheArgumentHeldLeaksNothing)
{
    // The baseline is taken before anything is created. The inner scope then releases its pointers
    // before the count is read again, so that a reference left over shows up as an object still
    // alive.
    const long before = com::liveObjectCount().load();
    {
        ComPtr<IATimeLines> control = nuv::test::createControl();
        ComPtr<IATimeLine> line = nuv::test::adoptLine(nuv::test::concrete(control));
        ASSERT_TRUE(line);
        // Arguments in call order; rgvarg takes them reversed.
        auto get = [](IDispatch* target, DISPID id, std::vector<VARIANT> args) {
            // The arguments are a copy, so reversing them leaves the caller's list alone. The call
            // {index, byRef} arrives with byRef in rgvarg[0] and index in rgvarg[1].
            std::reverse(args.begin(), args.end());
            DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
            return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, nullptr,
                                  nullptr, nullptr);
        };
        VARIANT index{};
        index.vt = VT_I4;
        index.lVal = 0;

        // Item(0) into a VARIANT variable that already holds line 0.
        VARIANT held{};
        held.vt = VT_DISPATCH;
        // QueryInterface gives the VARIANT a reference of its own, separate from the one held by
        // line. That is the reference the call must release when it overwrites the value.
        ASSERT_EQ(line->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&held.pdispVal)), S_OK);
        VARIANT byRef{};
        byRef.vt = VT_BYREF | VT_VARIANT;
        byRef.pvarVal = &held;
        ASSERT_EQ(get(control.get(), 1, {index, byRef}), S_OK);
        ASSERT_EQ(held.vt, VT_DISPATCH);
        EXPECT_EQ(held.pdispVal, static_cast<IDispatch*>(line.get()));
        // Releases the reference the getter handed back. With the old one released during the
        // call, nothing remains of either.
        VariantClear(&held);

        // Colors into IDispatch storage that already holds the same colour object.
        ComPtr<IAItemColors> colors;
        ASSERT_EQ(line->get_Colors(colors.put()), S_OK);
        IDispatch* storage = colors.get();
        // The raw pointer needs its own reference, because the call releases what the storage
        // held. Without this, the reference belonging to colors would be used up.
        storage->AddRef();
        VARIANT dispatchRef{};
        dispatchRef.vt = VT_BYREF | VT_DISPATCH;
        dispatchRef.ppdispVal = &storage;
        ASSERT_EQ(get(line.get(), 12, {dispatchRef}), S_OK);
        EXPECT_EQ(storage, static_cast<IDispatch*>(colors.get()));
        // Balances the reference that came back from the getter, not the AddRef above, which the
        // call has already released.
        storage->Release();
    }
    EXPECT_EQ(com::liveObjectCount().load(), before);
}
