// The installed-driver list and loading a driver by its class id.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>

#include "sdk/asio/AsioDriverInterface.h"
#include "sdk/asio/AsioHost.h"
#include "sdk/asio/AsioHostState.h"

namespace {

const char kDriverListKey[] = "software\\asio";

// The caller owns the returned key and must close it; null means the list is absent or cannot be
// read.
HKEY OpenDriverList() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverListKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

// Subkey `index` of the list; false past the end.
bool SubkeyName(HKEY list, LONG index, char* name, DWORD size) {
    if (index < 0) return false;
    // RegEnumKeyExA overwrites the length it is given, so it works on a local copy. A name that
    // does not fit the buffer counts as a failure.
    DWORD length = size;
    return RegEnumKeyExA(list, static_cast<DWORD>(index), name, &length, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

// The class id a driver's subkey names in its "CLSID" value.
bool DriverClassId(LONG index, CLSID* clsid) {
    HKEY list = OpenDriverList();
    if (!list) return false;
    char name[MAX_PATH];
    bool found = false;
    HKEY driver = nullptr;
    if (SubkeyName(list, index, name, sizeof name) &&
        RegOpenKeyExA(list, name, 0, KEY_READ, &driver) == ERROR_SUCCESS) {
        char text[128] = {};
        DWORD type = 0;
        // The registry may store a string without its terminator. Offering 127 of the 128 zeroed
        // bytes keeps text[127] at zero, so the conversion below finds an end.
        DWORD bytes = sizeof text - 1;
        if (RegQueryValueExA(driver, "CLSID", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) ==
                ERROR_SUCCESS &&
            type == REG_SZ) {
            WCHAR wide[128];
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 128);
            found = CLSIDFromString(wide, clsid) == NOERROR;
        }
        RegCloseKey(driver);
    }
    RegCloseKey(list);
    return found;
}

}  // namespace

AsioHostState g_asioHost;

LONG AsioDriverCount() {
    HKEY list = OpenDriverList();
    // A missing list and a failed query both read as no drivers installed.
    if (!list) return 0;
    DWORD count = 0;
    if (RegQueryInfoKeyA(list, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        count = 0;
    RegCloseKey(list);
    return static_cast<LONG>(count);
}

bool AsioDriverName(LONG index, char* name, size_t size) {
    if (!name || size == 0) return false;
    HKEY list = OpenDriverList();
    if (!list) return false;
    bool ok = SubkeyName(list, index, name, static_cast<DWORD>(size));
    RegCloseKey(list);
    return ok;
}

LONG AsioLoadDriver(LONG index) {
    // There is one driver slot, so the caller has to unload before loading another.
    if (g_asioHost.driver) return kAsioDriverAlreadyOpen;
    CLSID clsid;
    if (!DriverClassId(index, &clsid)) return kAsioDriverNotFound;
    // S_FALSE, returned when COM is already initialised on this thread, also counts as success and
    // needs its own CoUninitialize. A failure such as RPC_E_CHANGED_MODE must not be balanced,
    // which is why the result is kept.
    HRESULT com = CoInitialize(nullptr);
    void* object = nullptr;
    // Drivers answer to their class id as the interface id.
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, clsid, &object);
    if (FAILED(hr) || !object) {
        if (SUCCEEDED(com)) CoUninitialize();
        return hr == REGDB_E_CLASSNOTREG ? kAsioDriverNotFound : kAsioDriverListError;
    }
    g_asioHost.driver = static_cast<IAsioDriver*>(object);
    // A freshly loaded driver refuses the forwarded host calls until ASIOInit succeeds.
    g_asioHost.initialised = false;
    g_asioHost.comInitialised = SUCCEEDED(com);
    return 0;
}

LONG AsioUnloadDriver() {
    if (!g_asioHost.driver) return kAsioDriverNotFound;
    // The driver is released while COM is still up, since CoUninitialize may unload the library
    // its code lives in. CoUninitialize acts on the calling thread, so unload on the thread that
    // loaded.
    g_asioHost.driver->Release();
    g_asioHost.driver = nullptr;
    g_asioHost.initialised = false;
    if (g_asioHost.comInitialised) CoUninitialize();
    g_asioHost.comInitialised = false;
    return 0;
}

bool AsioDriverLoaded() { return g_asioHost.driver != nullptr; }
