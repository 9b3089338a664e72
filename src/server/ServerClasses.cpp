/*
 * Ties each class id to its names, interfaces and factory function in one constant table. While
 * the library's static objects are constructed, the id and factory of each row go into the com
 * class table; later lookups scan the same rows. The rows never change, so the span and entry
 * pointers handed out stay valid as long as the library is loaded.
 */
#include "automation/MarkersFace.h"
#include "automation/ScaleFace.h"
#include "automation/ScrollBarOptionsFace.h"
#include "automation/ItemColorsFace.h"
#include "server/ServerClasses.h"

#include "automation/LineFace.h"
#include "automation/SelectionFace.h"
#include "automation/TimeLines.h"
#include "model/ItemColors.h"
#include "model/Markers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"

namespace nuv::server {
namespace {

// The rows hold only addresses, literals and flags. CATimeLines alone is a control and has a
// source interface; the other rows carry null there.
const ServerClass kClasses[] = {
    {&CLSID_CAItemColors, "CAItemColors", "NuvTimeLines.AItemColors", "CAItemColors Object", "ItemColors Class",
     &IID_IAItemColors, nullptr, false, &automation::ItemColorsFace::CreateInstance},
    {&CLSID_CASelection, "CASelection", "NuvTimeLines.ASelection", "CASelection Object", "Selection Class",
     &IID_IASelection, nullptr, false, &automation::SelectionFace::CreateInstance},
    {&CLSID_CATimeLine, "CATimeLine", "NuvAudioTimeLine.ATimeLine", "CATimeLine Object", "NuvAudioTimeLines Class",
     &IID_IATimeLine, nullptr, false, &automation::LineFace::CreateInstance},
    {&CLSID_CAScrollBarOptions, "CAScrollBarOptions", "NuvAudioTimeLines.AScrollBarOptions",
     "CAScrollBarOptions Object", "AScrollBarOptions Class", &IID_IAScrollBarOptions, nullptr, false,
     &automation::ScrollBarOptionsFace::CreateInstance},
    {&CLSID_CAScale, "CAScale", "NuvAudioTimeLines.AScale", "CAScale Object", "AScale Class", &IID_IAScale, nullptr,
     false, &automation::ScaleFace::CreateInstance},
    {&CLSID_CAMarkers, "CAMarkers", "NuvAudioTimeLines.AMarkers", "CAMarkers Object", "AMarkers Class",
     &IID_IAMarkers, nullptr, false, &automation::MarkersFace::CreateInstance},
    {&CLSID_CATimeLines, "CATimeLines", "NuvAudioTimeLine.ATimeLines", "CATimeLines Object",
     "NuvAudioTimeLines Class", &IID_IATimeLines, &DIID__IATimeLinesEvents, true,
     &automation::TimeLines::CreateInstance},
};

// The classes go into the in-process class table when the library loads, so
// that the control can create its lines, selections and option objects.
struct ClassRegistration {
    ClassRegistration()
    {
        auto& table = com::ClassTable::instance();
        for (const ServerClass& serverClass : kClasses)
            table.registerClass(*serverClass.clsid, serverClass.create);
    }
};
// Constructing this object is what performs the registration; nothing else refers to it.
const ClassRegistration kRegistration;

}  // namespace

std::span<const ServerClass> serverClasses() { return kClasses; }

const ServerClass* findServerClass(REFCLSID clsid)
{
    // Compares the ids by value, so a caller's own copy of a CLSID finds its row too.
    for (const ServerClass& serverClass : kClasses)
        if (*serverClass.clsid == clsid)
            return &serverClass;
    return nullptr;
}

}  // namespace nuv::server
