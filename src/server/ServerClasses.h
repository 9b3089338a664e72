// The component server's class table: the seven creatable classes in their
// registration order, with everything registration, the class objects and
// the type library say about each.
#pragma once

#include <nuv/TimeLinesInterfaces.h>

#include "platform/com/ClassTable.h"

#include <span>

namespace nuv::server {

struct ServerClass {
    const CLSID* clsid;
    const char* name;                     // CATimeLines
    const char* versionIndependentProgId;  // the version-dependent one adds ".1"
    const char* friendlyName;             // "CATimeLines Object"
    const char* typeLibraryHelp;          // "NuvAudioTimeLines Class"
    const IID* defaultInterface;
    const IID* sourceInterface;           // null: no events
    bool isControl;
    com::ClassFactoryFn create;
};

std::span<const ServerClass> serverClasses();
// The entry of a class id, or null.
const ServerClass* findServerClass(REFCLSID clsid);

}  // namespace nuv::server
