/*
 * Gives the shell the COM entry points it uses to load, query and unload the extension, and owns
 * the module handle and live-object count that they share. DllMain stores the instance first,
 * because registration reads the library's path through it. DllGetClassObject then makes a class
 * factory for the single class id it accepts, and DllCanUnloadNow decides by the count.
 */
#include "korvelshell/ShellServer.h"

#include "korvelshell/ClassFactory.h"
#include "korvelshell/Registration.h"
#include "korvelshell/WindowsKey.h"

#include <cstring>
#include <new>

HINSTANCE g_hModule = nullptr;
// Objects and pages are made on the shell's many apartment threads, and
// the property sheet counts its pages here with interlocked calls too.
LONG g_cObjects = 0;

// {cc3ebf80-1a70-11d3-bdf2-00902745d0a9}
const CLSID CLSID_KorvelShellExt = {0xcc3ebf80, 0x1a70, 0x11d3, {0xbd, 0xf2, 0x00, 0x90, 0x27, 0x45, 0xd0, 0xa9}};
const char kKorvelShellClsidText[] = "{cc3ebf80-1a70-11d3-bdf2-00902745d0a9}";

void Trace(const char* text) { OutputDebugStringA(text); }

bool GuidEquals(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        Trace("In DLLMain, DLL_PROCESS_ATTACH\r\n");
        g_hModule = instance;
    } else if (reason == DLL_PROCESS_DETACH) {
        Trace("In DLLMain, DLL_PROCESS_DETACH\r\n");
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    Trace("In DllGetClassObject\r\n");
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!GuidEquals(rclsid, CLSID_KorvelShellExt)) return CLASS_E_CLASSNOTAVAILABLE;
    // The nothrow form passes null on when memory runs out, instead of throwing through a COM
    // entry point.
    return AnswerNewObject(new (std::nothrow) CKorvelShellClassFactory, riid, ppv);
}

STDAPI DllCanUnloadNow() {
    RemoveWindowsKeyHook();
    Trace("In DLLCanUnloadNow\r\n");
    // Comparing with 0 and storing 0 changes nothing, so this is an atomic read of the count.
    return InterlockedCompareExchange(&g_cObjects, 0, 0) != 0 ? S_FALSE : S_OK;
}

STDAPI DllRegisterServer() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(g_hModule, path, MAX_PATH);
    RegisterKorvelShell(path);
    return S_OK;
}

STDAPI DllUnregisterServer() {
    UnregisterKorvelShell();
    return S_OK;
}
