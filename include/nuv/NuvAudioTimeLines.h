// NuvAudioTimeLines: the one header a host includes.
//
//   CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
//   IATimeLines* timeLines = nullptr;
//   CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER,
//                    IID_IATimeLines, reinterpret_cast<void**>(&timeLines));
#pragma once

#include <nuv/ComTypes.h>
#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>
#include <nuv/BstrUtf8.h>
#include <nuv/TimeLinesInterfaces.h>
#include <nuv/EditingInterfaces.h>
#include <nuv/AudioFileInterfaces.h>
#include <nuv/WindowSite.h>
#include <nuv/ServerEntryPoints.h>
#include <nuv/PersistInterfaces.h>
#include <nuv/TypeLibInterfaces.h>
#include <nuv/ComponentRegistry.h>
