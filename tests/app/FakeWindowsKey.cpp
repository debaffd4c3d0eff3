// A stand-in for the shell extension's two Windows-key entry points that
// counts its calls (read back through FakeWindowsKeyCounts).
#include <windows.h>

namespace {

LONG g_disableCalls = 0;
LONG g_enableCalls = 0;

}  // namespace

extern "C" {

void WINAPI DisableWindowsKey(HWND) { ++g_disableCalls; }
void WINAPI EnableWindowsKey(HWND) { ++g_enableCalls; }
void __cdecl FakeWindowsKeyCounts(LONG* disableCalls, LONG* enableCalls)
{
    *disableCalls = g_disableCalls;
    *enableCalls = g_enableCalls;
}

}  // extern "C"
