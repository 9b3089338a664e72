// The type library NuvAudioTimeLines: enumerations, the seven dual
// interfaces (from the dispatch member tables that drive Invoke), the event
// interface (from the control's typed event senders) and the seven classes.
#include "automation/MarkersFace.h"
#include "automation/ScaleFace.h"
#include "automation/ScrollBarOptionsFace.h"
#include "automation/ItemColorsFace.h"
#include "server/ServerClasses.h"

#include "events/EventSender.h"
#include "automation/TimeLines.h"
#include "model/ItemColors.h"
#include "automation/LineFace.h"
#include "model/Markers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "automation/SelectionFace.h"
#include "platform/com/TypeDescription.h"

namespace nuv::server {
namespace {

using com::EnumDescription;
using com::InterfaceDescription;
using com::MemberDescription;

#define NUV_CONSTANT(name) std::pair<std::string, LONG>(#name, name)

template <class E>
EnumDescription enumeration(const char* name, std::vector<std::pair<std::string, LONG>> constants)
{
    return EnumDescription{name, &typeid(E), std::move(constants)};
}

std::vector<EnumDescription> enumerations()
{
    return {
        enumeration<ToolTipStyle>("ToolTipStyle", {NUV_CONSTANT(ttRect), NUV_CONSTANT(ttBalloon)}),
        enumeration<ScrollVisibleType>("ScrollVisibleType", {NUV_CONSTANT(vtNo), NUV_CONSTANT(vtYes), NUV_CONSTANT(vtAuto)}),
        enumeration<ScaleType>("ScaleType", {NUV_CONSTANT(stFrame), NUV_CONSTANT(stTime1), NUV_CONSTANT(stTime2),
                                             NUV_CONSTANT(stTime3), NUV_CONSTANT(stTime4), NUV_CONSTANT(stTime5),
                                             NUV_CONSTANT(stTime6), NUV_CONSTANT(stTime7)}),
        enumeration<ToolTipStyleMarker>("ToolTipStyleMarker", {NUV_CONSTANT(ttsRect), NUV_CONSTANT(ttsBalloon)}),
        enumeration<BorderStyle>("BorderStyle", {NUV_CONSTANT(bsNone), NUV_CONSTANT(bsSingle), NUV_CONSTANT(bsLowered),
                                                 NUV_CONSTANT(bsRaised)}),
        enumeration<CursorStyle>("CursorStyle", {NUV_CONSTANT(csSolid), NUV_CONSTANT(csDotDot), NUV_CONSTANT(csDot)}),
        enumeration<CursorType>("CursorType", {NUV_CONSTANT(scsNone), NUV_CONSTANT(scsScale), NUV_CONSTANT(scsFull)}),
        enumeration<Align>("Align", {NUV_CONSTANT(aLeft), NUV_CONSTANT(aRight), NUV_CONSTANT(aCentre)}),
        enumeration<ModeDraw>("ModeDraw", {NUV_CONSTANT(mdUp), NUV_CONSTANT(mdDown), NUV_CONSTANT(mdCentre)}),
    };
}

#undef NUV_CONSTANT

template <class Iface, class Implementation>
InterfaceDescription dualInterface(const char* name, bool hidden)
{
    InterfaceDescription description;
    description.iid = Iface::iid();
    description.name = name;
    description.help = std::string(name) + " Interface";
    description.flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    if (hidden)
        description.flags |= TYPEFLAG_FHIDDEN;
    description.members = com::describeMembers<Iface>(Implementation::dispatchTable());
    return description;
}

// One event: its parameters' types come from the sender's signature.
template <class... P>
MemberDescription event(TimeLinesEventId id, const char* name, const char* names,
                        void (events::EventSender::*)(P...))
{
    MemberDescription member;
    member.id = id;
    member.name = name;
    member.kind = DISPATCH_METHOD;
    member.params = {com::detail::describeParam<P, VT_I2>()...};
    member.paramNames = com::parameterNames(names, DISPATCH_METHOD, sizeof...(P));
    member.help = com::defaultHelp(DISPATCH_METHOD, name);
    member.mayReturn = false;
    return member;
}

InterfaceDescription eventInterface()
{
    using S = events::EventSender;
    InterfaceDescription description;
    description.iid = DIID__IATimeLinesEvents;
    description.name = "_IATimeLinesEvents";
    description.help = "_IATimeLinesEvents Interface";
    description.flags = TYPEFLAG_FDISPATCHABLE;
    description.dual = false;
    description.members = {
        event(DISPID_MouseDown, "MouseDown", "x, y", &S::fireMouseDown),
        event(DISPID_SelectItem, "SelectItem", "ItemIndex", &S::fireSelectItem),
        event(DISPID_ItemChange, "ItemChange", "ItemIndex, SelectionIndex, SSelection, ESelection", &S::fireItemChange),
        event(DISPID_MouseUp, "MouseUp", "x, y", &S::fireMouseUp),
        event(DISPID_PosChange, "PosChange", nullptr, &S::firePosChange),
        event(DISPID_ItemCheck, "ItemCheck", "ItemIndex", &S::fireItemCheck),
        event(DISPID_CaptionMouseDown, "CaptionMouseDown", "ItemIndex", &S::fireCaptionMouseDown),
        event(DISPID_LineMouseDown, "LineMouseDown", "ItemIndex, Selection, MouseButton", &S::fireLineMouseDown),
        event(DISPID_PosChanging, "PosChanging", "ChangeType, Left, Top", &S::firePosChanging),
        event(DISPID_ItemChangeing, "ItemChangeing", "ChangeType, ItemIndex, SelectionIndex, SPos, EPos, FIN, FOUT",
              &S::fireItemChangeing),
        event(DISPID_ViewRangeChange, "ViewRangeChange", nullptr, &S::fireViewRangeChange),
        event(DISPID_KeyDown, "KeyDown", "Key", &S::fireKeyDown),
        event(DISPID_KeyUp, "KeyUp", "Key", &S::fireKeyUp),
        event(DISPID_StartSelDrag, "StartSelDrag", "Line, Selection", &S::fireStartSelDrag),
        event(DISPID_MoveSelDrag, "MoveSelDrag", "Line, Accept", &S::fireMoveSelDrag),
        event(DISPID_EndSelDrag, "EndSelDrag", "Line, Selection, OldStartPos, OldEndPos", &S::fireEndSelDrag),
        event(DISPID_MarkerPosChange, "MarkerPosChange", "OldIndex, NewIndex", &S::fireMarkerPosChange),
        event(DISPID_MarkerPosChanging, "MarkerPosChanging", "Index", &S::fireMarkerPosChanging),
        event(DISPID_EndDrawing, "EndDrawing", nullptr, &S::fireEndDrawing),
        event(DISPID_StartDrawing, "StartDrawing", nullptr, &S::fireStartDrawing),
        event(DISPID_SituationChange, "SituationChange", "value, OldIndex, NewIndex", &S::fireSituationChange),
        event(DISPID_StartLineDrag, "StartLineDrag", "StartIndex", &S::fireStartLineDrag),
        event(DISPID_MoveLineDrag, "MoveLineDrag", "CurrentIndex, Accept", &S::fireMoveLineDrag),
        event(DISPID_EndLineDrag, "EndLineDrag", "StartIndex, EndIndex", &S::fireEndLineDrag),
        event(DISPID_MouseDblClickSelection, "MouseDblClickSelection", "LineIndex, SelectionIndex",
              &S::fireMouseDblClickSelection),
        event(DISPID_MouseDblClickHeader, "MouseDblClickHeader", "Index", &S::fireMouseDblClickHeader),
        event(DISPID_OperationProcess, "OperationProcess", "Percent", &S::fireOperationProcess),
        event(DISPID_SelectSelection, "SelectSelection", "ItemIndex, SelectionIndex", &S::fireSelectSelection),
    };
    return description;
}

com::LibraryDescription describeLibrary()
{
    com::LibraryDescription library;
    library.libid = LIBID_NuvAudioTimeLines;
    library.name = "NuvAudioTimeLines";
    library.help = "NuvAudioTimeLines 1.0 Type Library";
    library.majorVersion = 1;
    library.minorVersion = 0;
    library.lcid = 1033;
    library.enums = enumerations();
    library.interfaces = {
        dualInterface<IAItemColors, automation::ItemColorsFace>("IAItemColors", true),
        dualInterface<IASelection, automation::SelectionFace>("IASelection", false),
        dualInterface<IATimeLine, automation::LineFace>("IATimeLine", true),
        dualInterface<IAScrollBarOptions, automation::ScrollBarOptionsFace>("IAScrollBarOptions", false),
        dualInterface<IAScale, automation::ScaleFace>("IAScale", true),
        dualInterface<IAMarkers, automation::MarkersFace>("IAMarkers", false),
        dualInterface<IATimeLines, automation::TimeLines>("IATimeLines", false),
        eventInterface(),
    };
    for (const ServerClass& serverClass : serverClasses()) {
        com::ClassDescription description;
        description.clsid = *serverClass.clsid;
        description.name = serverClass.name;
        description.help = serverClass.typeLibraryHelp;
        description.defaultInterface = *serverClass.defaultInterface;
        description.sourceInterface = serverClass.sourceInterface;
        description.flags = serverClass.isControl ? (TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL) : TYPEFLAG_FCANCREATE;
        library.classes.push_back(description);
    }
    return library;
}

struct DescriberInstaller {
    DescriberInstaller() { com::setLibraryDescriber(&describeLibrary); }
};
const DescriberInstaller kInstaller;

}  // namespace
}  // namespace nuv::server
