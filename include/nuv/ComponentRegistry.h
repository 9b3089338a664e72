// Component registration: read access to the registry that the server's
// DllRegisterServer and DllUnregisterServer (ServerEntryPoints.h) write.
//
// The registry is a file of this component layer's own, never a system
// location: $NUV_REGISTRY_FILE when set, else $XDG_DATA_HOME/nuvtimelines/
// registry (with $HOME/.local/share for an unset XDG_DATA_HOME).  It holds
// one tree, the class-registration root HKEY_CLASSES_ROOT.  Every write
// replaces the file atomically.  A host that loads the library itself finds
// a class there (ProgID -> CLSID -> InprocServer32 path) and asks the module
// for it through DllGetClassObject.
//
// The file is UTF-8 text: a first line "NUVREGISTRY 1", then one section per
// key, in tree order:
//
//   [CLSID\{A06B409D-B1E7-47DD-BAC7-0FCEA5275D83}\InprocServer32]
//   @="/usr/lib/libnuvtimelines.so.1"
//   "ThreadingModel"="apartment"
//
// "@" is the default value; in quoted text \\, \" and \n are escapes.
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/ServerEntryPoints.h>

struct FILETIME;

// ---- registry access ----
struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = LONG;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_BADDB = 1009;

inline constexpr HRESULT HRESULT_FROM_WIN32(LSTATUS code)
{
    return code <= 0 ? static_cast<HRESULT>(code)
                     : static_cast<HRESULT>((static_cast<uint32_t>(code) & 0xFFFFu) | 0x80070000u);
}

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD KEY_READ = 0x20019;

// A key opened reads the registry file as it is at that moment; keys opened
// from it see the same snapshot.  Subkeys are separated by '\'; names are
// compared without regard to ASCII case.
NUV_API LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, DWORD samDesired, HKEY* phkResult);
// A null or empty name reads the default value.  REG_SZ data is UTF-16 with
// its terminator; ERROR_MORE_DATA (with the size needed) when lpData is too small.
NUV_API LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                                 DWORD* lpcbData);
// Subkey names in their stored order; ERROR_NO_MORE_ITEMS past the last.
NUV_API LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD* lpReserved,
                              LPWSTR lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime);
NUV_API LSTATUS RegCloseKey(HKEY hKey);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; returns the characters written with the terminator, 0 when too small.
NUV_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
NUV_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
// A ProgID's class through the registry (CO_E_CLASSSTRING when it is not registered).
NUV_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
inline constexpr HRESULT CO_E_CLASSSTRING = NUV_HR(0x800401F3);
