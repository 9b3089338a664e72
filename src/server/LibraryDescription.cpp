// The type library NuvAudioTimeLines: enumerations, the seven dual
// interfaces (from the dispatch member tables that drive Invoke), the event
// interface (from the event table that the control's senders are made from)
// and the seven classes.
#include "automation/MarkersFace.h"
#include "automation/ScaleFace.h"
#include "automation/ScrollBarOptionsFace.h"
#include "automation/ItemColorsFace.h"
#include "server/ServerClasses.h"

#include "control/Editing.h"
#include "automation/TimeLines.h"
#include "model/ItemColors.h"
#include "automation/LineFace.h"
#include "model/Markers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "automation/SelectionFace.h"
#include "platform/com/TypeDescription.h"

#include <nuv/TimeLinesEventInfo.h>

namespace nuv::server {
namespace {

using com::EnumDescription;
using com::InterfaceDescription;
using com::MemberDescription;

// Takes name and value from one token, so the text in the library cannot differ from the constant
// it stands for. The value is converted to LONG.
#define NUV_CONSTANT(name) std::pair<std::string, LONG>(#name, name)

// E has to be named by the caller, since the constants arrive as plain LONG values and are not
// checked against it. The stored typeid address stays valid, because type_info objects live until
// the program ends.
template <class E>
EnumDescription enumeration(const char* name, std::vector<std::pair<std::string, LONG>> constants)
{
    return EnumDescription{name, &typeid(E), std::move(constants)};
}

// The lists are written by hand: an enumerator added to one of these types appears in the library
// only once it is added here too.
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

// Iface supplies the identifier and Implementation the dispatch table from which the members are
// described, so a member added to that table is described without a change here. The two must
// belong together, as each pair is chosen by hand in describeLibrary. The name also makes the help
// text: IAScale gives "IAScale Interface".
template <class Iface, class Implementation>
InterfaceDescription dualInterface(const char* name, bool hidden)
{
    InterfaceDescription description;
    description.iid = Iface::iid();
    description.name = name;
    description.help = std::string(name) + " Interface";
    description.flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    // Hidden interfaces stay in the library and remain usable; the flag only asks browsers not to
    // list them.
    if (hidden)
        description.flags |= TYPEFLAG_FHIDDEN;
    description.members = com::describeMembers<Iface>(Implementation::dispatchTable());
    return description;
}

// One event as the event table gives it: the types the control sends, the
// argument names of the table.
MemberDescription event(const TimeLinesEventInfo& info)
{
    // The id comes from the event table, and a sink's Invoke is called with an id rather than a
    // name, so it is what ties the description to the event sent.
    MemberDescription member;
    member.id = info.id;
    member.name = info.name;
    member.kind = DISPATCH_METHOD;
    // params and paramNames grow together, so one index means the same argument in both, in the
    // table's order. An event without arguments leaves both empty.
    for (int i = 0; i < info.argumentCount; ++i) {
        const TimeLinesEventArgument& argument = info.arguments[i];
        member.params.push_back(com::DispatchParam{argument.vt, argument.iid, false});
        member.paramNames.emplace_back(argument.name);
    }
    member.help = com::defaultHelp(DISPATCH_METHOD, info.name);
    member.mayReturn = false;
    return member;
}

InterfaceDescription eventInterface()
{
    InterfaceDescription description;
    description.iid = DIID__IATimeLinesEvents;
    description.name = "_IATimeLinesEvents";
    description.help = "_IATimeLinesEvents Interface";
    // Events reach a sink through IDispatch alone, so neither the dual nor the automation flag of
    // dualInterface is set, and dual is switched off explicitly.
    description.flags = TYPEFLAG_FDISPATCHABLE;
    description.dual = false;
    for (const TimeLinesEventInfo& info : kTimeLinesEvents)
        description.members.push_back(event(info));
    return description;
}

com::LibraryDescription describeLibrary()
{
    com::LibraryDescription library;
    library.libid = LIBID_NuvAudioTimeLines;
    library.name = "NuvAudioTimeLines";
    // The version stands in this text and in the two numbers below; they are separate literals and
    // have to be changed together.
    library.help = "NuvAudioTimeLines 1.0 Type Library";
    library.majorVersion = 1;
    library.minorVersion = 0;
    // 1033 is the locale identifier of US English, the language of the help texts.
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
        dualInterface<INuvTimeLinesEditing, control::Editing>("INuvTimeLinesEditing", false),
        eventInterface(),
    };
    // clsid and defaultInterface are dereferenced and must not be null for any entry, while
    // sourceInterface is passed on as it is.
    for (const ServerClass& serverClass : serverClasses()) {
        com::ClassDescription description;
        description.clsid = *serverClass.clsid;
        description.name = serverClass.name;
        description.help = serverClass.typeLibraryHelp;
        description.defaultInterface = *serverClass.defaultInterface;
        description.sourceInterface = serverClass.sourceInterface;
        // Every class is marked as creatable; one with isControl set gets the control flag in
        // addition.
        description.flags = serverClass.isControl ? (TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL) : TYPEFLAG_FCANCREATE;
        library.classes.push_back(description);
    }
    return library;
}

// The constructor hands over the address of describeLibrary and builds no description itself.
struct DescriberInstaller {
    DescriberInstaller() { com::setLibraryDescriber(&describeLibrary); }
};
// Exists for its constructor, which runs during static initialization; no other code here names
// it, but without it the describer would not be installed. If this object file were placed in a
// static library, the linker could leave it out unless something referred to it.
const DescriberInstaller kInstaller;

}  // namespace
}  // namespace nuv::server
