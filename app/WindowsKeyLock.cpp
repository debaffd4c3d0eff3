/*
 * Turns the Windows key off and on through two functions of a library found in the registry.
 * g_locked records the state, so each function is called only on a change. Arming the timer starts
 * a count, and its ticks unlock the key once the song has stopped or the count runs out.
 */
#include "app/WindowsKeyLock.h"

#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "model/Song.h"
#include "util/Registry.h"

namespace {

using WindowsKeyFn = void(WINAPI*)(HWND);

HMODULE g_library = nullptr;
WindowsKeyFn g_disable = nullptr;
WindowsKeyFn g_enable = nullptr;
bool g_locked = false;
int g_ticks = 0;

bool SongPlaying() { return g_bHaveSong && g_pSong && g_pSong->IsPlaying(); }

}  // namespace

bool BindWindowsKeyFunctions()
{
    if (g_disable && g_enable) return true;
    if (!g_library) {
        const CString path = ReadRegistryString(HKEY_CLASSES_ROOT, kShellExtensionKey, "", "");
        if (!path.IsEmpty()) g_library = ::LoadLibraryA(path);
    }
    if (g_library) {
        g_disable = (WindowsKeyFn)(void (*)())::GetProcAddress(g_library, "DisableWindowsKey");
        g_enable = (WindowsKeyFn)(void (*)())::GetProcAddress(g_library, "EnableWindowsKey");
    }
    return g_disable && g_enable;
}

void LockWindowsKey()
{
    if (g_locked || !BindWindowsKeyFunctions()) return;
    g_disable(g_hMainWnd);
    g_locked = true;
}

void UnlockWindowsKey()
{
    if (!g_locked || !BindWindowsKeyFunctions()) return;
    g_enable(g_hMainWnd);
    g_locked = false;
}

void ArmWindowsKeyTimer()
{
    if (!SongPlaying()) {
        UnlockWindowsKey();
        return;
    }
    // Arming again restarts the count, so the full 51 ticks are allowed from the latest call.
    g_ticks = 0;
    ::SetTimer(g_hMainWnd, kWindowsKeyTimer, kWindowsKeyTimerMs, nullptr);
}

void OnWindowsKeyTimer()
{
    if (!g_bHaveSong || !g_pSong) return;
    if (g_pSong->IsPlaying()) {
        // At 1,000 ms a tick this comes after about 51 seconds. The timer runs on until the song
        // stops.
        if (++g_ticks >= kWindowsKeyUnlockTick) UnlockWindowsKey();
        return;
    }
    ::KillTimer(g_hMainWnd, kWindowsKeyTimer);
    UnlockWindowsKey();
}

bool IsWindowsKeyLocked() { return g_locked; }
int WindowsKeyTicks() { return g_ticks; }
