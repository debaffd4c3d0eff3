// One studio at a time: the named mutex, the first studio's window found by
// caption and heartbeat, and the forward of a second start's document.
#include "app/MainWnd.h"
#include "app/Requests.h"
#include "app/StudioGlobals.h"
#include "app/StudioStartup.h"
#include "common/WindowFront.h"

namespace {

BOOL CALLBACK InstanceEnumProc(HWND window, LPARAM result)
{
    char title[1024] = {};
    ::GetWindowTextA(window, title, sizeof title - 1);
    if (::lstrcmpiA(title, g_szAppCaption) != 0) return TRUE;
    static const UINT heartbeat = ::RegisterWindowMessageA(kHeartbeatMessage);
    DWORD_PTR answer = 0;
    // A hung window must not hang the second start as well.
    if (!::SendMessageTimeoutA(window, heartbeat, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return TRUE;
    if (answer != (DWORD_PTR)kHeartbeatAnswer) return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

}  // namespace

HWND FindInstanceWindow()
{
    HWND found = nullptr;
    ::EnumWindows(InstanceEnumProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

void FindRunningInstance()
{
    SetProductStrings();
    ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
    // What an earlier start in this process found says nothing of this one.
    g_bSecondInstance = FALSE;
    g_hFirstInstanceWnd = nullptr;
    g_hInstanceMutex = ::CreateMutexA(nullptr, TRUE, kInstanceMutexName);
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        g_bSecondInstance = TRUE;
        g_hFirstInstanceWnd = FindInstanceWindow();
    }
}

void ForwardToFirstInstance()
{
    if (!g_hFirstInstanceWnd) return;  // the first studio is still starting: the forward goes nowhere
    BringWindowToFront(g_hFirstInstanceWnd);
    // A second start naming a track forwards the track.
    const char* document = g_szCmdLineMix[0] ? g_szCmdLineMix : g_szCmdLineTrack;
    HWND text = ::CreateWindowExA(0, "STATIC", document, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  g_hInstance, nullptr);
    ::SendMessageA(g_hFirstInstanceWnd, ::RegisterWindowMessageA(kLoadMixRequest), 0, (LPARAM)text);
    if (text) ::DestroyWindow(text);
}
