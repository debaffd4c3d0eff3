// Shutdown in its fixed order, the instance's release and the exit page.
#include <direct.h>

#include "app/ScreenSaver.h"
#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "app/WindowsKeyLock.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/RoomServices.h"
#include "util/Processes.h"
#include "util/ResStrings.h"

#include <shellapi.h>

namespace {

constexpr const char* kCdSetupKey = "Software\\Korvel Technologies, Inc.\\CD Setup";
constexpr UINT kLocalPageText = 626;

// Writes back the whole key table as just read, with one entry replaced, so the state of the other
// keys stays as it is now.
void RestoreNumLock()
{
    BYTE keys[256];
    if (!::GetKeyboardState(keys)) return;
    keys[VK_NUMLOCK] = g_nSavedNumLock;
    ::SetKeyboardState(keys);
}

// The presets are unloaded and deleted while the effect pool still exists; the pool is emptied
// after them and the mixer closed last.
void FreeEffects()
{
    if (g_pDSPPresets) {
        g_pDSPPresets->UnloadAll();
        delete g_pDSPPresets;
        g_pDSPPresets = nullptr;
    }
    if (g_pEffectPool) g_pEffectPool->FreeMemoryPool();
    MixerDestroyAllLocked();
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    MixerClose();
}

// Takes the pointer by reference so the global itself becomes null. A second call then does
// nothing, since deleting null is allowed.
template <typename T>
void DeleteGlobal(T*& object)
{
    delete object;
    object = nullptr;
}

// Reads "SkipLocalHTML" and writes "0" back in its place: the local page is
// skipped once after an installation asked for it.
bool TakeSkipLocalPage()
{
    HKEY key = nullptr;
    // Without the key, or without write access to it, the answer is false and the page is shown.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCdSetupKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return false;
    // The size passed is one less than the zeroed buffer, so data stored without an end mark still
    // ends in a zero: at most 259 of 260 bytes are filled.
    char value[260] = {};
    DWORD type = 0, size = sizeof value - 1;
    bool skip = false;
    if (::RegQueryValueExA(key, "SkipLocalHTML", nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS) {
        skip = std::atoi(value) == 1;
        // Exactly "0", whatever the length or type of what was there.
        static const char kZero[] = "0";
        ::RegSetValueExA(key, "SkipLocalHTML", 0, REG_SZ, (const BYTE*)kZero, sizeof kZero);
    }
    ::RegCloseKey(key);
    return skip;
}

}  // namespace

void ShutdownStudio()
{
    if (g_hMainWnd && ::IsWindow(g_hMainWnd)) {
        ::ShowWindow(g_hMainWnd, SW_HIDE);
        ::DestroyWindow(g_hMainWnd);
    }
    g_bRoomsReady = FALSE;
    // _getdrive counts from 1 for A:, so 0 means InitGlobals never noted a drive.
    if (g_nStartDrive) _chdrive(g_nStartDrive);
    ::SetCurrentDirectoryA(g_szStartFolder);
    // Has to come before the preferences are deleted below, because the choice is read from them.
    if (g_pPreferences && g_pPreferences->m_toggleNumLock) RestoreNumLock();
    FreeEffects();
    if (g_bHaveSong) {
        DeleteGlobal(g_pSong);
        g_bHaveSong = FALSE;
        g_SongPool.FreeMemoryPool();
    }
    DeleteGlobal(g_pSynth);
    DeleteGlobal(g_pPreferences);
    DeleteGlobal(g_pPerformance);
    RestoreScreenSaver();
    ReleaseInstance();
    SpawnExitUrl();
    // DirectDraw is released first, while the screens and the song UI still exist; the main pool
    // is emptied only after both are deleted.
    if (g_bGraphicsLoaded) {
        if (g_pSongUI) g_pSongUI->ReleaseDirectDraw();
        DeleteRoomScreens();
        DeleteGlobal(g_pSongUI);
        g_MainPool.FreeMemoryPool();
        g_bGraphicsLoaded = FALSE;
    }
}

void ReleaseInstance()
{
    DeleteGlobal(g_pBubbleHelp);
    RestoreScreenSaver();  // after a start-up that stopped past turning it off
    // A second instance stops in InitStudio and must leave the lock to the first.
    if (!g_bSecondInstance) UnlockWindowsKey();
    if (g_hInstanceMutex) {
        ::ReleaseMutex(g_hInstanceMutex);
        ::CloseHandle(g_hInstanceMutex);
        g_hInstanceMutex = nullptr;
    }
}

int SpawnExitUrl()
{
    // The test order matters: the registry mark is used up only when an exit page was requested,
    // so an exit without one leaves it for later.
    if (!g_bExitPageRequested || TakeSkipLocalPage()) return 1;
    CString target = GetProgramFolder();
    if (target.Right(1) != "\\") target += "\\";
    target += LoadResString(kLocalPageText);
    // A nonzero id replaces the local page altogether, folder included.
    if (g_nExitPageId) target = LoadResString(g_nExitPageId);
    ::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return 1;
}
