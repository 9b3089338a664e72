// The seven creatable classes of the component server, registered in the
// in-process class table when the library loads, and the server's exported
// entry points.
#include "control/TimeLines.h"
#include "model/ItemColors.h"
#include "model/Line.h"
#include "model/Markers.h"
#include "model/Scale.h"
#include "model/ScrollBarOptions.h"
#include "model/Selection.h"
#include "platform/com/ClassTable.h"

namespace nuv::server {
namespace {

struct ClassRegistration {
    ClassRegistration()
    {
        auto& table = nuv::com::ClassTable::instance();
        table.registerClass(CLSID_CAItemColors, &model::ItemColors::CreateInstance);
        table.registerClass(CLSID_CASelection, &model::Selection::CreateInstance);
        table.registerClass(CLSID_CATimeLine, &model::Line::CreateInstance);
        table.registerClass(CLSID_CAScrollBarOptions, &model::ScrollBarOptions::CreateInstance);
        table.registerClass(CLSID_CAScale, &model::Scale::CreateInstance);
        table.registerClass(CLSID_CAMarkers, &model::Markers::CreateInstance);
        table.registerClass(CLSID_CATimeLines, &control::TimeLines::CreateInstance);
    }
};

const ClassRegistration kRegistration;

}  // namespace
}  // namespace nuv::server

// The class object of one of the seven classes.
extern "C" NUV_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return CoGetClassObject(rclsid, CLSCTX_INPROC_SERVER, nullptr, riid, ppv);
}

// S_OK when no object of the module is alive, else S_FALSE.
extern "C" NUV_API HRESULT DllCanUnloadNow()
{
    return nuv::com::liveObjectCount().load() == 0 ? S_OK : S_FALSE;
}
