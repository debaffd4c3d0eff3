#pragma once
// The library's globals and its COM server entry points.
#include <windows.h>

// The library's instance, kept at process attach (resources, the hook).
extern HINSTANCE g_hModule;
// Live class factories, extension objects and property pages; the library
// may unload only at 0.
extern LONG g_cObjects;  // changed only by InterlockedIncrement/Decrement

// The class of the track-information property-sheet handler.
extern const CLSID CLSID_KorvelShellExt;
extern const char kKorvelShellClsidText[];

// Writes a line for a debugger (every COM entry point traces).
void Trace(const char* text);
// The 16 bytes are equal.
bool GuidEquals(REFGUID a, REFGUID b);

extern "C" {
STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
STDAPI DllCanUnloadNow();
STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
}
