// The IDispatch member table of IATimeLine, in dispatch-id order.
#include "automation/LineFace.h"

namespace nuv::automation {

namespace {

using nuv::com::DispatchMember;

// Describes the members of IATimeLine for calls by dispatch id, and dispatchTable hands the array
// out. A property's getter and setter share an id. Ids run from 1 to 30 without a gap, then
// ActivedSelection follows at 0x60020024, so the position of an entry cannot be worked out from
// its id. VT_BOOL is spelled out for the VARIANT_BOOL members, because VARIANT_BOOL is a typedef
// of short and the C++ type alone cannot tell a flag from a number. The strings given to named
// repeat the parameter names in the order of the C++ signature and must follow it when a signature
// changes.
const DispatchMember<IATimeLine> kLineMembers[] = {
    NUV_DISP_GET(1, IATimeLine, Selection).named("Index, pVal"),
    NUV_DISP_GET(2, IATimeLine, SelectionCount),
    NUV_DISP_METHOD(3, IATimeLine, AddSelection).noRetval(),
    NUV_DISP_METHOD(4, IATimeLine, DeleteSelection).named("Index"),
    NUV_DISP_GET(5, IATimeLine, Caption),
    NUV_DISP_PUT(5, IATimeLine, Caption),
    NUV_DISP_GET(6, IATimeLine, Param).named("Index, pVal"),
    NUV_DISP_PUT(6, IATimeLine, Param).named("Index, newVal"),
    NUV_DISP_GET(7, IATimeLine, ParamCount),
    NUV_DISP_METHOD(8, IATimeLine, AddParam).named("Value"),
    NUV_DISP_METHOD(9, IATimeLine, DeleteParam).named("Index"),
    NUV_DISP_METHOD(10, IATimeLine, ClearParams),
    NUV_DISP_GET(11, IATimeLine, Index),
    NUV_DISP_GET(12, IATimeLine, Colors),
    NUV_DISP_PUT(12, IATimeLine, Colors),
    NUV_DISP_GET(13, IATimeLine, SelectedColors),
    NUV_DISP_PUT(13, IATimeLine, SelectedColors),
    NUV_DISP_GET(14, IATimeLine, DisableColors),
    NUV_DISP_PUT(14, IATimeLine, DisableColors),
    NUV_DISP_GET(15, IATimeLine, Checked, VT_BOOL),
    NUV_DISP_PUT(15, IATimeLine, Checked, VT_BOOL),
    NUV_DISP_GET(16, IATimeLine, Enabled, VT_BOOL),
    NUV_DISP_PUT(16, IATimeLine, Enabled, VT_BOOL),
    NUV_DISP_GET(17, IATimeLine, XMLString),
    NUV_DISP_PUT(17, IATimeLine, XMLString),
    NUV_DISP_METHOD(18, IATimeLine, Save).named("bstrFileName").help("Save to XML file."),
    NUV_DISP_METHOD(19, IATimeLine, Load).named("bstrFileName").help("Load from XML file."),
    NUV_DISP_GET(20, IATimeLine, ParamByLong).named("Index, pVal"),
    NUV_DISP_GET(21, IATimeLine, ParamByShort, VT_BOOL).named("Index, pVal"),
    NUV_DISP_GET(22, IATimeLine, ParamByBSTR).named("Index, pVal"),
    NUV_DISP_GET(23, IATimeLine, ParamByArrayPtr).named("Index, pVal"),
    NUV_DISP_METHOD(24, IATimeLine, ClearSelections),
    NUV_DISP_GET(25, IATimeLine, Height),
    NUV_DISP_PUT(25, IATimeLine, Height),
    NUV_DISP_GET(26, IATimeLine, CheckBox, VT_BOOL),
    NUV_DISP_PUT(26, IATimeLine, CheckBox, VT_BOOL),
    NUV_DISP_METHOD(27, IATimeLine, InsertSelection).named("Index, pVal").noRetval(),
    NUV_DISP_METHOD(28, IATimeLine, MoveSelection).named("OldIndex, NewIndex"),
    NUV_DISP_METHOD(29, IATimeLine, DuplicateSelection).named("Index, Sel, pVal"),
    NUV_DISP_METHOD(30, IATimeLine, MakeVisible),
    NUV_DISP_GET(0x60020024, IATimeLine, ActivedSelection),
    NUV_DISP_PUT(0x60020024, IATimeLine, ActivedSelection),
};

}  // namespace

// The span covers the whole array, so an entry added above is included with no count to update.
// The array has static storage, which keeps the span valid after the return.
std::span<const DispatchMember<IATimeLine>> LineFace::dispatchTable() { return kLineMembers; }

}  // namespace nuv::automation
